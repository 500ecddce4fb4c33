#pragma once
// Where the caret may stand in text whose clusters are built from several characters, and where
// Myanmar syllables begin (Myanmar is written without spaces between words).

#include <cstddef>
#include <string_view>
#include <vector>

namespace scrivlane_doc {

bool is_grapheme_boundary(std::string_view text, std::size_t offset);
// Byte offsets, ascending, of the consonants that start a new syllable after another Myanmar character.
std::vector<std::size_t> myanmar_syllable_breaks(std::string_view text);

}  // namespace scrivlane_doc
