#pragma once

// Offsets in UTF-8 text: moving by character and by word, lines, and the
// UTF-16 offsets the platform's input methods speak.

#include <cstddef>
#include <string_view>

namespace widgets::text {

// The offset of the character before / after `at` (code points; `at` clamped).
std::size_t prev_char(std::string_view s, std::size_t at);
std::size_t next_char(std::string_view s, std::size_t at);
// Word moves skip white space, then a run of word characters or of punctuation.
std::size_t prev_word(std::string_view s, std::size_t at);
std::size_t next_word(std::string_view s, std::size_t at);
// The word (or run of spaces, or punctuation) around `at`, for a double click.
struct Span {
  std::size_t start = 0, end = 0;
  bool operator==(const Span&) const = default;
};
Span word_at(std::string_view s, std::size_t at);
// The paragraph (between line feeds) around `at`.
Span line_at(std::string_view s, std::size_t at);

std::size_t utf16_length(std::string_view s);
std::size_t utf16_from_utf8(std::string_view s, std::size_t byte);
// Offsets inside a surrogate pair or past the end land on the nearest boundary before.
std::size_t utf8_from_utf16(std::string_view s, std::size_t unit);
std::size_t char_count(std::string_view s);
// The byte offset of the `n`-th character.
std::size_t byte_of_char(std::string_view s, std::size_t n);

}  // namespace widgets::text
