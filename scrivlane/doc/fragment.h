#pragma once
// Copied content: blocks plus the text-box stories they reference, as the clipboard holds it.

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "scrivlane/doc/block.h"
#include "scrivlane/doc/story.h"

namespace scrivlane_doc {

struct Document;

struct Fragment {
  std::vector<Block> blocks;
  std::map<std::uint32_t, Part> stories;  // keyed by their ids in the source document

  static Fragment from_document(const Document& doc);
  // One paragraph per line.
  static Fragment from_text(std::string_view text);
  bool operator==(const Fragment&) const = default;
};

}  // namespace scrivlane_doc
