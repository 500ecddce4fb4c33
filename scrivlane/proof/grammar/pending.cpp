#include "scrivlane/proof/grammar/grammar.h"

// Languages whose grammar rules are not written yet report no grammar findings.
namespace scrivlane_proof {
namespace pt { std::vector<ProofIssue> check_grammar(std::string_view, bool) { return {}; } }
}  // namespace scrivlane_proof
