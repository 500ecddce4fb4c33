#include "core/client/utf8.h"
#include <utility>

namespace core_client {
namespace {

bool white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point that starts at `at` and its length; a broken sequence counts as one byte.
std::pair<char32_t, std::size_t> decode_at(std::string_view s, std::size_t at) {
  const auto b = static_cast<unsigned char>(s[at]);
  const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
  if (b < 0x80 || at + length > s.size())
    return {b, 1};
  char32_t c = b & (0xFF >> (length + 1));
  for (std::size_t i = 1; i < length; ++i)
    c = c << 6 | (static_cast<unsigned char>(s[at + i]) & 0x3F);
  return {c, length};
}

}  // namespace

std::string_view trim_white(std::string_view text) {
  while (!text.empty()) {
    const auto [c, length] = decode_at(text, 0);
    if (!white_space(c))
      break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    std::size_t start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
      --start;
    const auto [c, length] = decode_at(text, start);
    if (!white_space(c) || start + length != text.size())
      break;
    text.remove_suffix(length);
  }
  return text;
}

std::vector<std::string_view> split_white(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t start = std::string_view::npos;
  for (std::size_t at = 0; at < text.size();) {
    const auto [c, length] = decode_at(text, at);
    if (white_space(c)) {
      if (start != std::string_view::npos)
        words.push_back(text.substr(start, at - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = at;
    }
    at += length;
  }
  if (start != std::string_view::npos)
    words.push_back(text.substr(start));
  return words;
}

std::string lossy_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    std::size_t length = c < 0x80                   ? 1
                         : (c >= 0xc2 && c <= 0xdf) ? 2
                         : (c >= 0xe0 && c <= 0xef) ? 3
                         : (c >= 0xf0 && c <= 0xf4) ? 4
                                                    : 0;
    bool ok = length > 0 && i + length <= bytes.size();
    for (std::size_t k = 1; ok && k < length; ++k)
      ok = (static_cast<unsigned char>(bytes[i + k]) >> 6) == 2;
    if (ok && length >= 3) {
      const auto c1 = static_cast<unsigned char>(bytes[i + 1]);
      if ((c == 0xe0 && c1 < 0xa0) || (c == 0xed && c1 > 0x9f) || (c == 0xf0 && c1 < 0x90) ||
          (c == 0xf4 && c1 > 0x8f))
        ok = false;
    }
    if (!ok) {
      out += "\xEF\xBF\xBD";
      // One replacement per maximal invalid prefix: skip the lead byte and its valid continuation bytes.
      std::size_t skip = 1;
      if (length > 1) {
        while (skip < length && i + skip < bytes.size() &&
               (static_cast<unsigned char>(bytes[i + skip]) >> 6) == 2)
          ++skip;
      }
      i += skip;
      continue;
    }
    out.append(bytes.substr(i, length));
    i += length;
  }
  return out;
}

bool valid_utf8(std::string_view text) {
  return lossy_utf8(text) == text;
}

}  // namespace core_client
