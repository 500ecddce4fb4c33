#include "scrivlane/fonts/names.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>

namespace scrivlane_fonts::fontdb {
namespace {

char fold(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

template <typename Visit>
void each_char(std::string_view text, Visit visit) {
  std::int32_t i = 0;
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto n = std::int32_t(text.size());
  while (i < n) {
    std::int32_t start = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0)
      c = 0xFFFD;
    visit(c, text.substr(std::size_t(start), std::size_t(i - start)));
  }
}

void append_utf8(std::string& out, UChar32 c) {
  char buffer[4];
  std::int32_t length = 0;
  UBool error = false;
  U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), length, 4, c, error);
  if (!error)
    out.append(buffer, std::size_t(length));
}

bool alnum(UChar32 c) {
  return u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || u_getNumericValue(c) != U_NO_NUMERIC_VALUE;
}

}  // namespace

bool ascii_eq(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i]))
      return false;
  }
  return true;
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    c = fold(c);
  return out;
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string_view trim_unicode_end(std::string_view text) {
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  std::int32_t end = std::int32_t(text.size());
  while (end > 0) {
    std::int32_t i = end;
    UChar32 c;
    U8_PREV(s, 0, i, c);
    if (c < 0 || !u_isUWhiteSpace(c))
      break;
    end = i;
  }
  return text.substr(0, std::size_t(end));
}

std::string_view trim_unicode(std::string_view text) {
  text = trim_unicode_end(text);
  const auto* s = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto n = std::int32_t(text.size());
  std::int32_t start = 0;
  while (start < n) {
    std::int32_t i = start;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c < 0 || !u_isUWhiteSpace(c))
      break;
    start = i;
  }
  return text.substr(std::size_t(start));
}

std::string_view first_chars(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t taken = 0; i < text.size() && taken < count; ++taken) {
    unsigned char c = text[i];
    i = std::min(text.size(), i + (c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4));
  }
  return text.substr(0, i);
}

void style_key(std::string_view input, std::string& out) {
  each_char(input, [&](UChar32 c, std::string_view) {
    if (!alnum(c))
      return;
    UChar source[2];
    std::int32_t length = 0;
    UBool error = false;
    U16_APPEND(source, length, 2, c, error);
    if (error)
      return;
    // The full lower-case mapping: one character may become up to three.
    UChar lowered[8];
    UErrorCode status = U_ZERO_ERROR;
    std::int32_t lowered_length = u_strToLower(lowered, 8, source, length, "", &status);
    if (U_FAILURE(status)) {
      append_utf8(out, u_tolower(c));
      return;
    }
    for (std::int32_t i = 0; i < lowered_length;) {
      UChar32 l;
      U16_NEXT(lowered, i, lowered_length, l);
      append_utf8(out, l);
    }
  });
}

std::string style_key(std::string_view input) {
  std::string out;
  style_key(input, out);
  return out;
}

void sanitize_file_name(std::string_view input, std::size_t limit, std::string& out) {
  std::size_t taken = 0;
  each_char(input, [&](UChar32 c, std::string_view bytes) {
    if (taken++ >= limit)
      return;
    if (alnum(c) || c == ' ' || c == '-' || c == '_') {
      out.append(c == 0xFFFD ? std::string_view("\xEF\xBF\xBD") : bytes);
    } else {
      out.push_back('_');
    }
  });
}

std::vector<std::string> family_names_of(const std::vector<std::string>& families, std::size_t count) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < families.size() && i < count; ++i) {
    if (out.empty() || out.back() != families[i])
      out.push_back(families[i]);
  }
  return out;
}

std::expected<std::string, std::error_code> read_at(std::FILE* file,
                                                    std::uint64_t offset,
                                                    std::size_t length) {
  std::string buffer(length, '\0');
  if (fseeko(file, off_t(offset), SEEK_SET) != 0)
    return std::unexpected(std::error_code(errno, std::generic_category()));
  std::size_t got = std::fread(buffer.data(), 1, length, file);
  if (got != length) {
    if (std::ferror(file))
      return std::unexpected(std::error_code(EIO, std::generic_category()));
    return std::unexpected(std::make_error_code(std::errc::io_error));
  }
  return buffer;
}

}  // namespace scrivlane_fonts::fontdb
