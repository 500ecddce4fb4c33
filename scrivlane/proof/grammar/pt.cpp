#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"

// Portuguese grammar: the shared rules with Portuguese values.
namespace scrivlane_proof::pt {
namespace {

using grammar::WordTable;

const WordTable kPtRepeatable = {"sim",  "não",  "ora", "olha",  "já",  "bem",   "muito",
                                 "vai",  "lá",   "cá",  "aí",    "ha",  "he",    "hi",
                                 "oh",   "ah",   "ai",  "ui",    "uf",  "uxa",   "oba",
                                 "viva", "psiu", "olá", "tchau", "xau", "adeus", "devagar"};
const WordTable kPtAbbreviations = {
    "etc", "ex",   "pág",  "págs", "séc",   "sécs", "fl",  "av",  "vol", "p",    "pp",  "ed",  "tel", "min",
    "max", "art",  "par",  "prof", "profa", "dr",   "dra", "sr",  "sra", "srta", "eng", "arq", "op",  "cit",
    "cf",  "ibid", "id",   "vide", "seg",   "ter",  "qua", "qui", "sex", "sáb",  "dom", "jan", "fev", "mar",
    "abr", "mai",  "jun",  "jul",  "ago",   "set",  "out", "nov", "dez", "s.a",  "d.c", "a.c", "pg",  "ref",
    "cod", "dept", "univ", "inst", "lat",   "ing",  "esp", "fr",  "it",  "al",   "obs", "att"};
const grammar::CommonValues kPt = {
    .language = ProofLanguage::Portuguese,
    .repeatable = &kPtRepeatable,
    .abbreviations = &kPtAbbreviations,
    .repeated_message = "Palavra repetida: \"",
    .repeated_close = "\"",
    .space_message = "Espaço antes da pontuação",
    .guillemet_after_marks = false,
    .double_space_message = "Espaço duplo",
    .capital_message = "Letra maiúscula no início da frase",
    .exempt_when_text_ends_with_comma = true,
    .examine_before_first_word = true,
    .opening_marks = U"\"'([—‚“«",
    .skip_control_one = false,
    .punctuation_message = "Sinal repetido",
    .comma_quote = "",
    .control_one_before_mark = false,
};
}  // namespace

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call) {
  return grammar::common_rules(text, kPt, call.check_first_word);
}

}  // namespace scrivlane_proof::pt
