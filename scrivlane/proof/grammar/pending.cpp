#include "scrivlane/proof/grammar/grammar.h"

// Languages whose grammar rules are not written yet report no grammar findings, and Turkish,
// whose dictionaries use numeric flags the Hunspell reader does not take, accepts every word,
// as a language without an installed dictionary does.
namespace scrivlane_proof {
namespace pt { std::vector<ProofIssue> check_grammar(std::string_view, bool) { return {}; } }
namespace tr {
std::vector<ProofIssue> check_grammar(std::string_view, bool) { return {}; }
bool check_word(std::string_view) { return true; }
}  // namespace tr
namespace ru { std::vector<ProofIssue> check_grammar(std::string_view, bool) { return {}; } }
namespace id { std::vector<ProofIssue> check_grammar(std::string_view) { return {}; } }
namespace es { std::vector<ProofIssue> check_grammar(std::string_view, ProofLanguage) { return {}; } }
}  // namespace scrivlane_proof
