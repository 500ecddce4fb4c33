#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof::ru {
namespace {

using grammar::WordTable;

const WordTable kRepeatable = {
    "да",    "нет",   "так",    "ну",    "ха",  "хи",   "хе",   "ой",     "ай",     "эй",     "ах",
    "ох",    "эх",    "ага",    "угу",   "тук", "кап",  "бах",  "бум",    "тик",    "ля",     "очень",
    "много", "давно", "далеко", "долго", "еле", "чуть", "тихо", "быстро", "скорей", "скорее", "иди",
    "давай", "пока",  "ладно",  "вот",   "ещё", "еще",  "всё",  "все",    "кто",    "что",    "то"};
const WordTable kAbbreviations = {
    "т",     "е",    "д",     "п",   "др",   "пр",   "см",   "ср",   "напр", "г",     "гг",
    "в",     "вв",   "руб",   "коп", "тыс",  "млн",  "млрд", "трлн", "ул",   "пр-т",  "пер",
    "наб",   "пл",   "ш",     "кв",  "корп", "стр",  "оф",   "эт",   "под",  "обл",   "р-н",
    "пос",   "дер",  "им",    "св",  "проф", "доц",  "акад", "канд", "наук", "зав",   "зам",
    "ред",   "изд",  "сост",  "рис", "табл", "гл",   "разд", "ст",   "ч",    "пп",    "абз",
    "прим",  "прил", "илл",   "с",   "сс",   "тт",   "вып",  "кн",   "экз",  "шт",    "кг",
    "мин",   "сек",  "час",   "мес", "нед",  "янв",  "фев",  "февр", "мар",  "апр",   "авг",
    "сент",  "окт",  "нояб",  "дек", "пн",   "вт",   "чт",   "пт",   "сб",   "вс",    "англ",
    "нем",   "фр",   "франц", "лат", "рус",  "греч", "итал", "исп",  "букв", "перен", "разг",
    "устар", "ок",   "прибл", "мл",  "тел",  "моб",  "факс", "эл",   "почт", "вкл",   "искл",
    "мм",    "дм",   "км",    "м",   "л",    "ц",    "долл", "евро", "проч", "etc",   "vs"};
const WordTable kNoCommaAfter = {
    "и",        "а",         "но",      "да",      "или",    "либо",    "ни",       "не",      "же",
    "ли",       "бы",        "б",       "то",      "только", "лишь",    "именно",   "даже",    "особенно",
    "потому",   "оттого",    "поэтому", "так",     "затем",  "тем",     "того",     "ввиду",   "вследствие",
    "несмотря", "благодаря", "прежде",  "раньше",  "мере",   "пор",     "чем",      "будто",   "словно",
    "точно",    "как",       "если",    "хотя",    "хоть",   "чтобы",   "что",      "кто",     "где",
    "когда",    "почему",    "зачем",   "куда",    "откуда", "сколько", "разве",    "неужели", "вот",
    "вон",      "ну",        "уже",     "это",     "просто", "чуть",    "мол",      "ведь",    "вроде",
    "тоже",     "также",     "ещё",     "еще",     "всё",    "все",     "почти",    "вовсе",   "ой",
    "ах",       "эх",        "ох",      "ага",     "нет",    "конечно", "наверное", "может",   "пусть",
    "лучше",    "условии",   "случае",  "ради",    "раз",    "покуда",  "пока",     "после",   "перед",
    "едва",     "дабы",      "кабы",    "коли",    "ежели",  "абы",     "вдруг",    "иначе",   "причём",
    "причем",   "притом",    "зато",    "однако",  "тогда",  "сейчас",  "теперь",   "сначала", "сперва",
    "иногда",   "часто",     "всегда",  "никогда", "т",      "др"};
const WordTable kPrepositions = {
    "в",          "во",          "на",       "с",       "со",           "к",          "ко",     "о",
    "об",         "обо",         "от",       "ото",     "до",           "из",         "изо",    "за",
    "по",         "под",         "подо",     "над",     "надо",         "при",        "про",    "без",
    "безо",       "для",         "у",        "через",   "чрез",         "между",      "меж",    "среди",
    "из-за",      "из-под",      "около",    "возле",   "вокруг",       "мимо",       "против", "вместо",
    "кроме",      "сквозь",      "вдоль",    "внутри",  "вне",          "после",      "перед",  "пред",
    "ради",       "благодаря",   "согласно", "вопреки", "навстречу",    "насчёт",     "насчет", "ввиду",
    "вследствие", "посредством", "путём",    "путем",   "относительно", "касательно", "вслед",  "подле",
    "близ",       "внутрь",      "поверх"};
const WordTable kAlwaysTriggers = {"что",     "если",     "чтобы",    "поскольку", "который", "которая",
                                   "которое", "которые",  "которой",  "которым",   "котором", "которую",
                                   "которых", "которого", "которому", "которыми"};

const grammar::CommonValues kRu = {ProofLanguage::Russian,
                                   &kRepeatable,
                                   &kAbbreviations,
                                   "Повтор слова: «",
                                   "»",
                                   "Лишний пробел перед знаком препинания",
                                   true,
                                   "Двойной пробел",
                                   "Предложение начинается со строчной буквы",
                                   true,
                                   true,
                                   U"\"'([«‚“„",
                                   true,
                                   "Повтор знака препинания",
                                   "«"};

bool spaces_only(std::string_view g) {
  if (g.empty())
    return false;
  std::size_t at = 0;
  while (at < g.size()) {
    char32_t c = uni::next(g, at);
    if (c != ' ' && c != 0xA0)
      return false;
  }
  return true;
}

}  // namespace

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call) {
  const bool check_first_word = call.check_first_word;
  grammar::Paragraph p{text, split_words(text)};
  std::vector<ProofIssue> out;
  grammar::repeated_words(p, kRu, out);
  grammar::space_before_punctuation(p, kRu, out);
  grammar::double_spaces(p, kRu.double_space_message, kRu.language, out);
  grammar::sentence_capitals(p, kRu, check_first_word, out);
  for (std::size_t i = 1; i < p.words.size(); ++i) {
    std::string_view w = p.word(i), prev = p.word(i - 1);
    if (!spaces_only(p.gap(i)) || !grammar::all_letters(prev))
      continue;
    std::string lw = uni::to_lower(w);
    bool trigger = grammar::in_table(kAlwaysTriggers, lw);
    bool has_next = i + 1 < p.words.size();
    std::string next = has_next ? uni::to_lower(p.word(i + 1)) : std::string();
    if (lw == "хотя")
      trigger = next != "бы";
    if (lw == "потому" || lw == "оттого")
      trigger = has_next && spaces_only(p.gap(i + 1)) && next == "что";
    if (!trigger)
      continue;
    std::string lp = uni::to_lower(prev);
    if (grammar::in_table(kNoCommaAfter, lp) || grammar::in_table(kPrepositions, lp))
      continue;
    out.push_back(grammar::issue(ProofLanguage::Russian,
                                 "Возможно, пропущена запятая перед «" + std::string(w) + "»",
                                 {", " + std::string(w)}, p.words[i - 1].end, p.words[i].end));
  }
  grammar::repeated_punctuation(p, kRu, out);
  grammar::sort_issues(out);
  return out;
}

}  // namespace scrivlane_proof::ru
