#include "scrivlane/formats/char_filters.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <optional>

namespace scrivlane_formats {
namespace {

bool is_control(UChar32 c) {
  return (c >= 0 && c <= 0x1F) || (c >= 0x7F && c <= 0x9F);
}

void append(std::string& out, UChar32 c) {
  char buffer[4];
  std::int32_t length = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), length, 4, c, error);
  if (!error)
    out.append(buffer, std::size_t(length));
}

// Walks the characters of a text; `keep` answers true to keep, false to skip, and nothing to stop.
template <typename Keep>
std::string filter(std::string_view text, Keep keep) {
  std::string out;
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto n = std::int32_t(text.size());
  for (std::int32_t i = 0; i < n;) {
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0)
      c = 0xFFFD;
    std::optional<bool> verdict = keep(c);
    if (!verdict)
      break;
    if (*verdict)
      append(out, c);
  }
  return out;
}

bool ascii_letter(UChar32 c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool ascii_digit(UChar32 c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string leading_digits(std::string_view text) {
  return filter(text, [](UChar32 c) -> std::optional<bool> {
    if (!ascii_digit(c))
      return std::nullopt;
    return true;
  });
}

std::string capitalize_first(std::string_view text) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto n = std::int32_t(text.size());
  if (n == 0)
    return {};
  std::int32_t i = 0;
  UChar32 c;
  U8_NEXT(s, i, n, c);
  if (c < 0)
    c = 0xFFFD;
  UChar source[2];
  std::int32_t length = 0;
  UBool error = false;
  U16_APPEND(source, length, 2, c, error);
  if (error)
    return std::string(text);
  UChar upper[8];
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t upper_length = u_strToUpper(upper, 8, source, length, "", &status);
  std::string out;
  if (U_FAILURE(status)) {
    append(out, u_toupper(c));
  } else {
    for (std::int32_t k = 0; k < upper_length;) {
      UChar32 u;
      U16_NEXT(upper, k, upper_length, u);
      append(out, u);
    }
  }
  out.append(text.substr(std::size_t(i)));
  return out;
}

std::string verbatim_line_text(std::string_view text) {
  return filter(text, [](UChar32 c) -> std::optional<bool> { return c == '\t' || !is_control(c); });
}

std::string plain_text_chars(std::string_view text) {
  return filter(text, [](UChar32 c) -> std::optional<bool> {
    return c == '\t' || c == '\n' || c == '\f' || !is_control(c);
  });
}

std::string run_text_chars(std::string_view text) {
  return filter(text, [](UChar32 c) -> std::optional<bool> {
    return c != 0xFFFC && (c == '\t' || c == '\n' || c == '\f' || c == 0x0E || !is_control(c));
  });
}

std::string strip_object_chars(std::string_view text) {
  return filter(text, [](UChar32 c) -> std::optional<bool> { return c != 0xFFFC; });
}

std::string strip_control_chars(std::string_view text) {
  return filter(text, [](UChar32 c) -> std::optional<bool> { return !is_control(c); });
}

std::string anchor_id(std::string_view text) {
  return filter(text, [](UChar32 c) -> std::optional<bool> {
    if (c == '-' || c == '.' || c == ':' || c == '_')
      return true;
    if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC))
      return true;
    auto category = u_charType(c);
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
  });
}

std::string control_word_at(std::span<const char32_t> chars, std::size_t index) {
  std::string out;
  for (std::size_t i = index; i < chars.size() && ascii_letter(UChar32(chars[i])); ++i)
    out.push_back(char(chars[i]));
  return out;
}

std::string html_tag_name(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (ascii_letter(c) || ascii_digit(c) || c == ':' || c == '-') {
      out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c);
    } else {
      break;
    }
  }
  return out;
}

}  // namespace scrivlane_formats
