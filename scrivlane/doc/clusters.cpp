#include "scrivlane/doc/clusters.h"

#include <unicode/brkiter.h>
#include <unicode/utext.h>

#include <memory>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

struct Range {
  char32_t from, to;
};

bool in_ranges(char32_t c, std::initializer_list<Range> ranges) {
  for (const Range& r : ranges)
    if (c >= r.from && c <= r.to)
      return true;
  return false;
}

// A following consonant joins the cluster of these.
bool is_killer(char32_t c) {
  return c == 0x1039 || c == 0x17D2 || c == 0x1A60;
}

bool is_dependent_sign(char32_t c) {
  return in_ranges(c, {{0x102B, 0x103E},
                       {0x1056, 0x1059},
                       {0x105E, 0x1060},
                       {0x1062, 0x1064},
                       {0x1067, 0x106D},
                       {0x1071, 0x1074},
                       {0x1082, 0x108D},
                       {0x108F, 0x108F},
                       {0x109A, 0x109D},
                       {0xA9E5, 0xA9E5},
                       {0xAA7B, 0xAA7D},
                       {0x17B4, 0x17D1},
                       {0x17D3, 0x17D3},
                       {0x17DD, 0x17DD},
                       {0x1A55, 0x1A5E},
                       {0x1A61, 0x1A7C},
                       {0x1A7F, 0x1A7F}});
}

bool is_myanmar(char32_t c) {
  return in_ranges(c, {{0x1000, 0x109F}, {0xA9E0, 0xA9FF}, {0xAA60, 0xAA7F}});
}

bool is_myanmar_consonant(char32_t c) {
  return in_ranges(c, {{0x1000, 0x102A},
                       {0x103F, 0x103F},
                       {0x1050, 0x1055},
                       {0x105A, 0x105D},
                       {0x1061, 0x1061},
                       {0x1065, 0x1066},
                       {0x106E, 0x1070},
                       {0x1075, 0x1081},
                       {0x108E, 0x108E}});
}

// The extended grapheme cluster rules; true when ICU cannot be asked.
bool segmenter_allows(std::string_view text, std::size_t offset) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !it)
    return true;
  UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
  if (U_FAILURE(status))
    return true;
  it->setText(ut, status);
  const bool boundary = U_FAILURE(status) || it->isBoundary(static_cast<int32_t>(offset));
  utext_close(ut);
  return boundary;
}

}  // namespace

bool is_grapheme_boundary(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size())
    return true;
  if (utf8::is_continuation(static_cast<unsigned char>(text[offset])))
    return false;
  if (!segmenter_allows(text, offset))
    return false;
  if (is_killer(utf8::decode_at(text, utf8::prev_boundary(text, offset))))
    return false;
  return !is_dependent_sign(utf8::decode_at(text, offset));
}

std::vector<std::size_t> myanmar_syllable_breaks(std::string_view text) {
  std::vector<std::pair<std::size_t, char32_t>> chars;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t len = 0;
    chars.emplace_back(i, utf8::decode(text, i, len));
    i += len;
  }
  std::vector<std::size_t> breaks;
  for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
    const char32_t c = chars[i].second, n = chars[i + 1].second;
    if (!is_myanmar(c) || !is_myanmar_consonant(n) || c == 0x1039)
      continue;
    std::size_t after = i + 2;
    if (after < chars.size() && (chars[after].second == 0x103E || chars[after].second == 0x103B))
      ++after;
    const bool closes_previous =
        after < chars.size() &&
        (chars[after].second == 0x1037 || chars[after].second == 0x1039 || chars[after].second == 0x103A);
    if (!closes_previous)
      breaks.push_back(chars[i + 1].first);
  }
  return breaks;
}

}  // namespace scrivlane_doc
