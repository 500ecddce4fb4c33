#pragma once
// The embedded-parts manifest: package parts kept in a document beyond what the model holds, with
// their content types and relationships, as tab-separated lines ("P" part lines, then "R" lines).

#include <map>
#include <string>
#include <string_view>

#include "scrivlane/docx/package.h"

namespace scrivlane_docx {

inline constexpr std::string_view kEmbeddedPartsName = "scrivlane:embedded.parts";

struct ManifestPart {
  std::string content_type;
  Relationships relationships;
  bool operator==(const ManifestPart& o) const {
    return content_type == o.content_type && relationships.list == o.relationships.list;
  }
};
using Manifest = std::map<std::string, ManifestPart, std::less<>>;

struct ManifestLimits {
  static constexpr std::size_t kParts = 4'096;
  static constexpr std::size_t kRelationships = 1'024;
};

// Never fails: bad bytes become U+FFFD and unusable lines are skipped one by one.
Manifest parse_field_lines(std::string_view bytes);
// All part lines, then all relationship lines; a line whose fields would break the line structure
// is left out.
std::string write_field_lines(const Manifest& manifest);

}  // namespace scrivlane_docx
