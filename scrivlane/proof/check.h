#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/proof/records.h"

// The word check, word splitting and the paragraph proofing pass; the pass's steps are in
// spelling.h.
namespace scrivlane_proof {

struct WordRange {
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const WordRange&) const = default;
};

// The one definition of a word for spelling, grammar and the message composer.
std::vector<WordRange> split_words(std::string_view text);
// Removes apostrophes, hyphens and U+2019 from both ends of each range, dropping empty ones.
std::vector<WordRange> trim_word_runs(std::string_view text, std::vector<WordRange> runs);

// Whether the word is spelt right in the language, with the options' exemptions.
bool check_word(std::string_view word, ProofLanguage language, const ProofOptions& options);

// What the paragraph check looks for besides spelling.
struct ParagraphCheck {
  bool grammar = true;             // the grammar module of each language too
  bool first_word_exempt = false;  // the paragraph's first word need not start a sentence
};

// Spelling and grammar findings of one paragraph whose stretches are in the spans' languages,
// sorted by position.
std::vector<ProofIssue> check_paragraph(std::string_view text,
                                        const std::vector<LanguageSpan>& spans,
                                        const ProofOptions& options,
                                        ParagraphCheck check = {});

}  // namespace scrivlane_proof
