#pragma once
// Small readers of DrawingML and VML attribute values: shape kinds, fractions, percentages,
// VML colours, tab leaders, tab stops and gradient stops. None fails; what they do not know gives the empty
// result.

#include <cstdint>
#include <optional>
#include <string_view>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

scrivlane_doc::ShapeKind shape_kind_from_preset(std::string_view prst);
std::optional<scrivlane_doc::ShapeKind> shape_kind_from_spt(std::uint32_t spt);
// "50%" 0.5, "32768f" 0.5, "0.25" 0.25.
std::optional<float> parse_fraction(std::string_view text);
// Thousandths of a percent: "12.5%" 12500; a plain unsigned integer as it is.
std::optional<std::uint32_t> parse_percentage(std::string_view text);
// "rgb(r, g, b)", "#rgb", "rrggbb" or a colour name, before any palette index.
std::optional<scrivlane_doc::Rgb> parse_vml_color(std::string_view text);
std::optional<scrivlane_doc::Rgb> vml_named_colour(std::string_view name);
scrivlane_doc::TabLeader parse_tab_leader(std::string_view name);

// One "w:tab" of a paragraph's tab list; none without a readable position.
std::optional<scrivlane_doc::TabStop> read_tab_stop(const XmlElement& tab);
// One entry of a VML fill's "colors" list ("0.5 red", "50% #00f"), with the fill's transparency.
std::optional<scrivlane_doc::GradStop> parse_vml_gradient_stop(std::string_view entry, float transparency);
// Appends the element's own text children that are not white space alone, each untrimmed.
void collect_node_text(const std::vector<XmlNode>& nodes, std::string& out);

}  // namespace scrivlane_docx
