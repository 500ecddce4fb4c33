#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/proof/records.h"

// The per-language grammar and style modules, one file each. Each is a pure function of one
// paragraph and returns findings of kind Grammar in its own language, sorted by position.
namespace scrivlane_proof {

// What a grammar module is asked along with the paragraph.
struct GrammarCall {
  ProofLanguage language = ProofLanguage::EnglishUs;  // the variant asked for (Spanish has four)
  bool check_first_word = true;                       // the first word starts a sentence
};

// Every module's one entry.
using GrammarCheck = std::vector<ProofIssue> (*)(std::string_view text, const GrammarCall& call);

namespace en {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
}
namespace pl {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
}
namespace pt {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
}
namespace it {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
}
namespace hr {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
}
namespace tr {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
// Turkish capitalisation of the first letter: i to İ, ı to I.
std::string capitalize_first(std::string_view word);
}  // namespace tr
namespace ru {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
}
namespace cs {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
}
namespace id {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
}
namespace es {
std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call);
}

// The module for a language, or nothing for a language without one.
GrammarCheck grammar_for(ProofLanguage language);

}  // namespace scrivlane_proof
