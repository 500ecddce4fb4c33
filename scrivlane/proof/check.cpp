#include "scrivlane/proof/check.h"

#include <algorithm>

#include "scrivlane/proof/en/variants.h"
#include "scrivlane/proof/en/word_list.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/spelling.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/tr.h"
#include "scrivlane/proof/unicode.h"
#include "scrivlane/proof/user_dictionary.h"

namespace scrivlane_proof {
namespace {

bool is_trim_char(char32_t c) {
  if (c < 0x80)
    return !((c | 0x20) - 'a' < 26u || (c >= '0' && c <= '9') || c == '\'');
  return !((c >= 0xAA && uni::is_alphabetic(c)) || (c >= 0xB2 && uni::is_numeric_gc(c)));
}

// Non-word characters off both ends, then apostrophes off both ends.
std::string_view trim_check_word(std::string_view w) {
  std::size_t start = 0, end = w.size();
  while (start < end) {
    std::size_t at = start;
    if (!is_trim_char(uni::next(w, at)))
      break;
    start = at;
  }
  while (end > start) {
    std::size_t at = end;
    if (!is_trim_char(uni::prev(w, at)))
      break;
    end = at;
  }
  while (start < end && w[start] == '\'')
    ++start;
  while (end > start && w[end - 1] == '\'')
    --end;
  return w.substr(start, end - start);
}

std::string_view without_possessive(std::string_view part) {
  if (part.size() > 2 && part.ends_with("'s"))
    return part.substr(0, part.size() - 2);
  return part;
}

// Calls `each` with every hyphen-separated part of `k` (empty parts included) until it returns false.
template <typename Each>
bool all_parts(std::string_view k, Each each) {
  std::size_t at = 0;
  while (true) {
    std::size_t end = k.find('-', at);
    if (!each(k.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at)))
      return false;
    if (end == std::string_view::npos)
      return true;
    at = end + 1;
  }
}

std::string lower_key(std::string_view t) {
  std::string k = uni::to_lower(t);
  if (k.find("\xE2\x80\x99") != std::string::npos)
    k = normalize_apostrophes(k);
  return k;
}

// The English acceptance once the word is trimmed (t), not exempt, and lower-cased (k).
bool accepts_prepared(std::string_view t, std::string_view k) {
  bool ascii_letter = false;
  for (char c : t)
    ascii_letter = ascii_letter || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
  if (!ascii_letter && !uni::is_ascii(t))
    return true;
  if (en::recognizes_word(k))
    return true;
  if (k.find('-') == std::string_view::npos)
    return false;
  return all_parts(k, [](std::string_view part) { return part.empty() || en::recognizes_word(part); });
}

bool check_english(std::string_view w, ProofLanguage language, const ProofOptions& options) {
  std::string_view t = trim_check_word(w);
  if (skips_word(t, options.ignoreUppercase, options.ignoreNumbers))
    return true;
  std::string k = lower_key(t);
  if (is_user_word(k))
    return true;
  const auto& tables = en::variant_tables(en::variant_column(language));
  if (!all_parts(k,
                 [&](std::string_view part) { return !tables.flagged.contains(without_possessive(part)); }))
    return false;
  // The word's own trimmed form is what the English acceptance would trim it to again.
  if (accepts_prepared(t, k))
    return true;
  return all_parts(k, [&](std::string_view part) {
    if (en::recognizes_word(part))
      return true;
    auto other = tables.accepted.find(without_possessive(part));
    return other != tables.accepted.end() && en::recognizes_word(other->second);
  });
}

}  // namespace

bool skips_word(std::string_view word, bool ignore_uppercase, bool ignore_numbers) {
  std::string_view t = trim_check_word(word);
  if (uni::count(t) < 2)
    return true;
  bool letter = false, digit = false, lower = false;
  std::size_t at = 0;
  while (at < t.size()) {
    char32_t c = uni::next(t, at);
    letter = letter || uni::is_letter(c);
    digit = digit || (c >= '0' && c <= '9');
    lower = lower || uni::is_small_letter(c);
  }
  if (!letter)
    return true;
  if (ignore_numbers && digit)
    return true;
  if (ignore_uppercase && !lower)
    return true;
  return user_words_present() && is_user_word(uni::to_lower(t));
}

