#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"

// Croatian grammar: the shared rules with Croatian values.
namespace scrivlane_proof::hr {
namespace {

using grammar::CommonValues;
using grammar::WordTable;

constexpr std::u32string_view kHrOpening = U"\"'([«—‚“";
const WordTable kHrRepeatable = {"da",  "ne",  "no",  "ha",  "aj",   "oh",   "uh",   "hej",   "joj",   "hop",
                                 "kuc", "tik", "tak", "bum", "malo", "brzo", "više", "dobro", "polako"};
const WordTable kHrAbbreviations = {
    "npr",  "itd",  "itp",  "tj",   "tzv", "odn",  "sl",  "str", "br",  "god", "st",   "dr",   "mr",
    "prof", "doc",  "ing",  "dipl", "mag", "univ", "g",   "god", "mj",  "min", "sek",  "čl",   "st",
    "č",    "toč",  "tab",  "sl",   "sv",  "ul",   "trg", "pr",  "izd", "ur",  "svez", "vol",  "vid",
    "usp",  "prim", "engl", "njem", "hrv", "lat",  "tel", "mob", "e",   "p",   "o",    "d",    "m",
    "v",    "z",    "r",    "pon",  "uto", "sri",  "čet", "pet", "sub", "ned", "sij",  "velj", "ožu",
    "tra",  "svi",  "lip",  "srp",  "kol", "ruj",  "lis", "stu", "pro"};
const CommonValues kHr = {
    .language = ProofLanguage::Croatian,
    .repeatable = &kHrRepeatable,
    .abbreviations = &kHrAbbreviations,
    .repeated_message = "Ponovljena riječ: \"",
    .repeated_close = "\"",
    .space_message = "Razmak ispred interpunkcijskog znaka",
    .guillemet_after_marks = false,
    .double_space_message = "Dvostruki razmak",
    .capital_message = "Rečenica treba započeti velikim slovom",
    .exempt_when_text_ends_with_comma = true,
    .examine_before_first_word = true,
    .opening_marks = kHrOpening,
    .skip_control_one = true,
    .punctuation_message = "Ponovljen interpunkcijski znak",
    .comma_quote = "",
};

}  // namespace

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call) {
  return grammar::common_rules(text, kHr, call.check_first_word);
}

}  // namespace scrivlane_proof::hr
