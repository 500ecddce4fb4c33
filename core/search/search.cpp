#include "core/search/search.h"

#include <algorithm>
#include <memory>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

namespace core_search {
namespace {

bool is_alphanumeric(UChar32 c) {
  if (u_hasBinaryProperty(c, UCHAR_ALPHABETIC))
    return true;
  auto type = u_charType(c);
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

bool is_mark(UChar32 c) {
  return (U_GET_GC_MASK(c) & U_GC_M_MASK) != 0;
}

void append_lower(icu::UnicodeString& out, UChar32 c) {
  if (c < 0x80) {
    out.append(static_cast<UChar32>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
    return;
  }
  // One character at a time, so no neighbour changes the mapping; a character may become several.
  UChar source[2];
  int32_t length = 0;
  U16_APPEND_UNSAFE(source, length, c);
  UChar lowered[8];
  UErrorCode status = U_ZERO_ERROR;
  int32_t made = u_strToLower(lowered, 8, source, length, "", &status);
  if (U_FAILURE(status)) {
    out.append(c);
    return;
  }
  out.append(lowered, made);
}

void append_spelled(icu::UnicodeString& out, UChar32 c) {
  switch (c) {
    case U'ẞ':
      out.append(u"SS", 2);
      break;
    case U'Æ':
      out.append(u"AE", 2);
      break;
    case U'Ð':
    case U'Đ':
      out.append(static_cast<UChar32>('D'));
      break;
    case U'Ø':
      out.append(static_cast<UChar32>('O'));
      break;
    case U'Ħ':
      out.append(static_cast<UChar32>('H'));
      break;
    case U'Ł':
      out.append(static_cast<UChar32>('L'));
      break;
    case U'Œ':
      out.append(u"OE", 2);
      break;
    case U'ß':
      out.append(u"ss", 2);
      break;
    case U'æ':
      out.append(u"ae", 2);
      break;
    case U'ð':
    case U'đ':
      out.append(static_cast<UChar32>('d'));
      break;
    case U'ø':
      out.append(static_cast<UChar32>('o'));
      break;
    case U'ħ':
      out.append(static_cast<UChar32>('h'));
      break;
    case U'ı':
      out.append(static_cast<UChar32>('i'));
      break;
    case U'ł':
      out.append(static_cast<UChar32>('l'));
      break;
    case U'œ':
      out.append(u"oe", 2);
      break;
    default:
      out.append(c);
  }
}

icu::UnicodeString fold16(std::string_view text, bool keep_case = false) {
  auto source =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  UErrorCode status = U_ZERO_ERROR;
  const auto* nfkd = icu::Normalizer2::getNFKDInstance(status);
  icu::UnicodeString decomposed = U_SUCCESS(status) ? nfkd->normalize(source, status) : source;
  if (U_FAILURE(status))
    decomposed = source;

  icu::UnicodeString lowered;
  if (keep_case) {
    lowered = decomposed;
  } else {
    for (int32_t i = 0; i < decomposed.length(); i = decomposed.moveIndex32(i, 1))
      append_lower(lowered, decomposed.char32At(i));
  }
  icu::UnicodeString folded;
  for (int32_t i = 0; i < lowered.length(); i = lowered.moveIndex32(i, 1)) {
    UChar32 c = lowered.char32At(i);
    if (!is_mark(c))
      append_spelled(folded, c);
  }
  return folded;
}

std::u32string to_utf32(const icu::UnicodeString& text, int32_t from, int32_t to) {
  std::u32string out;
  for (int32_t i = from; i < to; i = text.moveIndex32(i, 1))
    out.push_back(static_cast<char32_t>(text.char32At(i)));
  return out;
}

std::vector<std::u32string> words16(const icu::UnicodeString& folded) {
  // Making a word iterator is costly; each thread keeps one.
  thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> made(
        icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status))
      made.reset();
    return made;
  }();
  std::vector<std::u32string> out;
  auto keep = [&](int32_t from, int32_t to) {
    auto word = to_utf32(folded, from, to);
    if (std::any_of(word.begin(), word.end(),
                    [](char32_t c) { return is_alphanumeric(static_cast<UChar32>(c)); })) {
      out.push_back(std::move(word));
    }
  };
  if (!iterator) {
    keep(0, folded.length());
    return out;
  }
  iterator->setText(folded);
  int32_t start = iterator->first();
  for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next()) {
    keep(start, end);
  }
  return out;
}

bool starts_with(std::u32string_view text, std::u32string_view prefix) {
  return text.starts_with(prefix);
}

std::u32string trim_space(std::u32string text) {
  auto space = [](char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)) != 0; };
  auto begin = std::find_if_not(text.begin(), text.end(), space);
  auto end = std::find_if_not(text.rbegin(), std::make_reverse_iterator(begin), space).base();
  return std::u32string(begin, end);
}

