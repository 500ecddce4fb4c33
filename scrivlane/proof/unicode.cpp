#include "scrivlane/proof/unicode.h"

#include <unicode/bytestream.h>
#include <unicode/normalizer2.h>
#include <unicode/ucasemap.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "lib/base/utf8.h"

namespace scrivlane_proof::uni {
namespace {

const UCaseMap* case_map(const char* locale) {
  UErrorCode error = U_ZERO_ERROR;
  return ucasemap_open(locale, 0, &error);
}

const UCaseMap* root_map() {
  static const UCaseMap* map = case_map("");
  return map;
}

const UCaseMap* turkish_map() {
  static const UCaseMap* map = case_map("tr");
  return map;
}

using Mapper = int32_t (*)(const UCaseMap*, char*, int32_t, const char*, int32_t, UErrorCode*);

std::string map_text(const UCaseMap* map, Mapper mapper, std::string_view text) {
  std::string out(text.size() + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    int32_t n = mapper(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                       static_cast<int32_t>(text.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(n) + 1, '\0');
      continue;
    }
    if (U_FAILURE(error))
      return std::string(text);
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  return std::string(text);
}

std::u32string map_char(char32_t c, bool upper) {
  std::string s;
  append(s, c);
  std::string mapped = upper ? to_upper(s) : to_lower(s);
  std::u32string out;
  std::size_t at = 0;
  while (at < mapped.size())
    out.push_back(next(mapped, at));
  return out;
}

}  // namespace

char32_t next_slow(std::string_view text, std::size_t& at) {
  return base::utf8::next(text, at);
}

char32_t prev_slow(std::string_view text, std::size_t& at) {
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
    --start;
  std::size_t probe = start;
  char32_t c = next(text, probe);
  if (probe != at) {
    at = at - 1;
    return 0xFFFD;
  }
  at = start;
  return c;
}

void append(std::string& out, char32_t c) {
  base::utf8::append(out, c);
}

std::string encode(const std::u32string& chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars)
    append(out, c);
  return out;
}

std::string encode(const std::vector<char32_t>& chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars)
    append(out, c);
  return out;
}

std::vector<char32_t> decode(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size())
    out.push_back(next(text, at));
  return out;
}

std::size_t count(std::string_view text) {
  std::size_t n = 0;
  for (char b : text)
    n += (static_cast<unsigned char>(b) & 0xC0) != 0x80;
  return n;
}

bool is_boundary(std::string_view text, std::size_t at) {
  if (at == text.size())
    return true;
  if (at > text.size())
    return false;
  return (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

bool is_ascii(std::string_view text) {
  for (char b : text)
    if (static_cast<unsigned char>(b) >= 0x80)
      return false;
  return true;
}

bool is_white_slow(char32_t c) {
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}
bool is_alphabetic_slow(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC);
}
bool is_upper_slow(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}
bool is_lower_slow(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE);
}

bool is_numeric_gc(char32_t c) {
  auto gc = u_charType(static_cast<UChar32>(c));
  return gc == U_DECIMAL_DIGIT_NUMBER || gc == U_LETTER_NUMBER || gc == U_OTHER_NUMBER;
}

bool is_mark(char32_t c) {
  auto gc = u_charType(static_cast<UChar32>(c));
  return gc == U_NON_SPACING_MARK || gc == U_COMBINING_SPACING_MARK || gc == U_ENCLOSING_MARK;
}

std::string to_lower(std::string_view text) {
  bool plain = true;
  for (char b : text)
    if (static_cast<unsigned char>(b) >= 0x80)
      plain = false;
  if (plain) {
    std::string out(text);
    for (char& b : out)
      if (b >= 'A' && b <= 'Z')
        b = static_cast<char>(b + 32);
    return out;
  }
  return map_text(root_map(), ucasemap_utf8ToLower, text);
}

std::string to_upper(std::string_view text) {
  if (is_ascii(text)) {
    std::string out(text);
    for (char& b : out)
      if (b >= 'a' && b <= 'z')
        b = static_cast<char>(b - 32);
    return out;
  }
  return map_text(root_map(), ucasemap_utf8ToUpper, text);
}

std::string to_lower_turkish(std::string_view text) {
  return map_text(turkish_map(), ucasemap_utf8ToLower, text);
}

std::u32string lower_full(char32_t c) {
  if (c < 0x80)
    return std::u32string(1, (c >= 'A' && c <= 'Z') ? c + 32 : c);
  return map_char(c, false);
}

std::u32string upper_full(char32_t c) {
  if (c < 0x80)
    return std::u32string(1, (c >= 'a' && c <= 'z') ? c - 32 : c);
  return map_char(c, true);
}

char32_t lower_simple(char32_t c) {
  if (c < 0x80)
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

char32_t upper_simple(char32_t c) {
  if (c < 0x80)
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
  return static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
}

namespace {
// Text made only of characters below U+0300 or of Cyrillic letters (no combining marks) is
// already in NFC: nothing in it composes.
bool trivially_nfc(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t c = next(text, at);
    if (c < 0x300)
      continue;
    if (c >= 0x400 && c <= 0x52F && !(c >= 0x483 && c <= 0x489))
      continue;
    return false;
  }
  return true;
}
}  // namespace

std::string nfc(std::string_view text, bool* changed) {
  if (changed)
    *changed = false;
  if (trivially_nfc(text))
    return std::string(text);
  UErrorCode error = U_ZERO_ERROR;
  const icu::Normalizer2* normalizer = icu::Normalizer2::getNFCInstance(error);
  if (U_FAILURE(error))
    return std::string(text);
  icu::StringPiece piece(text.data(), static_cast<int32_t>(text.size()));
  if (normalizer->isNormalizedUTF8(piece, error) && U_SUCCESS(error))
    return std::string(text);
  error = U_ZERO_ERROR;
  std::string out;
  icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(text.size()));
  normalizer->normalizeUTF8(0, piece, sink, nullptr, error);
  if (U_FAILURE(error))
    return std::string(text);
  if (changed)
    *changed = out != text;
  return out;
}

std::string_view trim_white(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t at = start;
    if (!is_white(next(text, at)))
      break;
    start = at;
  }
  std::size_t end = text.size();
  while (end > start) {
    std::size_t at = end;
    if (!is_white(prev(text, at)))
      break;
    end = at;
  }
  return text.substr(start, end - start);
}

std::vector<std::string_view> split_white(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0, start = std::string_view::npos;
  while (at < line.size()) {
    std::size_t here = at;
    if (is_white(next(line, at))) {
      if (start != std::string_view::npos)
        fields.push_back(line.substr(start, here - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = here;
    }
  }
  if (start != std::string_view::npos)
    fields.push_back(line.substr(start));
  return fields;
}

std::vector<std::string_view> split_on(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t at = 0;
  while (true) {
    std::size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
    if (end == std::string_view::npos)
      return parts;
    at = end + 1;
  }
}

}  // namespace scrivlane_proof::uni