namespace en {
bool accepts_word(std::string_view word, const ProofOptions& options) {
  std::string_view t = trim_check_word(word);
  if (skips_word(t, options.ignoreUppercase, options.ignoreNumbers))
    return true;
  return accepts_prepared(t, lower_key(t));
}
}  // namespace en

bool check_word(std::string_view word, ProofLanguage language, const ProofOptions& options) {
  std::string w = uni::nfc(word);
  switch (language) {
    case ProofLanguage::EnglishUs:
    case ProofLanguage::EnglishGb:
    case ProofLanguage::EnglishCa:
      return check_english(w, language, options);
    case ProofLanguage::Bulgarian:
    case ProofLanguage::German:
    case ProofLanguage::Other:
      return true;
    default:
      break;
  }
  if (skips_word(w, options.ignoreUppercase, options.ignoreNumbers))
    return true;
  if (language == ProofLanguage::Turkish)
    return tr::check_word(*tr::dictionary(), w);
  SharedDict dict = language_dictionary(language);
  switch (language) {
    case ProofLanguage::Polish:
      return pl::check_word(*dict, w, options.ignoreUppercase, options.ignoreNumbers);
    case ProofLanguage::Portuguese:
    case ProofLanguage::Croatian:
    case ProofLanguage::Czech:
      return cs::check_word(*dict, w, options.ignoreUppercase, options.ignoreNumbers);
    case ProofLanguage::Italian:
      return it::check_word(*dict, w, options.ignoreUppercase, options.ignoreNumbers);
    case ProofLanguage::Russian:
      return ru::check_word(*dict, w);
    case ProofLanguage::Indonesian:
      return id::check_word(*dict, w, options);
    default:
      return es::check_word(*dict, w, language, options.ignoreUppercase, options.ignoreNumbers);
  }
}

std::vector<const LanguageSpan*> nonempty_spans(const std::vector<LanguageSpan>& spans) {
  std::vector<const LanguageSpan*> out;
  for (const auto& span : spans)
    if (span.start < span.end)
      out.push_back(&span);
  return out;
}

LanguageMap LanguageMap::from_spans(const std::vector<LanguageSpan>& spans, ProofLanguage fallback) {
  std::vector<const LanguageSpan*> kept = nonempty_spans(spans);
  std::stable_sort(kept.begin(), kept.end(),
                   [](const LanguageSpan* a, const LanguageSpan* b) { return a->start < b->start; });
  LanguageMap map;
  map.fallback = fallback;
  for (const LanguageSpan* span : kept) {
    if (!map.spans.empty() && map.spans.back().language == span->language &&
        map.spans.back().end == span->start) {
      map.spans.back().end = static_cast<std::size_t>(span->end);
    } else {
      map.spans.push_back(
          {static_cast<std::size_t>(span->start), static_cast<std::size_t>(span->end), span->language});
    }
  }
  return map;
}

ProofLanguage LanguageMap::language_at(std::size_t offset) const {
  auto it = std::upper_bound(spans.begin(), spans.end(), offset,
                             [](std::size_t p, const Span& s) { return p < s.end; });
  if (it != spans.end() && it->start <= offset)
    return it->language;
  return fallback;
}

namespace {

template <typename LanguageOf>
std::vector<ProofIssue> spelling_pass(const std::vector<WordRange>& words,
                                      std::string_view text,
                                      const ProofOptions& options,
                                      AddressToken& chunk,
                                      LanguageOf language_of) {
  std::vector<ProofIssue> issues;
  for (const auto& word : words) {
    if (word.start < chunk.start || word.start >= chunk.end)
      chunk = address_token_at(text, word.start, word.end);
    if (auto issue =
            spelling_issue_at(text, word.start, word.end, language_of(word.start), options, chunk.is_address))
      issues.push_back(std::move(*issue));
  }
  return issues;
}

}  // namespace