std::u32string joined(const std::vector<std::u32string>& words) {
  std::u32string out;
  for (const auto& w : words)
    out += w;
  return out;
}

}  // namespace

std::string fold(std::string_view text) {
  std::string out;
  fold16(text).toUTF8String(out);
  return out;
}

std::string lower(std::string_view text) {
  auto unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  std::string out;
  unicode.toLower(icu::Locale::getRoot()).toUTF8String(out);
  return out;
}

std::string fold_keep_case(std::string_view text) {
  std::string out;
  fold16(text, true).toUTF8String(out);
  return out;
}

std::vector<std::u32string> words(std::string_view folded) {
  return words16(
      icu::UnicodeString::fromUTF8(icu::StringPiece(folded.data(), static_cast<int32_t>(folded.size()))));
}

std::u32string initials(const std::vector<std::u32string>& words) {
  std::u32string out;
  for (const auto& w : words) {
    if (!w.empty())
      out.push_back(w.front());
  }
  return out;
}

bool within_one_edit(std::u32string_view word, std::u32string_view query, std::size_t length) {
  if (length > word.size())
    return false;
  word = word.substr(0, length);
  const std::size_t rows = query.size() + 1;
  const std::size_t cols = word.size() + 1;
  std::vector<std::size_t> d(rows * cols);
  auto at = [&](std::size_t r, std::size_t c) -> std::size_t& { return d[r * cols + c]; };
  for (std::size_t r = 0; r < rows; ++r)
    at(r, 0) = r;
  for (std::size_t c = 0; c < cols; ++c)
    at(0, c) = c;
  for (std::size_t r = 1; r < rows; ++r) {
    for (std::size_t c = 1; c < cols; ++c) {
      std::size_t cost = query[r - 1] == word[c - 1] ? 0 : 1;
      std::size_t best = std::min({at(r - 1, c - 1) + cost, at(r, c - 1) + 1, at(r - 1, c) + 1});
      if (r > 1 && c > 1 && query[r - 1] == word[c - 2] && word[c - 1] == query[r - 2]) {
        best = std::min(best, at(r - 2, c - 2) + 1);
      }
      at(r, c) = best;
    }
  }
  return at(rows - 1, cols - 1) < 2;
}

std::uint8_t match_score(std::string_view query, std::string_view candidate) {
  const auto query_folded = fold16(query);
  const auto query_words = words16(query_folded);
  if (query_words.empty())
    return 0;

  const auto candidate_folded = fold16(candidate);
  const auto candidate_words = words16(candidate_folded);

  bool all_prefixes = std::all_of(query_words.begin(), query_words.end(), [&](const std::u32string& q) {
    return std::any_of(candidate_words.begin(), candidate_words.end(),
                       [&](const std::u32string& c) { return starts_with(c, q); });
  });
  if (all_prefixes)
    return 0;

  const bool one_word = query_words.size() == 1;
  const auto& only = query_words.front();
  if (one_word && only.size() >= 2 && starts_with(initials(candidate_words), only))
    return 1;

  auto whole_query = trim_space(to_utf32(query_folded, 0, query_folded.length()));
  auto whole_candidate = to_utf32(candidate_folded, 0, candidate_folded.length());
  if (whole_candidate.find(whole_query) != std::u32string::npos)
    return 2;
  if (joined(candidate_words).find(joined(query_words)) != std::u32string::npos)
    return 2;

  if (one_word && only.size() >= 3) {
    const std::size_t n = only.size();
    for (const auto& word : candidate_words) {
      for (std::size_t length : {n - 1, n, n + 1}) {
        if (within_one_edit(word, only, length))
          return 3;
      }
    }
  }
  return kNoMatch;
}

}  // namespace core_search
