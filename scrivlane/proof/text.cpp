#include "scrivlane/proof/text.h"

#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {

std::string nfc(std::string_view text) {
  return uni::nfc(text);
}

std::string normalize_apostrophes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "\xE2\x80\x99") == 0) {
      out.push_back('\'');
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string match_case(std::string_view flagged, std::string_view candidate) {
  bool starts_capital = false;
  bool has_lower = false;
  std::size_t chars = 0;
  std::size_t at = 0;
  while (at < flagged.size()) {
    char32_t c = uni::next(flagged, at);
    if (chars == 0)
      starts_capital = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && uni::is_upper(c));
    if ((c >= 'a' && c <= 'z') || (c >= 0xAA && uni::is_lower(c)))
      has_lower = true;
    ++chars;
  }
  if (!has_lower && chars >= 2)
    return uni::to_upper(candidate);
  if (starts_capital)
    return capitalize_first(candidate);
  return std::string(candidate);
}

namespace {
// The sub-text from the first to the last character that `keep` accepts.
template <typename Keep>
std::string_view trim_by(std::string_view text, Keep keep) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t at = start;
    if (keep(uni::next(text, at)))
      break;
    start = at;
  }
  std::size_t end = text.size();
  while (end > start) {
    std::size_t at = end;
    if (keep(uni::prev(text, at)))
      break;
    end = at;
  }
  return text.substr(start, end - start);
}
}  // namespace

std::string_view trim_to_alphanumeric(std::string_view text) {
  return trim_by(text, [](char32_t c) {
    if (c < 0x80)
      return (c | 0x20) - 'a' < 26u || (c >= '0' && c <= '9') || c == '-';
    return c >= 0xAA && (uni::is_alphabetic(c) || uni::is_numeric_gc(c));
  });
}

std::string_view trim_to_word(std::string_view text) {
  return trim_by(text, [](char32_t c) {
    if (c < 0x80)
      return (c | 0x20) - 'a' < 26u || (c >= '0' && c <= '9') || c == '\'';
    if (c == 0x2019)
      return true;
    return (c >= 0xAA && uni::is_alphabetic(c)) || (c >= 0xB2 && uni::is_numeric_gc(c));
  });
}

std::string latin1_to_string(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
    } else {
      out.push_back(static_cast<char>(0xC0 | (b >> 6)));
      out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
    }
  }
  return out;
}

std::string capitalize_first(std::string_view text) {
  if (text.empty())
    return {};
  std::size_t at = 0;
  char32_t first = uni::next(text, at);
  std::string out;
  out.reserve(text.size() + 2);
  if (first < 0x80) {
    out.push_back(static_cast<char>(first >= 'a' && first <= 'z' ? first - 32 : first));
  } else {
    for (char32_t c : uni::upper_full(first))
      uni::append(out, c);
  }
  out.append(text.substr(at));
  return out;
}

CasePattern case_pattern(std::string_view word) {
  std::size_t uppers = 0;
  bool lower = false;
  bool first_upper = false;
  bool first = true;
  std::size_t at = 0;
  while (at < word.size()) {
    char32_t c = uni::next(word, at);
    bool up = c < 0x80 ? (c >= 'A' && c <= 'Z') : uni::is_upper(c);
    bool low = c < 0x80 ? (c >= 'a' && c <= 'z') : uni::is_lower(c);
    if (up) {
      ++uppers;
      if (first)
        first_upper = true;
    }
    if (low)
      lower = true;
    first = false;
  }
  if (uppers == 0)
    return CasePattern::None;
  if (uppers == 1 && first_upper)
    return CasePattern::Title;
  if (!lower)
    return CasePattern::Capitals;
  return CasePattern::Mixed;
}

std::vector<char32_t> lowercase_letters(std::string_view text) {
  std::vector<char32_t> out;
  std::size_t at = 0;
  while (at < text.size()) {
    char32_t c = uni::next(text, at);
    if ((c >= 'a' && c <= 'z') || (c >= 0x80 && uni::is_lower(c)))
      out.push_back(c);
  }
  return out;
}

std::vector<std::vector<char32_t>> map_alternatives(const std::vector<char32_t>& chars,
                                                    const std::vector<std::vector<char32_t>>& groups) {
  std::vector<std::vector<char32_t>> out(chars.size());
  for (std::size_t i = 0; i < chars.size(); ++i) {
    for (const auto& group : groups) {
      bool member = false;
      for (char32_t m : group)
        member = member || m == chars[i];
      if (!member)
        continue;
      for (char32_t m : group)
        if (m != chars[i])
          out[i].push_back(m);
    }
  }
  return out;
}

}  // namespace scrivlane_proof
