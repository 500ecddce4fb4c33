#include "scrivlane/doc/number_notation.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "scrivlane/doc/collation.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

// Regional variants that keep the full stop although their language writes a comma.
constexpr std::array<std::string_view, 15> kPointRegions = {"de-ch",  "de-li", "it-ch", "es-mx", "es-us",
                                                            "es-419", "es-pr", "es-do", "es-gt", "es-hn",
                                                            "es-ni",  "es-pa", "es-sv", "es-cu", "es-pe"};

constexpr std::array<std::string_view, 48> kCommaLanguages = {
    "af", "az", "be", "bg", "bs", "ca", "cs", "da", "de", "el", "es", "et", "eu", "fi", "fo", "fr",
    "gl", "hr", "hu", "hy", "id", "is", "it", "ka", "kk", "ky", "lb", "lt", "lv", "mk", "mn", "nb",
    "nl", "nn", "no", "pl", "pt", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "tr", "uk", "uz", "vi"};

constexpr std::size_t kMaxNumberBytes = 400;

bool is_space_like(char32_t c) {
  return c == 0x20 || c == 0xA0 || c == 0x202F || c == 0x2009;
}

bool is_currency_sign(char32_t c) {
  static constexpr char32_t kSigns[] = {0x24,   0xA2,   0xA3,   0xA5,   0xE3F,  0x20A9,
                                        0x20AA, 0x20AB, 0x20AC, 0x20B1, 0x20B4, 0x20B8,
                                        0x20B9, 0x20BA, 0x20BC, 0x20BD, 0x20BE};
  return std::find(std::begin(kSigns), std::end(kSigns), c) != std::end(kSigns);
}

bool is_minus_sign(char32_t c) {
  return c == '-' || c == 0x2013 || c == 0x2212;
}

bool is_ascii_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A letter of a short unit or currency word after the number ("Kč", "kr.", "USD").
bool is_unit_char(char32_t c) {
  return (c < 0x80 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) || c == '.' ||
         (c > 0xA9 && u_isUAlphabetic(static_cast<UChar32>(c)));
}

// Byte offsets of the space-like separators of the text, in order.
std::vector<std::size_t> space_like_offsets(std::string_view t) {
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < t.size();) {
    std::size_t len = 0;
    if (is_space_like(utf8::decode(t, i, len)))
      out.push_back(i);
    i += len;
  }
  return out;
}

std::size_t char_len_at(std::string_view t, std::size_t at) {
  std::size_t len = 0;
  utf8::decode(t, at, len);
  return len;
}

// The digits of an integer part written with group separators, or none unless its groups are a
// lead group of 1 to 3 digits (no leading zero) followed by groups of exactly 3.
std::optional<std::string> grouped_digits(std::string_view part, char decimal) {
  const char32_t other = decimal == ',' ? '.' : ',';
  std::vector<std::string_view> groups;
  std::size_t start = 0;
  for (std::size_t i = 0; i < part.size();) {
    std::size_t len = 0;
    const char32_t c = utf8::decode(part, i, len);
    if (is_space_like(c) || c == '\'' || c == 0x2019 || c == other) {
      groups.push_back(part.substr(start, i - start));
      start = i + len;
    }
    i += len;
  }
  groups.push_back(part.substr(start));
  std::string digits;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::string_view group = groups[g];
    if (!is_ascii_digits(group))
      return std::nullopt;
    const bool fits =
        g == 0 ? (!group.empty() && group.size() <= 3 && group.front() != '0') : group.size() == 3;
    if (!fits)
      return std::nullopt;
    digits += group;
  }
  return digits;
}

}  // namespace

char decimal_separator_for(std::optional<std::string_view> tag) {
  if (!tag)
    return '.';
  std::string t(utf8::trim_white_space(*tag));
  if (t.empty())
    return '.';
  for (char& c : t)
    c = c == '_' ? '-' : utf8::lower_ascii(c);
  for (std::string_view region : kPointRegions)
    if (t == region || (t.starts_with(region) && t.size() > region.size() && t[region.size()] == '-'))
      return '.';
  const std::string primary = sort_language(t);
  return std::find(kCommaLanguages.begin(), kCommaLanguages.end(), primary) != kCommaLanguages.end() ? ','
                                                                                                     : '.';
}

