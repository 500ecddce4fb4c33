#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"

// Czech grammar: a repeated word, a space before a punctuation mark and a double space.
namespace scrivlane_proof::cs {

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall&) {
  const grammar::Paragraph p = grammar::paragraph(text);
  std::vector<ProofIssue> out;
  grammar::repeated_any_word(
      p, ProofLanguage::Czech, "Opakované slovo: „", "“",
      [](std::string_view a, std::string_view) { return std::vector<std::string>{std::string(a)}; }, out);
  grammar::space_before_mark(text, "Mezera před interpunkcí", ProofLanguage::Czech, out);
  grammar::double_spaces(p, "Dvojitá mezera", ProofLanguage::Czech, out);
  grammar::sort_issues(out);
  return out;
}

}  // namespace scrivlane_proof::cs
