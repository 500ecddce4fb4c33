#include <array>

#include "scrivlane/proof/modules.h"
#include "scrivlane/proof/unicode.h"
#include "scrivlane/proof/user_dictionary.h"

// Spanish: four variants with their own dictionaries, and the Uruguayan verb forms of vos
// (comprá, tenés, decime, comprámelo) that dictionaries do not list.
namespace scrivlane_proof::es {
namespace {

constexpr std::array<std::string_view, 4> kFirstPronouns = {"me", "te", "se", "nos"};
constexpr std::array<std::string_view, 6> kSecondPronouns = {"lo", "la", "le", "los", "las", "les"};

void push_infinitives(std::string_view stem, std::vector<std::string>& out) {
  if (stem.empty())
    return;
  std::size_t at = stem.size();
  char32_t last = uni::prev(stem, at);
  std::string base(stem.substr(0, at));
  if (last == 0xE1)
    out.push_back(base + "ar");
  if (last == 0xE9)
    out.push_back(base + "er");
  if (last == 0xED) {
    out.push_back(base + "ir");
    out.push_back(base + "\xC3\xADr");
  }
}

std::vector<std::string> infinitive_candidates(std::string_view word) {
  std::vector<std::string> out;
  if (word.ends_with('s'))
    push_infinitives(word.substr(0, word.size() - 1), out);
  push_infinitives(word, out);
  auto each_pronoun = [&](auto&& fn) {
    for (auto p : kFirstPronouns)
      fn(p);
    for (auto p : kSecondPronouns)
      fn(p);
  };
  each_pronoun([&](std::string_view pronoun) {
    if (!word.ends_with(pronoun) || word.size() <= pronoun.size())
      return;
    std::string_view stem = word.substr(0, word.size() - pronoun.size());
    std::size_t at = stem.size();
    char32_t c = uni::prev(stem, at);
    if (c == 'a' || c == 'e' || c == 'i' || c == 0xED)
      out.push_back(std::string(stem) + "r");
  });
  for (auto second : kSecondPronouns) {
    if (!word.ends_with(second))
      continue;
    std::string_view left = word.substr(0, word.size() - second.size());
    for (auto first : kFirstPronouns)
      if (left.ends_with(first))
        push_infinitives(left.substr(0, left.size() - first.size()), out);
  }
  return out;
}

bool any_candidate_known(std::string_view lower, const HunspellDict& dict) {
  for (const auto& candidate : infinitive_candidates(lower))
    if (uni::count(candidate) >= 4 && dict.check_word_forms(candidate, dict.forbidden_mask))
      return true;
  return false;
}

bool accepts_verb_form(std::string_view word, const HunspellDict& dict) {
  std::string lower = uni::to_lower(word);
  if (uni::count(lower) > 120)
    return false;
  return any_candidate_known(lower, dict);
}

}  // namespace

std::optional<std::string> accented_verb_form(std::string_view word, const HunspellDict& dict) {
  std::string_view rest = word;
  bool s = rest.ends_with('s');
  if (s)
    rest.remove_suffix(1);
  if (rest.empty())
    return std::nullopt;
  char last = rest.back();
  const char* accented = last == 'a'   ? "\xC3\xA1"
                         : last == 'e' ? "\xC3\xA9"
                         : last == 'i' ? "\xC3\xAD"
                                       : nullptr;
  if (!accented)
    return std::nullopt;
  std::string form(rest.substr(0, rest.size() - 1));
  form += accented;
  if (s)
    form.push_back('s');
  std::string lower = uni::to_lower(form);
  if (uni::count(lower) > 120)
    return std::nullopt;
  if (!any_candidate_known(lower, dict))
    return std::nullopt;
  return form;
}

bool accepts_with_clitics(std::string_view word, const HunspellDict& dict) {
  return accepts_verb_form(word, dict);
}

std::optional<std::string> voseo_suggestion(std::string_view lower_word, const HunspellDict& dict) {
  return accented_verb_form(lower_word, dict);
}

SharedDict dictionary(ProofLanguage language) {
  if (language != ProofLanguage::SpanishMx && language != ProofLanguage::SpanishLatam &&
      language != ProofLanguage::SpanishUy)
    language = ProofLanguage::SpanishEs;
  return language_dictionary(language);
}

void reset_dictionaries() {
  for (ProofLanguage language : {ProofLanguage::SpanishEs, ProofLanguage::SpanishMx,
                                 ProofLanguage::SpanishLatam, ProofLanguage::SpanishUy})
    reset_language_dictionary(language);
}

bool is_known_word(const HunspellDict& dict, std::string_view word, ProofLanguage language) {
  if (dict.check_word_forms(word, dict.forbidden_mask))
    return true;
  if (user_words_present() && is_user_word(uni::to_lower(word)))
    return true;
  return language == ProofLanguage::SpanishUy && accepts_verb_form(word, dict);
}

bool check_word(const HunspellDict& dict,
                std::string_view word,
                ProofLanguage language,
                bool ignore_uppercase,
                bool ignore_numbers) {
  auto w = screen_word(dict, word, ignore_uppercase, ignore_numbers);
  if (!w)
    return true;
  if (is_known_word(dict, *w, language))
    return true;
  if (w->find('-') == std::string_view::npos)
    return false;
  std::size_t at = 0;
  while (true) {
    std::size_t end = w->find('-', at);
    std::string_view part = w->substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (uni::count(part) >= 2 && !is_known_word(dict, part, language))
      return false;
    if (end == std::string_view::npos)
      return true;
    at = end + 1;
  }
}

}  // namespace scrivlane_proof::es
