#pragma once
// UTF-8 helpers of the document model: paragraph offsets are byte offsets on character boundaries.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/base/utf8.h"

namespace scrivlane_doc::utf8 {

inline constexpr std::string_view kObjectChar = "\xEF\xBF\xBC";  // U+FFFC, one per inline object
inline constexpr char32_t kNoChar = 0xFFFFFFFF;

inline bool is_continuation(unsigned char b) {
  return (b & 0xC0) == 0x80;
}

// True at 0, at the end, and before any byte that is not a continuation byte.
inline bool is_boundary(std::string_view s, std::uint64_t off) {
  if (off > s.size())
    return false;
  return off == 0 || off == s.size() || !is_continuation(static_cast<unsigned char>(s[off]));
}

// The offset moved back to the start of the character it lies in, after clamping to the text.
inline std::uint64_t floor_boundary(std::string_view s, std::uint64_t off) {
  if (off > s.size())
    off = s.size();
  while (off > 0 && off < s.size() && is_continuation(static_cast<unsigned char>(s[off])))
    --off;
  return off;
}

// Decodes the character at `off` (a boundary); sets `len` to its byte length. Decoding is the
// tree's one strict decoder: an ill-formed sequence (surrogates, values past U+10FFFF, overlong
// forms) reads as U+FFFD over its maximal valid prefix, so walks always advance.
inline char32_t decode(std::string_view s, std::size_t off, std::size_t& len) {
  std::size_t at = off;
  const char32_t c = base::utf8::next(s, at);
  len = at - off;
  return c;
}

inline char32_t decode_at(std::string_view s, std::size_t off) {
  std::size_t len = 0;
  return decode(s, off, len);
}

// Start of the character before `off` (a boundary > 0).
inline std::size_t prev_boundary(std::string_view s, std::size_t off) {
  if (off == 0)
    return 0;
  --off;
  while (off > 0 && is_continuation(static_cast<unsigned char>(s[off])))
    --off;
  return off;
}

// Appends the encoding of a scalar value; anything else appends U+FFFD.
inline void append(std::string& out, char32_t cp) {
  base::utf8::append(out, cp);
}

inline bool is_object_at(std::string_view s, std::uint64_t off) {
  return off + 3 <= s.size() && s.substr(off, 3) == kObjectChar;
}

// Number of U+FFFC characters in s[0, end).
inline std::size_t count_objects(std::string_view s, std::uint64_t end) {
  std::size_t n = 0;
  if (end > s.size())
    end = s.size();
  for (std::size_t i = 0; i + 3 <= end; ++i)
    if (s[i] == '\xEF' && s.substr(i, 3) == kObjectChar)
      ++n, i += 2;
  return n;
}

// Text from outside as the model keeps it: ill-formed UTF-8 replaced by U+FFFD (so nothing the
// model holds can make its JSON form unreadable) and every U+FFFC removed, so placeholders and
// objects never drift apart.
inline std::string strip_object_chars(std::string_view text) {
  const std::string s = base::utf8::repair(text);
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (is_object_at(s, i)) {
      i += 3;
      continue;
    }
    out += s[i++];
  }
  return out;
}

inline char lower_ascii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Equal when ASCII letters are compared without regard to case; other bytes must match.
inline bool iequals_ascii(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i]))
      return false;
  return true;
}

// Lines split at line feeds, carriage returns at the end of each line dropped; a text ending in
// a line feed gives a last, empty line, and an empty text one empty line.
inline std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t nl = text.find('\n', start);
    std::string_view line =
        text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    while (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.push_back(line);
    if (nl == std::string_view::npos)
      break;
    start = nl + 1;
  }
  return lines;
}

// Unicode White_Space.
inline bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

inline std::string_view trim_white_space(std::string_view s) {
  std::size_t a = 0;
  while (a < s.size()) {
    std::size_t len = 0;
    if (!is_white_space(decode(s, a, len)))
      break;
    a += len;
  }
  std::size_t b = s.size();
  while (b > a) {
    std::size_t p = prev_boundary(s, b);
    if (!is_white_space(decode_at(s, p)))
      break;
    b = p;
  }
  return s.substr(a, b - a);
}

}  // namespace scrivlane_doc::utf8
