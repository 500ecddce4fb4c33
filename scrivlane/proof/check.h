#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/proof/records.h"

// The word check and the paragraph proofing pass.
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

struct AddressToken {
  std::size_t start = 0;
  std::size_t end = 0;
  bool is_address = false;
};
AddressToken address_token_at(std::string_view text, std::size_t start, std::size_t end);
bool looks_vietnamese_word(std::string_view word);
bool looks_vietnamese_text(std::string_view text);

std::string_view spelling_message(ProofLanguage language);
std::optional<ProofIssue> spelling_issue_at(std::string_view text,
                                            std::size_t start,
                                            std::size_t end,
                                            ProofLanguage language,
                                            const ProofOptions& options,
                                            bool in_address);

bool check_word(std::string_view word, ProofLanguage language, const ProofOptions& options);
bool skips_word(std::string_view word, bool ignore_uppercase, bool ignore_numbers);
namespace en {
bool accepts_word(std::string_view word, const ProofOptions& options);
}

// The language of each stretch of a paragraph: spans non-empty, not overlapping, sorted by start.
struct LanguageMap {
  struct Span {
    std::size_t start, end;
    ProofLanguage language;
  };
  std::vector<Span> spans;
  ProofLanguage fallback = ProofLanguage::EnglishUs;

  // Keeps the non-empty spans, sorts them stably by start and merges touching spans of one language.
  static LanguageMap from_spans(const std::vector<LanguageSpan>& spans, ProofLanguage fallback);
  ProofLanguage language_at(std::size_t offset) const;
};

std::vector<const LanguageSpan*> nonempty_spans(const std::vector<LanguageSpan>& spans);
// The spelling findings of the words, in their order; `chunk` caches the address token.
std::vector<ProofIssue> spelling_issues(std::vector<WordRange> words,
                                        std::string_view text,
                                        ProofLanguage language,
                                        const ProofOptions& options,
                                        AddressToken& chunk);
std::vector<ProofIssue> spelling_issues_by_language(std::vector<WordRange> words,
                                                    std::string_view text,
                                                    const LanguageMap& map,
                                                    const ProofOptions& options,
                                                    AddressToken& chunk);
void keep_issues_of_language(std::vector<ProofIssue>& into,
                             std::vector<ProofIssue> issues,
                             const LanguageMap& map,
                             ProofLanguage language);
std::vector<ProofIssue> stamp_issue_language(std::vector<ProofIssue> issues, ProofLanguage language);

std::vector<ProofIssue> check_paragraph(std::string_view text,
                                        const std::vector<LanguageSpan>& spans,
                                        const ProofOptions& options,
                                        bool check_grammar,
                                        bool first_word_exempt);

// Grammar modules: each takes the whole paragraph and returns its findings sorted by start.
namespace en {
std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word);
}

}  // namespace scrivlane_proof
