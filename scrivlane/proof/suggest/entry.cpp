#include <algorithm>
#include <limits>

#include "scrivlane/proof/en/variants.h"
#include "scrivlane/proof/en/word_list.h"
#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/suggest/suggest.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/tr.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

std::vector<std::string> english_suggestions(const std::string& w,
                                             std::uint64_t max_count,
                                             ProofLanguage language) {
  std::string key = normalize_apostrophes(uni::to_lower(w));
  std::vector<std::string> out;
  if (auto variant = en::variant_spelling_of_parts(key, language))
    out.push_back(match_case(w, *variant));
  std::uint64_t wanted =
      max_count > std::numeric_limits<std::uint64_t>::max() - 2 ? max_count : max_count + 2;
  for (const auto& c : en::suggest_from_lists(w, wanted)) {
    auto v = en::variant_spelling_of_parts(uni::to_lower(c), language);
    std::string s = v ? match_case(w, *v) : c;
    if (std::find(out.begin(), out.end(), s) == out.end())
      out.push_back(std::move(s));
  }
  if (out.size() > max_count)
    out.resize(static_cast<std::size_t>(max_count));
  return out;
}

}  // namespace

namespace es {
std::vector<std::string> suggest(std::string_view word, std::size_t max_count, ProofLanguage language) {
  SharedDict dict = dictionary(language);
  std::string_view w = uni::trim_white(word);
  std::vector<std::string> out;
  if (language == ProofLanguage::SpanishUy && dict->word_count() > 0 && uni::count(w) <= 40) {
    if (auto form = voseo_suggestion(uni::to_lower(w), *dict)) {
      switch (word_case(w)) {
        case WordCase::Title:
          out.push_back(capitalize_first(*form));
          break;
        case WordCase::Upper:
          out.push_back(uni::to_upper(*form));
          break;
        default:
          out.push_back(*form);
      }
    }
  }
  for (auto& s : cs::suggest(w, *dict, max_count))
    if (std::find(out.begin(), out.end(), s) == out.end())
      out.push_back(std::move(s));
  if (out.size() > max_count)
    out.resize(max_count);
  return out;
}
}  // namespace es

std::vector<std::string> suggest(std::string_view word, std::uint64_t max_count, ProofLanguage language) {
  std::string w = uni::nfc(word);
  switch (language) {
    case ProofLanguage::EnglishUs:
    case ProofLanguage::EnglishGb:
    case ProofLanguage::EnglishCa:
      return english_suggestions(w, max_count, language);
    case ProofLanguage::Polish:
      return pl::suggest(w, *language_dictionary(language), max_count);
    case ProofLanguage::Portuguese:
      return pt::suggest(w, *language_dictionary(language), max_count);
    case ProofLanguage::Italian:
      return it::suggest(w, *language_dictionary(language), max_count);
    case ProofLanguage::Croatian:
      return hr::suggest(w, *language_dictionary(language), max_count);
    case ProofLanguage::Russian:
      return ru::suggest(w, *language_dictionary(language), max_count);
    case ProofLanguage::Turkish:
      return tr::suggest(*tr::dictionary(), w, static_cast<std::size_t>(max_count));
    case ProofLanguage::Czech:
    case ProofLanguage::Indonesian:
      return cs::suggest(w, *language_dictionary(language), max_count);
    case ProofLanguage::SpanishEs:
    case ProofLanguage::SpanishMx:
    case ProofLanguage::SpanishLatam:
    case ProofLanguage::SpanishUy:
      return es::suggest(w, static_cast<std::size_t>(max_count), language);
    default:
      return {};
  }
}

}  // namespace scrivlane_proof
