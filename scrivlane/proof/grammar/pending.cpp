#include "scrivlane/proof/grammar/grammar.h"

// Languages whose grammar rules are not written yet report no grammar findings.
namespace scrivlane_proof {
}  // namespace scrivlane_proof
