#include "scrivlane/formats/html_helpers.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace scrivlane_formats {
namespace {

std::string_view trim_unicode(std::string_view text) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t start = 0;
  std::int32_t end = std::int32_t(text.size());
  while (start < end) {
    std::int32_t i = start;
    UChar32 c;
    U8_NEXT(s, i, end, c);
    if (c < 0 || !u_isUWhiteSpace(c))
      break;
    start = i;
  }
  while (end > start) {
    std::int32_t i = end;
    UChar32 c;
    U8_PREV(s, start, i, c);
    if (c < 0 || !u_isUWhiteSpace(c))
      break;
    end = i;
  }
  return text.substr(std::size_t(start), std::size_t(end - start));
}

}  // namespace

std::uint8_t parse_valign(std::string_view text) {
  std::string value(trim_unicode(text));
  for (auto& c : value) {
    if (c >= 'A' && c <= 'Z')
      c = char(c - 'A' + 'a');
  }
  if (value == "top")
    return 0;
  if (value == "middle" || value == "center")
    return 1;
  if (value == "bottom")
    return 2;
  return 255;
}

std::optional<std::uint32_t> parse_unsigned_attr(std::string_view text) {
  text = trim_unicode(text);
  if (text.empty() || text == "+" || text == "-")
    return std::nullopt;
  if (text.front() == '+')
    text.remove_prefix(1);
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + std::uint64_t(c - '0');
    if (value > 0xFFFFFFFFull)
      return std::nullopt;
  }
  return std::uint32_t(value);
}

std::uint8_t html_cell_alignment(std::span<const OpenElement> stack, std::size_t count) {
  for (std::size_t i = std::min(count, stack.size()); i > 0; --i) {
    const OpenElement& element = stack[i - 1];
    if (element.kind == ElementKind::Table)
      return element.align;
    if (element.align < 254)
      return element.align;
  }
  return 255;
}

std::string collapse_html_whitespace(bool preserve, std::string_view text) {
  if (preserve)
    return std::string(text);
  std::string out;
  for (char c : text) {
    if (c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ') {
      if (!out.empty() && out.back() == ' ')
        continue;
      out.push_back(' ');
    } else {
      out.push_back(c);
    }
  }
  auto start = out.find_first_not_of(' ');
  if (start == std::string::npos)
    return {};
  return out.substr(start, out.find_last_not_of(' ') - start + 1);
}

}  // namespace scrivlane_formats
