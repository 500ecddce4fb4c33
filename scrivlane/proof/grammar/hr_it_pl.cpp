#include <array>

#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/unicode.h"

// Croatian, Italian and Polish grammar: the shared rules with each language's values, and the
// Italian and Polish rules of their own.
namespace scrivlane_proof {
namespace {

using grammar::CommonValues;
using grammar::Paragraph;
using grammar::WordTable;

Paragraph paragraph(std::string_view text) {
  return {text, split_words(text)};
}

constexpr std::u32string_view kHrOpening = U"\"'([«—‚“";
constexpr std::u32string_view kItOpening = U"\"'([«—“";
constexpr std::u32string_view kPlOpening = U"\"'([«‚“„";

const WordTable kHrRepeatable = {"da",  "ne",  "no",  "ha",  "aj",   "oh",   "uh",   "hej",   "joj",   "hop",
                                 "kuc", "tik", "tak", "bum", "malo", "brzo", "više", "dobro", "polako"};
const WordTable kHrAbbreviations = {
    "npr",  "itd",  "itp",  "tj",   "tzv", "odn",  "sl",  "str", "br",  "god", "st",   "dr",   "mr",
    "prof", "doc",  "ing",  "dipl", "mag", "univ", "g",   "god", "mj",  "min", "sek",  "čl",   "st",
    "č",    "toč",  "tab",  "sl",   "sv",  "ul",   "trg", "pr",  "izd", "ur",  "svez", "vol",  "vid",
    "usp",  "prim", "engl", "njem", "hrv", "lat",  "tel", "mob", "e",   "p",   "o",    "d",    "m",
    "v",    "z",    "r",    "pon",  "uto", "sri",  "čet", "pet", "sub", "ned", "sij",  "velj", "ožu",
    "tra",  "svi",  "lip",  "srp",  "kol", "ruj",  "lis", "stu", "pro"};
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

const CommonValues kHr = {ProofLanguage::Croatian,
                          &kHrRepeatable,
                          &kHrAbbreviations,
                          "Ponovljena riječ: \"",
                          "\"",
                          "Razmak ispred interpunkcijskog znaka",
                          false,
                          "Dvostruki razmak",
                          "Rečenica treba započeti velikim slovom",
                          true,
                          true,
                          kHrOpening,
                          true,
                          "Ponovljen interpunkcijski znak",
                          ""};
const CommonValues kIt = {ProofLanguage::Italian,
                          &kItRepeatable,
                          &kItAbbreviations,
                          "Parola ripetuta: \"",
                          "\"",
                          "Spazio prima della punteggiatura",
                          false,
                          "Spazio doppio",
                          "Maiuscola a inizio frase",
                          false,
                          false,
                          kItOpening,
                          false,
                          "",
                          ""};
const CommonValues kPl = {ProofLanguage::Polish,
                          &kPlRepeatable,
                          &kPlAbbreviations,
                          "Powtórzone słowo: „",
                          "”",
                          "Zbędna spacja przed znakiem interpunkcyjnym",
                          true,
                          "Podwójna spacja",
                          "Wielka litera na początku zdania",
                          true,
                          true,
                          kPlOpening,
                          true,
                          "Powtórzony znak interpunkcyjny",
                          "„"};

bool is_apostrophe(char32_t c) {
  return c == '\'' || c == 0x2019;
}

}  // namespace

namespace hr {
std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word) {
  return grammar::common_rules(text, kHr, check_first_word);
}
}  // namespace hr

namespace it {
std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word) {
  Paragraph p = paragraph(text);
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
}  // namespace it

namespace pl {
namespace {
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

std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word) {
  Paragraph p = paragraph(text);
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
}  // namespace pl

namespace pt {
namespace {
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
CommonValues portuguese() {
  CommonValues v = {ProofLanguage::Portuguese,
                    &kPtRepeatable,
                    &kPtAbbreviations,
                    "Palavra repetida: \"",
                    "\"",
                    "Espaço antes da pontuação",
                    false,
                    "Espaço duplo",
                    "Letra maiúscula no início da frase",
                    true,
                    true,
                    U"\"'([—‚“«",
                    false,
                    "Sinal repetido",
                    ""};
  v.control_one_before_mark = false;
  return v;
}
const CommonValues kPt = portuguese();
}  // namespace

std::vector<ProofIssue> check_grammar(std::string_view text, bool check_first_word) {
  return grammar::common_rules(text, kPt, check_first_word);
}
}  // namespace pt

}  // namespace scrivlane_proof
