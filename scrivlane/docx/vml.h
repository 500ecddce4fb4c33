#pragma once
// Reading legacy VML shapes: their CSS-like style, and the text watermark a header carries.

#include <optional>
#include <string_view>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx::vml {

struct RotationFlip {
  float rotation = 0;  // degrees, 0 (inclusive) to 360 (exclusive)
  bool flipH = false, flipV = false;
};

// The trimmed value of a style property; names match in any ASCII case.
std::optional<std::string_view> style_value(std::string_view style, std::string_view name);
RotationFlip rotation_flip(std::string_view style);
// The text watermark a shape with a text path stands for; none for any other shape.
std::optional<scrivlane_doc::Watermark> read_watermark(const XmlElement& shape);

}  // namespace scrivlane_docx::vml
