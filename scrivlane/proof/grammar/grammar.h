#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/proof/records.h"

// The per-language grammar and style modules. Each is a pure function of one paragraph and
// returns findings of kind Grammar in its own language, sorted by position.
namespace scrivlane_proof {
namespace pl {
std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word);
}
namespace pt {
std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word);
}
namespace it {
std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word);
}
namespace hr {
std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word);
}
namespace tr {
std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word);
// Turkish capitalisation of the first letter: i to İ, ı to I.
std::string capitalize_first(std::string_view word);
}  // namespace tr
namespace ru {
std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word);
}
namespace cs {
std::vector<ProofIssue> check_grammar(std::string_view text);
}
namespace id {
std::vector<ProofIssue> check_grammar(std::string_view text);
}
namespace es {
std::vector<ProofIssue> check_grammar(std::string_view text, ProofLanguage code);
}
}  // namespace scrivlane_proof