std::string_view trim_number_ends(std::string_view text) {
  auto trimmed = [](char32_t c) { return utf8::is_white_space(c) || is_currency_sign(c); };
  std::size_t a = 0;
  while (a < text.size()) {
    std::size_t len = 0;
    if (!trimmed(utf8::decode(text, a, len)))
      break;
    a += len;
  }
  std::size_t b = text.size();
  while (b > a) {
    const std::size_t p = utf8::prev_boundary(text, b);
    if (!trimmed(utf8::decode_at(text, p)))
      break;
    b = p;
  }
  return text.substr(a, b - a);
}

std::string_view strip_number_affixes(std::string_view text) {
  std::string_view t = trim_number_ends(text);
  std::vector<std::size_t> spaces = space_like_offsets(t);
  if (!spaces.empty()) {
    const std::size_t last = spaces.back();
    const std::string_view word = t.substr(last + char_len_at(t, last));
    std::size_t chars = 0;
    bool unit = true;
    for (std::size_t i = 0; i < word.size(); ++chars) {
      std::size_t len = 0;
      if (!is_unit_char(utf8::decode(word, i, len)))
        unit = false;
      i += len;
    }
    if (unit && chars >= 1 && chars <= 3) {
      t = t.substr(0, last);
      spaces.pop_back();
    }
  }
  if (!spaces.empty()) {
    const std::string_view code = t.substr(0, spaces.front());
    if (code.size() == 3 &&
        std::all_of(code.begin(), code.end(), [](char c) { return c >= 'A' && c <= 'Z'; }))
      t = t.substr(spaces.front() + char_len_at(t, spaces.front()));
  }
  return trim_number_ends(t);
}

std::optional<double> parse_local_number(std::string_view text, std::optional<std::string_view> tag) {
  const char d = decimal_separator_for(tag);
  std::string_view t = utf8::trim_white_space(text);
  // A percent sign leaves the value as written: "12%" reads as 12.
  if (t.ends_with('%'))
    t = utf8::trim_white_space(t.substr(0, t.size() - 1));
  t = strip_number_affixes(t);
  bool negative = false;
  if (!t.empty()) {
    std::size_t len = 0;
    const char32_t first = utf8::decode(t, 0, len);
    if (is_minus_sign(first) || first == '+') {
      negative = is_minus_sign(first);
      t = strip_number_affixes(t.substr(len));
    }
  }
  if (t.empty() || t.size() > kMaxNumberBytes)
    return std::nullopt;

  const std::size_t at = t.find(d);
  const std::string_view integer = t.substr(0, at);
  std::optional<std::string> digits =
      is_ascii_digits(integer) ? std::string(integer) : grouped_digits(integer, d);
  if (digits) {
    const std::string_view fraction = at == std::string_view::npos ? std::string_view{} : t.substr(at + 1);
    if (!is_ascii_digits(fraction))
      return std::nullopt;
    if (digits->empty() && fraction.empty())
      return std::nullopt;
    const std::string plain = "0" + *digits + "." + std::string(fraction) + "0";
    const double v = std::strtod(plain.c_str(), nullptr);
    if (!std::isfinite(v))
      return std::nullopt;
    return negative ? -v : v;
  }
  // A comma language may still meet a lone full stop used as the decimal separator ("1.5", "0.500").
  if (d == ',' && t.find(',') == std::string_view::npos && std::count(t.begin(), t.end(), '.') == 1) {
    std::string again = negative ? "-" : "";
    again += t;
    again[again.find('.')] = ',';
    return parse_local_number(again, tag);
  }
  return std::nullopt;
}

std::string format_local_number(double value, std::optional<std::string_view> tag) {
  if (!std::isfinite(value))
    return "0";
  std::string out;
  if (std::trunc(value) == value && std::fabs(value) < 9.2e18) {
    out = std::to_string(static_cast<long long>(value));
  } else {
    // printf rounds correctly from the exact binary value; the largest double needs 312 bytes.
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    out = buf;
    if (out == "-0.00")
      out = "0.00";
  }
  if (decimal_separator_for(tag) == ',')
    std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

}  // namespace scrivlane_doc
