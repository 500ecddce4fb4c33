#pragma once
// Reading legacy VML shapes: their CSS-like style, and the text watermark a header carries.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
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
// "0", "f", "F" and "false" in any case are false; anything else is true.
bool vml_false(std::string_view v);
// The shape's attribute, else its type definition's.
std::optional<std::string_view> inherited(const XmlElement& shape,
                                          const XmlElement* type,
                                          std::string_view name);
// The "v:shapetype" among the parent's children that the shape's "type" names.
const XmlElement* type_definition(const XmlElement& parent, const XmlElement& shape);
// The shape-type number: "o:spt" of the shape, else of its type, else the digits of the reference.
std::optional<std::uint32_t> shape_type_number(const XmlElement& shape, const XmlElement* type);
// A CSS string value: trimmed, quotes around it removed, backslash escapes resolved.
std::string css_unquote(std::string_view s);
// The style length of a property in points; 0 when absent or unreadable.
float style_length(std::string_view style, std::string_view name);
// Two numbers separated by a comma, such as "coordsize"; none unless both read.
std::optional<std::array<float, 2>> attr_pair(const XmlElement& e, std::string_view name);

}  // namespace scrivlane_docx::vml
