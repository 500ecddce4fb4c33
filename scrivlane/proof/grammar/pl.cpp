#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"

// Polish grammar: the shared rules with Polish values, the comma before a subordinate
// conjunction, "we" and "ze" before consonant clusters.
namespace scrivlane_proof::pl {
namespace {

using grammar::CommonValues;
using grammar::Paragraph;
using grammar::WordTable;

constexpr std::u32string_view kPlOpening = U"\"'([«‚“„";

const WordTable kPlRepeatable = {"to",  "no",  "ha",  "he",  "hi",    "oj",     "aj",     "ej",   "pa",
                                 "la",  "tak", "nie", "hej", "ach",   "och",    "ech",    "puk",  "hop",
                                 "bum", "cyk", "tik", "fiu", "dawno", "bardzo", "daleko", "długo"};
const WordTable kPlAbbreviations = {
    "np",   "itd",   "itp",   "tzn",  "tj",   "tzw",   "ok",   "ul",  "al",   "pl",    "os",    "in",
    "wg",   "zob",   "por",   "str",  "ss",   "nr",    "pkt",  "ust", "art",  "par",   "rozdz", "tab",
    "rys",  "il",    "przyp", "red",  "wyd",  "oprac", "tłum", "cyt", "jw",   "ds",    "im",    "ks",
    "św",   "bł",    "prof",  "dr",   "doc",  "hab",   "inż",  "mgr", "lek",  "płk",   "gen",   "mjr",
    "kpt",  "ppłk",  "sierż", "szer", "kmdr", "adm",   "abp",  "bp",  "br",   "ub",    "bm",    "pn",
    "płd",  "płn",   "wsch",  "zach", "gł",   "godz",  "min",  "sek", "tys",  "mln",   "mld",   "zł",
    "gr",   "kg",    "dag",   "mies", "tyg",  "pon",   "wt",   "śr",  "czw",  "pt",    "sob",   "niedz",
    "sty",  "lut",   "mar",   "kwi",  "cze",  "lip",   "sie",  "wrz", "paź",  "lis",   "gru",   "ang",
    "niem", "franc", "łac",   "ros",  "wł",   "hiszp", "pol",  "lit", "dosł", "przen", "pot",   "zdrob",
    "fot",  "ryc",   "tel",   "kom",  "ew",   "ob",    "obyw", "pp",  "zm",   "ur",    "ca",    "vs",
    "etc",  "cdn",   "dot",   "wz",   "zw",   "zał",   "cz",   "rr",  "ww",   "jęz",   "jun",   "sen",
    "mec",  "red",   "dyr",   "kier", "proc", "poj",   "lp",   "lm",  "zaw",  "woj",   "pow",   "gm",
    "wsp",  "nast",  "poprz", "ang",  "fr"};
const WordTable kPlCommaTriggers = {"że",     "aby",      "lecz",    "gdyż",    "żeby",    "gdyby",  "jeśli",
                                    "który",  "która",    "które",   "jeżeli",  "której",  "którą",  "którym",
                                    "którzy", "ponieważ", "którego", "któremu", "których", "którymi"};
const WordTable kPlNoCommaAfter = {"i",
                                   "a",
                                   "oraz",
                                   "lub",
                                   "albo",
                                   "ani",
                                   "czy",
                                   "bądź",
                                   "ale",
                                   "lecz",
                                   "bo",
                                   "że",
                                   "aby",
                                   "żeby",
                                   "by",
                                   "niż",
                                   "jak",
                                   "jako",
                                   "niby",
                                   "tylko",
                                   "nawet",
                                   "właśnie",
                                   "zwłaszcza",
                                   "szczególnie",
                                   "głównie",
                                   "częściowo",
                                   "jedynie",
                                   "wyłącznie",
                                   "chyba",
                                   "mianowicie",
                                   "przynajmniej",
                                   "również",
                                   "także",
                                   "też",
                                   "dopiero",
                                   "jeszcze",
                                   "już",
                                   "zaś",
                                   "więc",
                                   "zatem",
                                   "toteż",
                                   "przecież",
                                   "chociaż",
                                   "choć",
                                   "choćby",
                                   "gdy",
                                   "kiedy",
                                   "jeśli",
                                   "jeżeli",
                                   "gdyby",
                                   "skoro",
                                   "zanim",
                                   "dopóki",
                                   "póki",
                                   "aż",
                                   "co",
                                   "tak",
                                   "mimo",
                                   "pomimo",
                                   "wtedy",
                                   "teraz",
                                   "dziś",
                                   "dzisiaj",
                                   "podczas",
                                   "tym",
                                   "bardziej",
                                   "warunkiem",
                                   "wypadek",
                                   "zamiast",
                                   "byle",
                                   "lada",
                                   "wiadomo",
                                   "obojętnie",
                                   "jedno",
                                   "wszystkim",
                                   "może",
                                   "pewnie",
                                   "prawdopodobnie",
                                   "zapewne",
                                   "dlatego",
                                   "tyle",
                                   "dość",
                                   "ponieważ",
                                   "gdyż",
                                   "lecz",
                                   "albowiem",
                                   "oto",
                                   "no"};
const WordTable kPlPrepositions = {
    "w",           "we",     "z",        "ze",       "na",       "do",        "od",        "ode",
    "o",           "u",      "po",       "za",       "przed",    "przede",    "przez",     "przeze",
    "przy",        "nad",    "nade",     "pod",      "pode",     "dla",       "bez",       "beze",
    "ku",          "między", "pomiędzy", "wśród",    "spośród",  "spod",      "spoza",     "sprzed",
    "znad",        "zza",    "poza",     "ponad",    "poprzez",  "dzięki",    "według",    "wobec",
    "oprócz",      "prócz",  "obok",     "koło",     "około",    "wokół",     "dookoła",   "naprzeciw",
    "naprzeciwko", "wzdłuż", "wewnątrz", "zewnątrz", "względem", "przeciw",   "przeciwko", "wbrew",
    "wskutek",     "śród",   "wedle",    "pośród",   "ponad",    "niedaleko", "blisko"};

const CommonValues kPl = {
    .language = ProofLanguage::Polish,
    .repeatable = &kPlRepeatable,
    .abbreviations = &kPlAbbreviations,
    .repeated_message = "Powtórzone słowo: „",
    .repeated_close = "”",
    .space_message = "Zbędna spacja przed znakiem interpunkcyjnym",
    .guillemet_after_marks = true,
    .double_space_message = "Podwójna spacja",
    .capital_message = "Wielka litera na początku zdania",
    .exempt_when_text_ends_with_comma = true,
    .examine_before_first_word = true,
    .opening_marks = kPlOpening,
    .skip_control_one = true,
    .punctuation_message = "Powtórzony znak interpunkcyjny",
    .comma_quote = "„",
};

bool is_consonant(char32_t c) {
  if (!uni::is_letter(c))
    return false;
  if (c >= 'A' && c <= 'Z')
    c += 32;
  else if (c >= 0xC0)
    c = uni::lower_full(c)[0];
  return std::u32string_view(U"aeiouyáéíóöúüąę").find(c) == std::u32string_view::npos;
}
}  // namespace

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call) {
  const bool check_first_word = call.check_first_word;
  const Paragraph p = grammar::paragraph(text);
  std::vector<ProofIssue> out;
  grammar::repeated_words(p, kPl, out);
  grammar::space_before_punctuation(p, kPl, out);
  grammar::double_spaces(p, kPl.double_space_message, kPl.language, out);
  grammar::sentence_capitals(p, kPl, check_first_word, out);
  for (std::size_t i = 1; i < p.words.size(); ++i) {
    std::string_view w = p.word(i), prev = p.word(i - 1), g = p.gap(i);
    if (!grammar::in_table(kPlCommaTriggers, w) || g.empty())
      continue;
    bool spaces = true;
    std::size_t at = 0;
    while (at < g.size()) {
      char32_t c = uni::next(g, at);
      spaces = spaces && (c == ' ' || c == 0xA0);
    }
    if (!spaces || !grammar::all_letters(prev))
      continue;
    std::string lp = uni::to_lower(prev);
    if (grammar::in_table(kPlNoCommaAfter, lp))
      continue;
    if (w.starts_with("któr") && (grammar::in_table(kPlPrepositions, lp) || lp == "to"))
      continue;
    out.push_back(grammar::issue(ProofLanguage::Polish, "Brak przecinka przed „" + std::string(w) + "”",
                                 {", " + std::string(w)}, p.words[i - 1].end, p.words[i].end));
  }
  for (std::size_t i = 0; i + 1 < p.words.size(); ++i) {
    std::string_view w = p.word(i), g = p.gap(i + 1);
    if ((w != "w" && w != "W" && w != "z" && w != "Z") || (g != " " && g != "\xC2\xA0"))
      continue;
    std::vector<char32_t> l = uni::decode(uni::to_lower(p.word(i + 1)));
    bool w_kind = w == "w" || w == "W";
    std::string replacement;
    if (w_kind) {
      if ((l.size() >= 2 && l[0] == 'w' && is_consonant(l[1])) ||
          l == std::vector<char32_t>{U'm', U'n', U'i', U'e'})
        replacement = "we";
    } else {
      bool s_rule =
          !l.empty() && l[0] == 's' && l.size() >= 2 &&
          ((l[1] == 'z' && l.size() >= 3 && is_consonant(l[2])) || (l[1] != 'z' && is_consonant(l[1])));
      bool other = !l.empty() && std::u32string_view(U"zśźż").find(l[0]) != std::u32string_view::npos &&
                   l.size() >= 2 && is_consonant(l[1]);
      if (s_rule || other || l == std::vector<char32_t>{U'm', U'n', U'ą'})
        replacement = "ze";
    }
    if (replacement.empty())
      continue;
    bool capital = w == "W" || w == "Z";
    out.push_back(grammar::issue(ProofLanguage::Polish, "Przed tym słowem piszemy „" + replacement + "”",
                                 {capital ? capitalize_first(replacement) : replacement}, p.words[i].start,
                                 p.words[i].end));
  }
  grammar::repeated_punctuation(p, kPl, out);
  grammar::sort_issues(out);
  return out;
}

}  // namespace scrivlane_proof::pl
