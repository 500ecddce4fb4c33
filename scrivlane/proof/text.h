#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by the word checks, the suggestion engines and the user dictionary.
namespace scrivlane_proof {

// Normalization Form C.
std::string nfc(std::string_view text);
// U+2019 becomes U+0027.
std::string normalize_apostrophes(std::string_view text);
// The candidate spelled with the capitalisation pattern of the flagged word.
std::string match_case(std::string_view flagged, std::string_view candidate);
// The sub-text from the first to the last letter, digit or hyphen-minus.
std::string_view trim_to_alphanumeric(std::string_view text);
// Removes every character that is not a word character (letters, digits, U+0027, U+2019) from both ends.
std::string_view trim_to_word(std::string_view text);
// ISO 8859-1 bytes to UTF-8.
std::string latin1_to_string(std::string_view bytes);
// The first character replaced by its full upper-case mapping.
std::string capitalize_first(std::string_view text);

enum class CasePattern : std::uint8_t { None = 0, Title = 1, Capitals = 2, Mixed = 3 };
CasePattern case_pattern(std::string_view word);

// The characters of a text that are small letters, in order, repeats kept.
std::vector<char32_t> lowercase_letters(std::string_view text);
// For each character, the other members of every group that holds it.
std::vector<std::vector<char32_t>> map_alternatives(const std::vector<char32_t>& chars,
                                                    const std::vector<std::vector<char32_t>>& groups);

}  // namespace scrivlane_proof
