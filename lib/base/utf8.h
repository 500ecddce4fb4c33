#pragma once

// The one UTF-8 decoder and encoder of the tree. Decoding is strict: surrogates, code points
// above U+10FFFF, overlong forms and stray or missing continuation bytes are ill-formed, and
// each ill-formed sequence reads as one U+FFFD covering its maximal valid prefix (the
// replacement practice of Unicode, ICU and browsers), so a walk always advances.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The character starting at `at`, which moves past it (`at` < `s.size()`).
inline char32_t next(std::string_view s, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80)
    return lead;
  if (lead < 0xC2 || lead > 0xF4)
    return kReplacement;
  const auto continues = [&](unsigned char low, unsigned char high) {
    return at < s.size() && byte(at) >= low && byte(at) <= high;
  };
  if (lead < 0xE0) {
    if (!continues(0x80, 0xBF))
      return kReplacement;
    return static_cast<char32_t>(lead & 0x1F) << 6 | (byte(at++) & 0x3F);
  }
  // The second byte's range rules out overlong forms, surrogates and values past U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead == 0xE0)
    low = 0xA0;
  if (lead == 0xED)
    high = 0x9F;
  if (lead == 0xF0)
    low = 0x90;
  if (lead == 0xF4)
    high = 0x8F;
  if (!continues(low, high))
    return kReplacement;
  char32_t c = lead < 0xF0 ? (lead & 0x0F) : (lead & 0x07);
  c = c << 6 | (byte(at++) & 0x3F);
  for (int more = lead < 0xF0 ? 1 : 2; more > 0; --more) {
    if (!continues(0x80, 0xBF))
      return kReplacement;
    c = c << 6 | (byte(at++) & 0x3F);
  }
  return c;
}

// The length of the well-formed sequence at `at` (`at` < `s.size()`), or 0 when it is ill-formed.
inline std::size_t sequence_length(std::string_view s, std::size_t at) {
  std::size_t end = at;
  if (next(s, end) == kReplacement && s.substr(at, end - at) != "\xEF\xBF\xBD")
    return 0;
  return end - at;
}

// True for a Unicode scalar value (what UTF-8 can carry).
constexpr bool is_scalar(char32_t c) {
  return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF);
}

// True for a character of Unicode's White_Space property (tab to carriage return, space, U+0085,
// the no-break and typographic spaces, the line and paragraph separators, U+3000).
constexpr bool is_white_space(char32_t c) {
  if (c <= 0x20)
    return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0x85)
    return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 ||
         c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The text without the white space (`is_white_space`) at its start, at its end, or at both.
std::string_view trim_start(std::string_view s);
std::string_view trim_end(std::string_view s);
inline std::string_view trim(std::string_view s) {
  return trim_end(trim_start(s));
}

// The one character that `s` holds whole, or nothing for empty, longer or ill-formed text.
std::optional<char32_t> single(std::string_view s);

// Appends the encoding of `c`; anything but a scalar value appends U+FFFD.
void append(std::string& out, char32_t c);

// The byte offset of the first ill-formed sequence, or `s.size()` when there is none.
std::size_t valid_prefix(std::string_view s);
inline bool valid(std::string_view s) {
  return valid_prefix(s) == s.size();
}

// The text with every ill-formed sequence replaced by U+FFFD; well-formed text is unchanged.
std::string repair(std::string_view s);

// The longest prefix of at most `max_bytes` bytes that ends on a character boundary.
std::string_view cut(std::string_view s, std::size_t max_bytes);

}  // namespace base::utf8
