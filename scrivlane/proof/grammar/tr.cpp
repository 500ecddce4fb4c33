#include "scrivlane/proof/grammar/common.h"
#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof::tr {
namespace {

using grammar::WordTable;

const WordTable kRepeatable = {
    "yavaş",  "hızlı",  "koşa",  "güle",  "adım",  "kara",   "tıkır",    "şakır", "akın",  "ağır",
    "açık",   "ayrı",   "bire",  "bir",   "boş",   "bölük",  "buram",    "cana",  "can",   "cılk",
    "çifter", "çit",    "dalga", "damla", "deste", "didik",  "dizi",     "dolu",  "döne",  "eğri",
    "enine",  "epey",   "fıkır", "fırıl", "gece",  "gıcır",  "gide",     "günü",  "güzel", "halk",
    "harıl",  "hık",    "hım",   "horul", "ılık",  "ışıl",   "için",     "içten", "iğne",  "iri",
    "iyiden", "iyi",    "kaba",  "kaç",   "kat",   "kaynar", "kelli",    "kese",  "kıtır", "kıvrım",
    "koca",   "kol",    "kucak", "kütür", "mırıl", "öbek",   "parça",    "patır", "pıtır", "sabah",
    "salına", "salkım", "sap",   "sara",  "sarı",  "serin",  "sıra",     "sırım", "sıkı",  "sırılsıklam",
    "tane",   "teker",  "tek",   "tıpış", "top",   "tutam",  "uzun",     "üçer",  "üst",   "yalan",
    "yana",   "yan",    "yarım", "yer",   "yudum", "yığın",  "yürekten", "yüz",   "zaman", "zor"};
const WordTable kAbbreviations = {"vb",  "vs",  "vd",   "bkz",  "bknz", "ör",  "örnek", "mad", "md",  "s",
                                  "sf",  "sn",  "dk",   "sa",   "yy",   "m",   "km",    "cm",  "mm",  "gr",
                                  "kg",  "mg",  "dr",   "prof", "doç",  "yrd", "av",    "ist", "ank", "izm",
                                  "cad", "sok", "mah",  "apt",  "no",   "tel", "faks",  "tl",  "kr",  "krş",
                                  "ltd", "şti", "tbmm", "meb",  "möt",  "mö",  "ms"};
const WordTable kNoCommaBefore = {"ve", "de", "da", "veya", "yahut", "veyahut", "velev"};
const WordTable kNoCommaAfter = {"ve", "de", "da",  "veya",  "yahut", "veyahut",
                                 "ne", "ya", "hem", "gerek", "ister"};

ProofIssue finding(std::string message,
                   std::vector<std::string> suggestions,
                   std::size_t start,
                   std::size_t end) {
  return grammar::issue(ProofLanguage::Turkish, std::move(message), std::move(suggestions), start, end);
}

}  // namespace

std::string capitalize_first(std::string_view word) {
  if (word.empty())
    return {};
  std::size_t at = 0;
  char32_t c = uni::next(word, at);
  std::string out;
  if (c == 'i')
    out = "\xC4\xB0";
  else if (c == 0x131)
    out = "I";
  else if (c >= 'a' && c <= 'z')
    out.push_back(static_cast<char>(c - 32));
  else if (c >= 0xB5)
    uni::append(out, uni::upper_full(c)[0]);
  else
    uni::append(out, c);
  out.append(word.substr(at));
  return out;
}

std::vector<ProofIssue> check_grammar(std::string_view text, const GrammarCall& call) {
  const bool check_first_word = call.check_first_word;
  grammar::Paragraph p{text, split_words(text)};
  std::vector<ProofIssue> out;
  for (std::size_t i = 1; i < p.words.size(); ++i) {
    std::string_view g = p.gap(i);
    if (g.find_first_not_of(" \t") != std::string_view::npos)
      continue;
    std::string la = uni::to_lower(p.word(i - 1));
    if (la != uni::to_lower(p.word(i)) || grammar::in_table(kRepeatable, la))
      continue;
    out.push_back(finding("Yinelenen sözcük", {}, p.words[i].start, p.words[i].end));
  }
  for (std::size_t at = 0; at < text.size(); ++at) {
    char c = text[at];
    if (std::string_view("!,.:;?").find(c) != std::string_view::npos && at > 0 && text[at - 1] == ' ' &&
        !(c == '.' && at + 1 < text.size() && text[at + 1] == '.'))
      out.push_back(
          finding("Noktalama işaretinden önce boşluk bırakılmaz", {std::string(1, c)}, at - 1, at + 1));
    if (c == ' ' && at + 1 < text.size() && text[at + 1] == ' ' && (at == 0 || text[at - 1] != ' ')) {
      std::size_t end = at;
      while (end < text.size() && text[end] == ' ')
        ++end;
      out.push_back(finding("Fazladan boşluk", {" "}, at, end));
    }
  }
  for (std::size_t i = 0; i < p.words.size(); ++i) {
    std::string lw = uni::to_lower(p.word(i));
    if (i > 0 && grammar::in_table(kNoCommaBefore, lw)) {
      std::size_t comma = p.gap(i).find(',');
      if (comma != std::string_view::npos) {
        std::size_t at = p.words[i - 1].end + comma;
        out.push_back(finding("'" + lw + "' bağlacından önce virgül konulmaz", {""}, at, at + 1));
      }
    }
    if (i + 1 < p.words.size() && grammar::in_table(kNoCommaAfter, lw)) {
      std::size_t comma = p.gap(i + 1).find(',');
      if (comma != std::string_view::npos) {
        std::size_t at = p.words[i].end + comma;
        out.push_back(finding("'" + lw + "' bağlacından sonra virgül konulmaz", {""}, at, at + 1));
      }
    }
  }
  for (std::size_t i = 0; i < p.words.size(); ++i) {
    std::string_view w = p.word(i);
    if (w.empty())
      continue;
    std::size_t at = 0;
    if (!uni::is_lower(uni::next(w, at)))
      continue;
    if (i == 0) {
      if (!check_first_word)
        continue;
    } else {
      std::string_view g = uni::trim_white(p.gap(i));
      if (g.empty() || g.find("...") != std::string_view::npos)
        continue;
      char last = g.back();
      if (last != '!' && last != '.' && last != '?')
        continue;
      if (grammar::in_table(kAbbreviations, uni::to_lower(p.word(i - 1))))
        continue;
    }
    out.push_back(
        finding("Cümle büyük harfle başlar", {capitalize_first(w)}, p.words[i].start, p.words[i].end));
  }
  grammar::sort_issues(out);
  return out;
}

}  // namespace scrivlane_proof::tr
