#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/records.h"

// One cached Hunspell dictionary per language (per variant for Spanish), found and loaded on
// first use, and the per-language word checks built on it.
namespace scrivlane_proof {

struct DictionaryModule {
  ProofLanguage language;
  std::vector<std::string_view> tags;  // search order; the first is the dictionary's name
  std::string_view display_name;
  std::string_view log_target;
};

// The module of a language served by a Hunspell dictionary, or nullptr.
const DictionaryModule* dictionary_module(ProofLanguage language);
// The shared dictionary of the language (the Spain slot for any Spanish code not listed);
// an empty dictionary when none is installed or it cannot be read.
SharedDict language_dictionary(ProofLanguage language);
void reset_language_dictionary(ProofLanguage language);
// Resets every slot (after the dictionaries folder changed).
void reset_all_dictionaries();
// Sets the dictionaries folder, resets every slot and raises the dictionary generation.
void change_dictionary_folder(std::optional<std::string> folder);

// The screening shared by the Latin-script checks: gives the trimmed word to check, or
// nothing when the word is accepted without a lookup.
std::optional<std::string_view> screen_word(const HunspellDict& dict,
                                            std::string_view word,
                                            bool ignore_uppercase,
                                            bool ignore_numbers);
bool is_known_word(const HunspellDict& dict, std::string_view word);
std::optional<std::pair<std::string_view, std::string_view>> split_at_apostrophe(std::string_view text);

namespace cs {
SharedDict dictionary();
void reset_dictionary();
std::optional<std::filesystem::path> find_dictionary();
bool check_word(const HunspellDict& dict, std::string_view word, bool ignore_uppercase, bool ignore_numbers);
}  // namespace cs

namespace pl {
bool is_known_word(const HunspellDict& dict, std::string_view word);
bool check_word(const HunspellDict& dict, std::string_view word, bool ignore_uppercase, bool ignore_numbers);
}  // namespace pl

namespace it {
bool check_word(const HunspellDict& dict, std::string_view word, bool ignore_uppercase, bool ignore_numbers);
std::optional<std::string> qual_e_suggestion(std::string_view lower_word);
}  // namespace it

namespace es {
SharedDict dictionary(ProofLanguage language);
void reset_dictionaries();
bool is_known_word(const HunspellDict& dict, std::string_view word, ProofLanguage language);
bool check_word(const HunspellDict& dict,
                std::string_view word,
                ProofLanguage language,
                bool ignore_uppercase,
                bool ignore_numbers);
bool accepts_with_clitics(std::string_view word, const HunspellDict& dict);
std::optional<std::string> voseo_suggestion(std::string_view lower_word, const HunspellDict& dict);
std::vector<std::string> suggest(std::string_view word, std::size_t max_count, ProofLanguage language);
}  // namespace es

namespace id {
bool check_word(const HunspellDict& dict, std::string_view word, const ProofOptions& options);
bool check_word_parts(const HunspellDict& dict, std::string_view w, bool ignore_uppercase);
}  // namespace id

namespace ru {
std::optional<std::filesystem::path> find_dictionary();
bool check_word(const HunspellDict& dict, std::string_view word);
bool lookup_word(const HunspellDict& dict, std::string_view word);
bool check_derived_word(const HunspellDict& dict, std::string_view word);
bool check_hyphenated(const HunspellDict& dict, std::string_view word);
bool check_linking_stem(const HunspellDict& dict, std::string_view part);
bool in_supplement(std::string_view word);
}  // namespace ru

// The installed dictionary of each language that needs one, in a fixed order of twelve.
struct DictionaryAvailability {
  ProofLanguage language;
  std::optional<DictionaryFiles> location;
};
std::vector<DictionaryAvailability> dictionary_availability();

}  // namespace scrivlane_proof
