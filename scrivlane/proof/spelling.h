#pragma once

// The steps of the paragraph check (check.h): addresses and Vietnamese text left alone, the
// spelling finding of one word, the language map of a paragraph and the findings kept per language.

#include <optional>
#include <string_view>
#include <vector>

#include "scrivlane/proof/check.h"
#include "scrivlane/proof/records.h"

namespace scrivlane_proof {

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

}  // namespace scrivlane_proof
