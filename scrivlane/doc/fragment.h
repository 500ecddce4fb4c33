#pragma once
// Copied content: blocks plus the text-box stories they reference, as the clipboard holds it.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/block.h"
#include "scrivlane/doc/story.h"

namespace scrivlane_doc {

struct Document;

// One paragraph per line of plain text (split at line feeds, trailing carriage returns dropped),
// with every character property unset.
std::vector<BlockRef> text_to_paragraphs(std::string_view text);

struct Fragment {
  std::vector<Block> blocks;
  std::map<std::uint32_t, Part> stories;  // keyed by their ids in the source document

  static Fragment from_document(const Document& doc);
  // One paragraph per line.
  static Fragment from_text(std::string_view text);
  // The blocks' text as one story reads: paragraphs joined by line feeds, none after the last.
  std::string plain_text() const;
  // (linear text, display flag) of the equation when the fragment holds nothing but one
  // equation and white space; the clipboard offers such an equation as MathML too.
  std::optional<std::pair<std::string, bool>> lone_equation() const;
  bool operator==(const Fragment&) const = default;
};

}  // namespace scrivlane_doc
