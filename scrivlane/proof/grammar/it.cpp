#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/unicode.h"

// Italian grammar: the shared rules with Italian values, doubled punctuation, "po'", "qual è",
// "È" and the apostrophe after the indefinite articles.
namespace scrivlane_proof::it {
namespace {

using grammar::CommonValues;
using grammar::Paragraph;
using grammar::WordTable;

constexpr std::u32string_view kItOpening = U"\"'([«—“";
const WordTable kItRepeatable = {"sì",     "no",     "piano", "bene",   "male",  "ecco",   "oh",    "ah",
                                 "eh",     "mh",     "bah",   "ehi",    "urrà",  "evviva", "ciao",  "addio",
                                 "adagio", "forte",  "lento", "chiaro", "pian",  "poco",   "quasi", "presto",
                                 "subito", "zitto",  "via",   "così",   "tanto", "molto",  "pure",  "dai",
                                 "su",     "avanti", "basta", "aiuto"};
const WordTable kItAbbreviations = {
    "ecc",    "es",        "dott",    "prof",    "profssa", "ing",  "avv",  "sig", "sigg",  "sigra", "sigr",
    "geom",   "rag",       "dottssa", "avvoc",   "pag",     "pagg", "tel",  "art", "artt",  "fig",   "figg",
    "vol",    "voll",      "ed",      "sez",     "cap",     "capp", "par",  "n",   "num",   "vs",    "cfr",
    "cfrt",   "op",        "cit",     "ibid",    "sez",     "all",  "tav",  "pag", "ditta", "soc",   "spa",
    "srl",    "on",        "sen",     "spett",   "eg",      "ca",   "v",    "vv",  "sec",   "min",   "max",
    "lun",    "mar",       "mer",     "gio",     "ven",     "sab",  "dom",  "gen", "feb",   "mar",   "apr",
    "mag",    "giu",       "lug",     "ago",     "set",     "ott",  "nov",  "dic", "genn",  "febb",  "sett",
    "dottor", "professor", "cav",     "commend", "mons",    "fr",   "suor", "s",   "ss",    "b",     "beato"};
const CommonValues kIt = {
    .language = ProofLanguage::Italian,
    .repeatable = &kItRepeatable,
    .abbreviations = &kItAbbreviations,
    .repeated_message = "Parola ripetuta: \"",
    .repeated_close = "\"",
    .space_message = "Spazio prima della punteggiatura",
    .guillemet_after_marks = false,
    .double_space_message = "Spazio doppio",
    .capital_message = "Maiuscola a inizio frase",
    .exempt_when_text_ends_with_comma = false,
    .examine_before_first_word = false,
    .opening_marks = kItOpening,
    .skip_control_one = false,
    .punctuation_message = "",
    .comma_quote = "",
};

bool is_apostrophe(char32_t c) {
  return c == '\'' || c == 0x2019;
}

}  // namespace

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call) {
  const bool check_first_word = call.check_first_word;
  const Paragraph p = grammar::paragraph(text);
  std::vector<ProofIssue> out;
  auto add = [&](std::string message, std::string suggestion, std::size_t start, std::size_t end) {
    out.push_back(
        grammar::issue(ProofLanguage::Italian, std::move(message), {std::move(suggestion)}, start, end));
  };
  grammar::repeated_words(p, kIt, out);
  grammar::space_before_punctuation(p, kIt, out);
  grammar::double_spaces(p, kIt.double_space_message, kIt.language, out);
  grammar::sentence_capitals(p, kIt, check_first_word, out);
  for (std::string_view mark : {",,", "..", ";;", "::", "??", "!!"}) {
    for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 2)) {
      if (mark == ".." && at + 2 < text.size() && text[at + 2] == '.')
        continue;
      add("Punteggiatura doppia", std::string(mark.substr(0, 1)), at, at + 2);
    }
  }
  const WordTable articles = {"un", "alcun", "nessun", "ciascun", "qualcun"};
  constexpr std::u32string_view vowels = U"aeiouhàèéìòóù";
  for (std::size_t i = 0; i < p.words.size(); ++i) {
    std::string_view w = p.word(i);
    std::size_t end = p.words[i].end;
    std::size_t after = end;
    char32_t next = end < text.size() ? uni::next(text, after) : 0;
    if ((w == "po" && !(end < text.size() && is_apostrophe(next))) || w == "pò")
      add("Si scrive «po'», con l'apostrofo e senza accento", "po'", p.words[i].start, end);
    else if (w == "Pò")
      add("Si scrive «po'», con l'apostrofo e senza accento", "Po'", p.words[i].start, end);
    std::string lower = uni::to_lower(w);
    if (auto fixed = qual_e_suggestion(lower)) {
      std::size_t cut = w.find_first_of("'\xE2");
      std::string_view rest = w.substr(cut + (w[cut] == '\'' ? 1 : 3));
      add("«Qual è» si scrive senza apostrofo", std::string(w.substr(0, 4)) + " " + std::string(rest),
          p.words[i].start, end);
    }
    if (w == "E" && end < text.size() && is_apostrophe(next)) {
      bool then_white = after >= text.size();
      if (!then_white) {
        std::size_t probe = after;
        then_white = uni::is_white(uni::next(text, probe));
      }
      bool quoted = false;
      if (p.words[i].start > 0) {
        std::size_t back = p.words[i].start;
        char32_t before = uni::prev(text, back);
        quoted = before == '\'' || before == 0x2019 || before == 0x2018;
      }
      if (then_white && !quoted)
        add("«È» si scrive con l'accento, non con l'apostrofo", "È", p.words[i].start, after);
    }
    if (auto split = split_at_apostrophe(w)) {
      auto [a, n] = *split;
      std::vector<char32_t> nc = uni::decode(n);
      bool small = !nc.empty();
      for (char32_t c : nc)
        small = small && uni::is_small_letter(c);
      if (grammar::in_table(articles, uni::to_lower(a)) && small &&
          vowels.find(nc[0]) != std::u32string_view::npos && n.ends_with('o') && n != "eco" && n != "auto" &&
          n != "ecografo" && n != "autoradio")
        add("Davanti a un nome maschile «" + std::string(a) + "» non vuole l'apostrofo",
            std::string(a) + " " + std::string(n), p.words[i].start, end);
    }
    if (i + 1 < p.words.size() && p.gap(i + 1) == " " && grammar::in_table(articles, lower)) {
      std::string_view n = p.word(i + 1);
      std::vector<char32_t> nc = uni::decode(n);
      bool small = !nc.empty();
      for (char32_t c : nc)
        small = small && uni::is_small_letter(c);
      bool exempt =
          n == "omega" || n == "acrobata" || n == "autodidatta" || n == "alfa" || n == "una" || n == "ha";
      for (std::string_view ending : {"ista", "ita", "ota", "cida", "ma", "eta", "nauta", "iatra", "arca"})
        exempt = exempt || n.ends_with(ending);
      if (small && vowels.find(nc[0]) != std::u32string_view::npos && nc.size() >= 2 && n.ends_with('a') &&
          !exempt)
        add("Davanti a un nome femminile si scrive «" + std::string(w) + "'», con l'apostrofo",
            std::string(w) + "'" + std::string(n), p.words[i].start, p.words[i + 1].end);
    }
  }
  grammar::sort_issues(out);
  return out;
}

}  // namespace scrivlane_proof::it
