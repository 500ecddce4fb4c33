#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"

// Indonesian grammar: a repeated word (suggesting the reduplicated form), a space before a
// punctuation mark and a double space.
namespace scrivlane_proof::id {

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall&) {
  const grammar::Paragraph p = grammar::paragraph(text);
  std::vector<ProofIssue> out;
  grammar::repeated_any_word(
      p, ProofLanguage::Indonesian, "Kata berulang: “", "”",
      [](std::string_view a, std::string_view b) {
        return std::vector<std::string>{std::string(a) + "-" + std::string(b), std::string(a)};
      },
      out);
  grammar::space_before_mark(text, "Spasi sebelum tanda baca", ProofLanguage::Indonesian, out);
  grammar::double_spaces(p, "Spasi ganda", ProofLanguage::Indonesian, out);
  grammar::sort_issues(out);
  return out;
}

}  // namespace scrivlane_proof::id