std::vector<ProofIssue> spelling_issues(std::vector<WordRange> words,
                                        std::string_view text,
                                        ProofLanguage language,
                                        const ProofOptions& options,
                                        AddressToken& chunk) {
  return spelling_pass(words, text, options, chunk, [&](std::size_t) { return language; });
}

std::vector<ProofIssue> spelling_issues_by_language(std::vector<WordRange> words,
                                                    std::string_view text,
                                                    const LanguageMap& map,
                                                    const ProofOptions& options,
                                                    AddressToken& chunk) {
  return spelling_pass(words, text, options, chunk, [&](std::size_t at) { return map.language_at(at); });
}

void keep_issues_of_language(std::vector<ProofIssue>& into,
                             std::vector<ProofIssue> issues,
                             const LanguageMap& map,
                             ProofLanguage language) {
  for (auto& issue : issues)
    if (map.language_at(static_cast<std::size_t>(issue.start)) == language)
      into.push_back(std::move(issue));
}

std::vector<ProofIssue> stamp_issue_language(std::vector<ProofIssue> issues, ProofLanguage language) {
  for (auto& issue : issues)
    issue.language = language;
  return issues;
}

namespace {

std::vector<ProofIssue> grammar_of(ProofLanguage code, std::string_view text, bool check_first_word) {
  const GrammarCheck check = grammar_for(code);
  if (!check)
    return {};
  // The English module reports in American English; the finding takes the variant asked for.
  return stamp_issue_language(check(text, {.language = code, .check_first_word = check_first_word}), code);
}

}  // namespace

GrammarCheck grammar_for(ProofLanguage language) {
  switch (language) {
    case ProofLanguage::EnglishUs:
    case ProofLanguage::EnglishGb:
    case ProofLanguage::EnglishCa:
      return en::check_grammar;
    case ProofLanguage::Polish:
      return pl::check_grammar;
    case ProofLanguage::Portuguese:
      return pt::check_grammar;
    case ProofLanguage::Italian:
      return it::check_grammar;
    case ProofLanguage::Croatian:
      return hr::check_grammar;
    case ProofLanguage::Turkish:
      return tr::check_grammar;
    case ProofLanguage::Russian:
      return ru::check_grammar;
    case ProofLanguage::Czech:
      return cs::check_grammar;
    case ProofLanguage::Indonesian:
      return id::check_grammar;
    case ProofLanguage::SpanishEs:
    case ProofLanguage::SpanishMx:
    case ProofLanguage::SpanishLatam:
    case ProofLanguage::SpanishUy:
      return es::check_grammar;
    default:
      return nullptr;
  }
}

std::vector<ProofIssue> check_paragraph(std::string_view text,
                                        const std::vector<LanguageSpan>& spans,
                                        const ProofOptions& options,
                                        ParagraphCheck check) {
  LanguageMap map = LanguageMap::from_spans(spans, ProofLanguage::EnglishUs);
  if (looks_vietnamese_text(text)) {
    for (auto& span : map.spans)
      if (is_english(span.language))
        span.language = ProofLanguage::Other;
    map.fallback = ProofLanguage::Other;
  }
  AddressToken chunk;
  std::vector<ProofIssue> issues = spelling_issues_by_language(split_words(text), text, map, options, chunk);
  if (check.grammar) {
    std::vector<ProofLanguage> codes;
    for (const auto& span : map.spans)
      codes.push_back(span.language);
    std::size_t covered = 0;
    for (const auto& span : map.spans) {
      if (span.start > covered)
        break;
      covered = std::max(covered, span.end);
    }
    if (map.spans.empty() || covered < text.size())
      codes.push_back(map.fallback);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    for (ProofLanguage code : codes)
      keep_issues_of_language(issues, grammar_of(code, text, !check.first_word_exempt), map, code);
  }
  std::stable_sort(issues.begin(), issues.end(), [](const ProofIssue& a, const ProofIssue& b) {
    if (a.start != b.start)
      return a.start < b.start;
    return a.end < b.end;
  });
  return issues;
}

}  // namespace scrivlane_proof
