#include "lib/widgets/text_offsets.h"

#include <algorithm>
#include <cstdint>

namespace widgets::text {
namespace {

bool continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::uint32_t decode(std::string_view s, std::size_t at) {
  const auto c = static_cast<unsigned char>(s[at]);
  if (c < 0x80)
    return c;
  const int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  std::uint32_t cp = c & (0x3F >> n);
  for (int k = 1; k <= n && at + k < s.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[at + k]) & 0x3F);
  return cp;
}

enum class Kind { Space, Word, Punct, Newline };

Kind kind_of(std::uint32_t cp) {
  if (cp == '\n')
    return Kind::Newline;
  if (cp == ' ' || cp == '\t' || cp == '\r' || cp == 0xA0 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B))
    return Kind::Space;
  if ((cp >= '0' && cp <= '9') || (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || cp == '_')
    return Kind::Word;
  if (cp < 0x80)
    return Kind::Punct;
  // Letters of other scripts; typographic punctuation counts as punctuation.
  if ((cp >= 0x2010 && cp <= 0x206F) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xA1 && cp <= 0xBF) ||
      cp == 0xD7 || cp == 0xF7)
    return Kind::Punct;
  return Kind::Word;
}

Kind kind_at(std::string_view s, std::size_t at) {
  return kind_of(decode(s, at));
}

}  // namespace

std::size_t prev_char(std::string_view s, std::size_t at) {
  at = std::min(at, s.size());
  if (at == 0)
    return 0;
  --at;
  while (at > 0 && continuation(s[at]))
    --at;
  return at;
}

std::size_t next_char(std::string_view s, std::size_t at) {
  if (at >= s.size())
    return s.size();
  ++at;
  while (at < s.size() && continuation(s[at]))
    ++at;
  return at;
}

std::size_t prev_word(std::string_view s, std::size_t at) {
  at = std::min(at, s.size());
  while (at > 0 && kind_at(s, prev_char(s, at)) == Kind::Space)
    at = prev_char(s, at);
  if (at == 0)
    return 0;
  const Kind k = kind_at(s, prev_char(s, at));
  if (k == Kind::Newline)
    return prev_char(s, at);
  while (at > 0 && kind_at(s, prev_char(s, at)) == k)
    at = prev_char(s, at);
  return at;
}

std::size_t next_word(std::string_view s, std::size_t at) {
  while (at < s.size() && kind_at(s, at) == Kind::Space)
    at = next_char(s, at);
  if (at >= s.size())
    return s.size();
  const Kind k = kind_at(s, at);
  if (k == Kind::Newline)
    return next_char(s, at);
  while (at < s.size() && kind_at(s, at) == k)
    at = next_char(s, at);
  return at;
}

Span word_at(std::string_view s, std::size_t at) {
  if (s.empty())
    return {};
  at = std::min(at, s.size());
  // At the end of a word (or of the text) the word before counts.
  if (at == s.size() ||
      (at > 0 && kind_at(s, at) != Kind::Word && kind_at(s, prev_char(s, at)) == Kind::Word))
    at = prev_char(s, at);
  while (at > 0 && continuation(s[at]))
    --at;
  const Kind k = kind_at(s, at);
  if (k == Kind::Newline)
    return {at, at};
  std::size_t start = at, end = at;
  while (start > 0 && kind_at(s, prev_char(s, start)) == k)
    start = prev_char(s, start);
  while (end < s.size() && kind_at(s, end) == k)
    end = next_char(s, end);
  return {start, end};
}

Span line_at(std::string_view s, std::size_t at) {
  at = std::min(at, s.size());
  const auto before = at == 0 ? std::string_view::npos : s.rfind('\n', at - 1);
  const std::size_t start = before == std::string_view::npos ? 0 : before + 1;
  const auto after = s.find('\n', at);
  return {start, after == std::string_view::npos ? s.size() : after};
}

std::size_t utf16_from_utf8(std::string_view s, std::size_t byte) {
  byte = std::min(byte, s.size());
  std::size_t units = 0;
  for (std::size_t i = 0; i < byte; ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (continuation(static_cast<char>(c)))
      continue;
    units += c >= 0xF0 ? 2 : 1;
  }
  return units;
}

std::size_t utf16_length(std::string_view s) {
  return utf16_from_utf8(s, s.size());
}

std::size_t utf8_from_utf16(std::string_view s, std::size_t unit) {
  std::size_t units = 0, i = 0;
  while (i < s.size()) {
    const std::size_t width = static_cast<unsigned char>(s[i]) >= 0xF0 ? 2 : 1;
    if (units + width > unit)
      break;
    units += width;
    i = next_char(s, i);
  }
  return i;
}

std::size_t char_count(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return !continuation(c); }));
}

std::size_t byte_of_char(std::string_view s, std::size_t n) {
  std::size_t i = 0;
  while (n > 0 && i < s.size())
    i = next_char(s, i), --n;
  return i;
}

}  // namespace widgets::text
