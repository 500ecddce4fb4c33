#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/proof/check.h"
#include "scrivlane/proof/records.h"
#include "scrivlane/proof/unicode.h"

// The rule set Croatian, Italian, Polish and Portuguese share (a repeated word, a space before punctuation,
// a double space, a small letter at the start of a sentence, repeated punctuation), built once
// and given each language's values.
namespace scrivlane_proof::grammar {

using WordTable = std::vector<std::string_view>;

struct CommonValues {
  ProofLanguage language;
  const WordTable* repeatable;
  const WordTable* abbreviations;
  std::string_view repeated_message;  // followed by the second word and a closing quote
  std::string_view repeated_close;
  std::string_view space_message;
  bool guillemet_after_marks;  // "»" counts after "!" ":" "?"
  std::string_view double_space_message;
  std::string_view capital_message;
  bool exempt_when_text_ends_with_comma;
  bool examine_before_first_word;
  std::u32string_view opening_marks;
  bool skip_control_one;                 // U+0001 is a closing mark in step 5
  std::string_view punctuation_message;  // empty: no repeated-punctuation rule
  std::string_view comma_quote;          // for a run of commas before a word; empty: ","
  bool control_one_before_mark = true;   // U+0001 is a closing mark before the sentence mark
};

struct Paragraph {
  std::string_view text;
  std::vector<WordRange> words;
  std::string_view word(std::size_t i) const {
    return text.substr(words[i].start, words[i].end - words[i].start);
  }
  std::string_view gap(std::size_t i) const {  // between word i - 1 and word i
    return text.substr(words[i - 1].end, words[i].start - words[i - 1].end);
  }
};

ProofIssue issue(ProofLanguage language,
                 std::string message,
                 std::vector<std::string> suggestions,
                 std::size_t start,
                 std::size_t end);
bool all_letters(std::string_view word);
bool all_white(std::string_view text);
bool in_table(const WordTable& table, std::string_view lower_word);
void sort_issues(std::vector<ProofIssue>& issues);

void repeated_words(const Paragraph& p, const CommonValues& v, std::vector<ProofIssue>& out);
void space_before_punctuation(const Paragraph& p, const CommonValues& v, std::vector<ProofIssue>& out);
void double_spaces(const Paragraph& p,
                   std::string_view message,
                   ProofLanguage language,
                   std::vector<ProofIssue>& out);
void sentence_capitals(const Paragraph& p,
                       const CommonValues& v,
                       bool first_word_starts_sentence,
                       std::vector<ProofIssue>& out);
void repeated_punctuation(const Paragraph& p, const CommonValues& v, std::vector<ProofIssue>& out);
// A word repeated after white space, whatever the word (Czech and Indonesian); their
// suggestions differ.
template <typename Suggest>
void repeated_any_word(const Paragraph& p,
                       ProofLanguage language,
                       std::string_view open,
                       std::string_view close,
                       Suggest suggest,
                       std::vector<ProofIssue>& out) {
  for (std::size_t i = 1; i < p.words.size(); ++i) {
    if (p.words[i].start < p.words[i - 1].end)
      continue;
    std::string_view g = p.gap(i), a = p.word(i - 1), b = p.word(i);
    if (g.empty() || !all_white(g))
      continue;
    bool letters = true;
    std::size_t at = 0;
    while (at < a.size())
      letters = uni::is_alphabetic(uni::next(a, at)) && letters;
    if (!letters || uni::to_lower(a) != uni::to_lower(b))
      continue;
    out.push_back(issue(language, std::string(open) + std::string(b) + std::string(close), suggest(a, b),
                        p.words[i - 1].start, p.words[i].end));
  }
}

// A space before a punctuation mark, as Czech and Indonesian judge it.
void space_before_mark(std::string_view text,
                       std::string_view message,
                       ProofLanguage language,
                       std::vector<ProofIssue>& out);
// The paragraph with its words.
inline Paragraph paragraph(std::string_view text) {
  return {text, split_words(text)};
}

// All five shared rules in their order, sorted (Croatian and Portuguese use nothing else).
std::vector<ProofIssue> common_rules(std::string_view text,
                                     const CommonValues& v,
                                     bool first_word_starts_sentence);

}  // namespace scrivlane_proof::grammar
