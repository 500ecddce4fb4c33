#include <unordered_set>

#include "scrivlane/proof/grammar/grammar.h"
#include "scrivlane/proof/suggest/suggest.h"
#include "scrivlane/proof/tr.h"
#include "scrivlane/proof/unicode.h"

// Turkish suggestions: a table of common misspellings, dotted and undotted letters, a separated
// clitic particle, single-character edits and the capitalised form, in that order of rank.
namespace scrivlane_proof::tr {
namespace {

constexpr std::pair<std::string_view, std::string_view> kMisspellings[] = {{"yalnış", "yanlış"},
                                                                           {"yanlız", "yalnız"},
                                                                           {"herşey", "her şey"},
                                                                           {"herkez", "herkes"},
                                                                           {"bir kaç", "birkaç"},
                                                                           {"birşey", "bir şey"},
                                                                           {"tabiki", "tabii ki"},
                                                                           {"orjinal", "orijinal"},
                                                                           {"kiprik", "kirpik"},
                                                                           {"şöför", "şoför"},
                                                                           {"sarmısak", "sarımsak"},
                                                                           {"makina", "makine"},
                                                                           {"ünvan", "unvan"},
                                                                           {"labaratuvar", "laboratuvar"},
                                                                           {"laboratuar", "laboratuvar"},
                                                                           {"gardolap", "gardırop"},
                                                                           {"egzozt", "egzoz"},
                                                                           {"egsoz", "egzoz"},
                                                                           {"gelcen", "geleceksin"},
                                                                           {"gelecen", "geleceksin"},
                                                                           {"gitcen", "gideceksin"},
                                                                           {"gidecen", "gideceksin"},
                                                                           {"yapcan", "yapacaksın"},
                                                                           {"yapacan", "yapacaksın"},
                                                                           {"edecen", "edeceksin"},
                                                                           {"deyil", "değil"}};
constexpr std::u32string_view kAlphabet = U"abcçdefgğhıijklmnoöprsştuüvyz";
constexpr std::string_view kParticles[] = {"de", "da", "te", "ta", "mi", "mı", "mu", "mü"};

char32_t partner(char32_t c) {
  switch (c) {
    case U'c':
      return U'ç';
    case U'ç':
      return U'c';
    case U'g':
      return U'ğ';
    case U'ğ':
      return U'g';
    case U'i':
      return U'ı';
    case U'ı':
      return U'i';
    case U'o':
      return U'ö';
    case U'ö':
      return U'o';
    case U's':
      return U'ş';
    case U'ş':
      return U's';
    case U'u':
      return U'ü';
    case U'ü':
      return U'u';
    default:
      return 0;
  }
}

std::string match_case(std::string_view typed, std::string_view candidate) {
  bool all_upper = !typed.empty();
  std::size_t at = 0;
  bool first_upper = false;
  bool first = true;
  while (at < typed.size()) {
    char32_t c = uni::next(typed, at);
    bool upper = (c >= 'A' && c <= 'Z') || (c >= 0xC0 && uni::is_upper(c));
    if (first)
      first_upper = upper;
    first = false;
    all_upper = all_upper && upper;
  }
  if (all_upper)
    return uni::to_upper(candidate);
  if (first_upper)
    return capitalize_first(candidate);
  return std::string(candidate);
}

}  // namespace

std::vector<std::string> suggest(const TurkishDict& dict, std::string_view word, std::size_t limit) {
  std::vector<std::string> out;
  if (word.empty() || limit == 0)
    return out;
  std::string w = uni::to_lower_turkish(word);
  std::unordered_set<std::string> offered;
  // Adds a candidate; true when the list is full.
  auto add = [&](const std::string& c, bool recase) {
    if (!offered.insert(c).second)
      return false;
    out.push_back(recase ? match_case(word, c) : c);
    return out.size() >= limit;
  };
  bool has_words = dict.word_count() > 0;
  for (const auto& [typed, suggested] : kMisspellings)
    if (w == typed && add(std::string(suggested), false))
      return out;
  std::vector<char32_t> chars = uni::decode(w);
  if (has_words) {
    std::vector<std::string> variants{""};
    for (char32_t ch : chars) {
      char32_t p = partner(ch);
      if (p && variants.size() <= 512) {
        std::vector<std::string> next;
        next.reserve(variants.size() * 2);
        for (const auto& s : variants) {
          next.push_back(s);
          uni::append(next.back(), ch);
          next.push_back(s);
          uni::append(next.back(), p);
        }
        variants = std::move(next);
      } else {
        for (auto& s : variants)
          uni::append(s, ch);
      }
    }
    for (const auto& v : variants)
      if (v != w && dict.contains(v) && add(v, true))
        return out;
  }
  for (std::string_view p : kParticles) {
    if (!std::string_view(w).ends_with(p) || w.size() < p.size() + 2)
      continue;
    std::string base = w.substr(0, w.size() - p.size());
    if (has_words && !dict.contains(base))
      continue;
    if (add(base + " " + std::string(p), true))
      return out;
  }
  if (has_words) {
    auto untested = [&](const std::vector<char32_t>& edited, EditPass, std::size_t, char32_t) {
      std::string text = uni::encode(edited);
      return !(dict.contains(text) && add(text, true));
    };
    if (!each_single_edit(chars, chars.size(), kAlphabet,
                          {EditPass::Swap, EditPass::Delete, EditPass::Replace, EditPass::Insert}, untested))
      return out;
  }
  std::string cap = capitalize_first(w);
  if (cap != word && (!has_words || dict.contains(cap)))
    add(cap, false);
  return out;
}

}  // namespace scrivlane_proof::tr
