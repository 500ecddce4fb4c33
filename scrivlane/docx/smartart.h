#pragma once
// SmartArt graphics in a package: the data model part the writer makes of a `SmartArtSpec`, and
// the recognition that turns such a part back into one.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx::smartart {

// The layout's built-in identifier and its category.
std::pair<std::string, std::string_view> layout_ids(scrivlane_doc::SmartArtLayout layout);
// The colour scheme's built-in identifier and its category.
std::pair<std::string, std::string> color_scheme_ids(scrivlane_doc::SmartArtColors colors);
// The model ids of item i: its node, its connection, its parent and sibling transitions.
std::array<std::string, 4> model_ids(std::uint64_t item);
// The whole data model part; the same graphic and id always give the same bytes.
std::string write_data_part(const scrivlane_doc::SmartArtSpec& spec, std::string_view drawing_rel_id);
// The graphic a data part stands for, when it is one this writer could have made; none otherwise.
std::optional<scrivlane_doc::SmartArtSpec> recognise_data_part(const XmlElement& root);

}  // namespace scrivlane_docx::smartart

namespace scrivlane_docx {
// Two element trees alike in names, attributes (in any order), direct text and element children.
bool same_element_tree(const XmlElement& a, const XmlElement& b, std::size_t depth);
}  // namespace scrivlane_docx
