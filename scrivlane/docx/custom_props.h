#pragma once
// The custom properties part ("docProps/custom.xml"): typed values as text with their variant type
// name, any other value kept whole as XML under the kind "raw" and written back as it was read.

#include <string>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

inline constexpr std::size_t kMaxCustomProperties = 10'000;

bool is_variant_type_name(std::string_view kind);
std::vector<scrivlane_doc::CustomProp> read_custom_props(const XmlElement& root);
std::string write_custom_props(const std::vector<scrivlane_doc::CustomProp>& props);

}  // namespace scrivlane_docx
