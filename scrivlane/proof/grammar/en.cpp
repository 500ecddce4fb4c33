#include <algorithm>
#include <array>

#include "scrivlane/proof/check.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof::en {
namespace {

constexpr std::array<std::string_view, 4> kRepetitionExceptions = {"so", "that", "had", "bye"};
constexpr std::array<std::string_view, 10> kVowelLetterWords = {"uni",  "use",  "usu", "eu",  "one",
                                                                "once", "ubiq", "uti", "ure", "uro"};

ProofIssue grammar_issue(std::string message, std::string suggestion, std::size_t start, std::size_t end) {
  ProofIssue issue;
  issue.message = std::move(message);
  issue.suggestions.push_back(std::move(suggestion));
  issue.start = start;
  issue.end = end;
  issue.kind = IssueKind::Grammar;
  issue.language = ProofLanguage::EnglishUs;
  return issue;
}

bool all_white(std::string_view s) {
  std::size_t at = 0;
  while (at < s.size())
    if (!uni::is_white(uni::next(s, at)))
      return false;
  return true;
}

bool all_letters(std::string_view s) {
  std::size_t at = 0;
  while (at < s.size())
    if (!uni::is_alphabetic(uni::next(s, at)))
      return false;
  return true;
}

bool all_capitals(std::string_view s) {
  std::size_t at = 0;
  while (at < s.size())
    if (!uni::is_upper(uni::next(s, at)))
      return false;
  return true;
}

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x + 32);
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y + 32);
    if (x != y)
      return false;
  }
  return true;
}

bool is_closer(char32_t c) {
  return c == '"' || c == '\'' || c == ')' || c == 0x201D;
}
bool is_end_run(char32_t c) {
  return c == '!' || c == '"' || c == ')' || c == '.' || c == '?' || c == 0x201D;
}

bool starts_sentence_after(std::string_view text, std::size_t e) {
  std::size_t at = e;
  while (at < text.size()) {
    std::size_t here = at;
    if (!is_closer(uni::next(text, at))) {
      at = here;
      break;
    }
  }
  if (at >= text.size())
    return false;
  std::size_t probe = at;
  char32_t c = uni::next(text, probe);
  if (c != '.' && c != '!' && c != '?')
    return false;
  if (text.compare(at, 2, "..") == 0)
    return false;
  while (at < text.size()) {
    std::size_t here = at;
    if (!is_end_run(uni::next(text, at))) {
      at = here;
      break;
    }
  }
  if (at >= text.size())
    return false;
  return text[at] == ' ';
}

}  // namespace

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call) {
  const bool check_first_word = call.check_first_word;
  std::vector<ProofIssue> issues;
  auto words = split_words(text);
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    std::string_view a = text.substr(words[i].start, words[i].end - words[i].start);
    std::string_view b = text.substr(words[i + 1].start, words[i + 1].end - words[i + 1].start);
    std::string_view gap = text.substr(words[i].end, words[i + 1].start - words[i].end);
    if (all_white(gap) && same_ignoring_ascii_case(a, b) && all_letters(a)) {
      std::string lower = uni::to_lower(a);
      if (std::find(kRepetitionExceptions.begin(), kRepetitionExceptions.end(), lower) ==
          kRepetitionExceptions.end())
        issues.push_back(grammar_issue("Repeated word: \"" + std::string(b) + "\"", std::string(a),
                                       words[i].start, words[i + 1].end));
    }
    if (gap != " " || b.empty())
      continue;
    std::size_t at = 0;
    char32_t c = uni::next(b, at);
    bool ascii_letter = c < 0x80 && (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    char lc = ascii_letter ? static_cast<char>(c | 0x20) : '\0';
    if (a == "an" || a == "An") {
      if (ascii_letter && std::string_view("aeiouh").find(lc) != std::string_view::npos)
        continue;
      if (!uni::is_alphabetic(c))
        continue;
      if (all_capitals(b))
        continue;
      issues.push_back(grammar_issue("Use \"a\" before a consonant sound", a == "An" ? "A" : "a",
                                     words[i].start, words[i].end));
    } else if (a == "a" || a == "A") {
      if (!ascii_letter || std::string_view("aeiou").find(lc) == std::string_view::npos)
        continue;
      std::string lower = uni::to_lower(b);
      bool exception = false;
      for (auto prefix : kVowelLetterWords)
        exception = exception || lower.starts_with(prefix);
      if (exception)
        continue;
      issues.push_back(grammar_issue("Use \"an\" before a vowel sound", a == "A" ? "An" : "an",
                                     words[i].start, words[i].end));
    }
  }
  for (std::string_view mark : {",", ".", ";"}) {
    std::string needle = " " + std::string(mark);
    std::size_t p = text.find(needle);
    while (p != std::string_view::npos) {
      bool ellipsis = p + 2 < text.size() && (text[p + 2] == ',' || text[p + 2] == '.');
      if (!ellipsis)
        issues.push_back(
            grammar_issue("Remove the space before the punctuation", std::string(mark), p, p + 2));
      p = text.find(needle, p + 2);
    }
  }
  for (std::size_t p = text.find("  "); p != std::string_view::npos; p = text.find("  ", p + 2)) {
    if (p > 0 && text[p - 1] == ' ')
      continue;
    issues.push_back(grammar_issue("Extra space", " ", p, p + 2));
  }
  bool sentence_start = check_first_word;
  for (const auto& w : words) {
    std::string_view word = text.substr(w.start, w.end - w.start);
    if (sentence_start && !word.empty()) {
      std::size_t at = 0;
      char32_t first = uni::next(word, at);
      if (uni::is_lower(first) && all_letters(word))
        issues.push_back(
            grammar_issue("Capitalize the first word of a sentence", capitalize_first(word), w.start, w.end));
    }
    sentence_start = w.end < text.size() && starts_sentence_after(text, w.end);
  }
  std::stable_sort(issues.begin(), issues.end(),
                   [](const ProofIssue& a, const ProofIssue& b) { return a.start < b.start; });
  return issues;
}

}  // namespace scrivlane_proof::en
