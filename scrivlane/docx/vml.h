#pragma once
// Reading legacy VML shapes: their CSS-like style, and the text watermark a header carries.

#include <array>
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
// The placement of a shape or group from its style: inline unless positioned absolutely.
scrivlane_doc::Float read_float(const XmlElement& shape, std::string_view style, bool in_header);
// The fill of a shape, from the shape, its type definition and their "v:fill"; none for no fill.
std::optional<scrivlane_doc::ShapeFill> read_fill(const XmlElement& shape, const XmlElement* type);
// A rectangle, rounded rectangle, oval, line or shape of a known type, drawn with its outline, fill,
// size and placement; none for other shapes, and for a shape that would draw nothing. A text box is
// kept whatever it draws. `parent` holds the shape-type definitions.
// Inside a group (`group_scale` given) the size is scaled and the placement is the group's own.
std::optional<scrivlane_doc::Shape> read_simple_shape(const XmlElement& parent,
                                                      const XmlElement& shape,
                                                      bool in_header,
                                                      bool text_box,
                                                      std::optional<std::array<float, 2>> group_scale = {});
// The style length of a property in points; 0 when absent or unreadable.
float style_length(std::string_view style, std::string_view name);
// Two numbers separated by a comma, such as "coordsize"; none unless both read.
std::optional<std::array<float, 2>> attr_pair(const XmlElement& e, std::string_view name);

}  // namespace scrivlane_docx::vml
