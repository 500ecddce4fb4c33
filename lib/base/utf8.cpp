#include "lib/base/utf8.h"

namespace base::utf8 {

void append(std::string& out, char32_t c) {
  if (!is_scalar(c))
    c = kReplacement;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

// True when the sequence that `next` just read from `start` to `at` is the character it
// returned rather than a replacement for broken bytes.
bool read_whole(std::string_view s, std::size_t start, std::size_t at, char32_t c) {
  return c != kReplacement || s.substr(start, at - start) == "\xEF\xBF\xBD";
}

}  // namespace

std::size_t valid_prefix(std::string_view s) {
  std::size_t at = 0;
  while (at < s.size()) {
    if (static_cast<unsigned char>(s[at]) < 0x80) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    const char32_t c = next(s, at);
    if (!read_whole(s, start, at, c))
      return start;
  }
  return s.size();
}

std::string repair(std::string_view s) {
  const std::size_t first = valid_prefix(s);
  if (first == s.size())
    return std::string(s);
  std::string out(s.substr(0, first));
  out.reserve(s.size() + 8);
  std::size_t at = first;
  while (at < s.size()) {
    const std::size_t start = at;
    const char32_t c = next(s, at);
    if (read_whole(s, start, at, c))
      out.append(s.substr(start, at - start));
    else
      append(out, kReplacement);
  }
  return out;
}

std::string_view trim_start(std::string_view s) {
  std::size_t at = 0;
  while (at < s.size()) {
    std::size_t after = at;
    if (!is_white_space(next(s, after)))
      break;
    at = after;
  }
  return s.substr(at);
}

std::string_view trim_end(std::string_view s) {
  std::size_t end = 0;
  for (std::size_t at = 0; at < s.size();) {
    if (!is_white_space(next(s, at)))
      end = at;
  }
  return s.substr(0, end);
}

std::optional<char32_t> single(std::string_view s) {
  if (s.empty())
    return std::nullopt;
  std::size_t at = 0;
  const char32_t c = next(s, at);
  if (at != s.size() || !read_whole(s, 0, at, c))
    return std::nullopt;
  return c;
}

std::string_view cut(std::string_view s, std::size_t max_bytes) {
  if (s.size() <= max_bytes)
    return s;
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80)
    --end;
  return s.substr(0, end);
}

}  // namespace base::utf8
