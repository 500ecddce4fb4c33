#pragma once
// Bibliography sources: the `Sources` element of a custom XML part, or a stand-alone sources file.

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/error.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

inline constexpr std::size_t kMaxBibliographySources = 10'000;

struct BibliographySources {
  std::vector<scrivlane_doc::Source> sources;
  std::optional<std::string> style;
};

// Keys of sources already taken, shared by every sources part of one package.
struct SourceKeys {
  std::set<std::string, std::less<>> tags;
  std::set<std::pair<std::string, std::string>> titles_and_names;
};

DocxResult<BibliographySources> read_bibliography_xml(std::string_view text);
BibliographySources read_bibliography_sources(const XmlElement& root, SourceKeys& keys, std::size_t budget);
// "Last, First Middle; Last, First" of a role element (`Author`, `Editor`).
std::string format_name_list(const XmlElement& role);
std::string source_kind_from_type(std::string_view type);

}  // namespace scrivlane_docx
