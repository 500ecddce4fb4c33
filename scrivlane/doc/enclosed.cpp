#include "scrivlane/doc/enclosed.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

struct ShapeEntry {
  EnclosureShape shape;
  std::string_view name;
  std::string_view written;
  std::initializer_list<char32_t> accepted;
};

const std::array<ShapeEntry, 4> kShapes = {{
    {EnclosureShape::Circle, "circle", "\u25CB", {0x25CB, 0x25E6, 0x25EF, 0x2B58, 0x3007}},
    {EnclosureShape::Square, "square", "\u25A1", {0x25A1, 0x25A2, 0x25FB, 0x25FD, 0x2B1C}},
    {EnclosureShape::Triangle, "triangle", "\u25B3", {0x22BF, 0x25B3, 0x25B5}},
    {EnclosureShape::Diamond, "diamond", "\u25C7", {0x22C4, 0x25C7, 0x25CA, 0x2B26}},
}};

constexpr std::pair<char32_t, char32_t> kWide[] = {{0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x33FF},
                                                   {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
                                                   {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F},
                                                   {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD}};

bool is_wide(char32_t c) {
  return std::any_of(std::begin(kWide), std::end(kWide),
                     [c](auto r) { return c >= r.first && c <= r.second; });
}

bool is_printable(char32_t c) {
  return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && c != 0xFFFC;
}

}  // namespace

std::optional<EnclosureShape> enclosure_shape_from_char(std::string_view text) {
  const std::string_view t = utf8::trim_white_space(text);
  if (t.empty())
    return std::nullopt;
  std::size_t len = 0;
  const char32_t c = utf8::decode(t, 0, len);
  if (len != t.size())
    return std::nullopt;
  for (const ShapeEntry& e : kShapes)
    if (std::find(e.accepted.begin(), e.accepted.end(), c) != e.accepted.end())
      return e.shape;
  return std::nullopt;
}

std::optional<EnclosureShape> enclosure_shape_from_name(std::string_view text) {
  const std::string_view t = utf8::trim_white_space(text);
  for (const ShapeEntry& e : kShapes)
    if (utf8::iequals_ascii(t, e.name))
      return e.shape;
  return std::nullopt;
}

std::optional<EnclosureStyle> enclosure_style_from_name(std::string_view text) {
  const std::string_view t = utf8::trim_white_space(text);
  if (utf8::iequals_ascii(t, "shrink"))
    return EnclosureStyle::Shrink;
  if (utf8::iequals_ascii(t, "enlarge"))
    return EnclosureStyle::Enlarge;
  return std::nullopt;
}

std::string_view enclosure_shape_char(EnclosureShape shape) {
  return kShapes[std::min<std::size_t>(static_cast<std::size_t>(shape), kShapes.size() - 1)].written;
}

bool can_enclose_text(std::string_view text) {
  std::size_t count = 0;
  bool wide = false;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(text, i, len);
    if (!is_printable(c))
      return false;
    wide = wide || is_wide(c);
    ++count;
    i += len;
  }
  return count == 1 || (count == 2 && !wide);
}

std::string enclosed_char_eq_code(const EnclosedChars& chars) {
  std::string escaped;
  for (char c : chars.text) {
    if (c == '(' || c == ')' || c == ',' || c == ';' || c == '\\')
      escaped += '\\';
    escaped += c;
  }
  return "eq \\o\\ac(" + std::string(enclosure_shape_char(chars.shape)) + "," + escaped + ")";
}

std::string enclosed_char_field_code(const EnclosedChars& chars) {
  std::string code = enclosed_char_eq_code(chars);
  if (chars.style == EnclosureStyle::Enlarge)
    code += " \\* enlarge";
  return code;
}

}  // namespace scrivlane_doc
