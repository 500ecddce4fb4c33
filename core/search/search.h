#pragma once

// Rates how well a typed query matches one candidate text (a name, a team, a
// channel). Diacritics, case and punctuation never matter; the initials of a
// name find it. A list filter drops the candidates that score kNoMatch and
// orders the rest by score, lower first.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core_search {

inline constexpr std::uint8_t kNoMatch = 255;

// 0: every query word starts a candidate word; 1: the query starts the
// candidate's initials; 2: a substring; 3: one edit from a candidate word.
std::uint8_t match_score(std::string_view query, std::string_view candidate);

// Compatibility decomposition, lower case, no combining marks, and a few
// letters that do not decompose spelled out (ß as "ss", ł as "l", ...).
std::string fold(std::string_view text);
// The full lower-case mapping of the whole text, a word-final sigma included ("ΟΔΟΣ" gives "οδος").
std::string lower(std::string_view text);
// Folding without the lower-casing: "Ébène" and "ébène" stay apart.
std::string fold_keep_case(std::string_view text);

// The word segments of a text that hold at least one letter or digit, in order.
std::vector<std::u32string> words(std::string_view folded);

// The first character of each word.
std::u32string initials(const std::vector<std::u32string>& words);

// Whether `query` is within one insertion, deletion, substitution or adjacent
// transposition of the first `length` characters of `word`.
bool within_one_edit(std::u32string_view word, std::u32string_view query, std::size_t length);

}  // namespace core_search
