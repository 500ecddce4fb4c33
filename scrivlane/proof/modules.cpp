#include "scrivlane/proof/modules.h"

#include <array>
#include <mutex>
#include <shared_mutex>

#include "scrivlane/proof/hunspell/discovery.h"
#include "scrivlane/proof/log.h"
#include "scrivlane/proof/text.h"
#include "scrivlane/proof/tr.h"
#include "scrivlane/proof/unicode.h"
#include "scrivlane/proof/user_dictionary.h"

namespace scrivlane_proof {
namespace {

const std::array<DictionaryModule, 12> kModules = {{
    {ProofLanguage::Polish, {"pl_PL", "pl-PL", "pl"}, "Polish", "scrivlane_proof::pl"},
    {ProofLanguage::Portuguese, {"pt_BR", "pt-BR", "pt"}, "Portuguese", "scrivlane_proof::pt"},
    {ProofLanguage::Italian, {"it_IT", "it_CH", "it-IT", "it"}, "Italian", "scrivlane_proof::it"},
    {ProofLanguage::Croatian, {"hr_HR", "hr-HR", "hr"}, "Croatian", "scrivlane_proof::hr"},
    {ProofLanguage::Turkish, {"tr_TR", "tr-TR", "tr"}, "Turkish", "scrivlane_proof::tr"},
    {ProofLanguage::Russian, {"ru_RU", "ru-RU", "ru"}, "Russian", "scrivlane_proof::ru"},
    {ProofLanguage::Czech, {"cs_CZ", "cs-CZ", "cs"}, "Czech", "scrivlane_proof::cs"},
    {ProofLanguage::Indonesian, {"id_ID", "id-ID", "id", "in_ID"}, "Indonesian", "scrivlane_proof::id"},
    {ProofLanguage::SpanishEs, {"es_ES", "es-ES", "es_ANY", "es"}, "Spanish (Spain)", "scrivlane_proof::es"},
    {ProofLanguage::SpanishMx,
     {"es_MX", "es-MX", "es_419", "es-419", "es_ANY", "es"},
     "Spanish (Mexico)",
     "scrivlane_proof::es"},
    {ProofLanguage::SpanishLatam,
     {"es_419", "es-419", "es_ANY", "es", "es_US", "es_MX", "es_AR", "es-AR"},
     "Spanish (Latin America)",
     "scrivlane_proof::es"},
    {ProofLanguage::SpanishUy,
     {"es_UY", "es-UY", "es_AR", "es-AR", "es_419", "es-419", "es_ANY", "es"},
     "Spanish (Uruguay)",
     "scrivlane_proof::es"},
}};

struct DictionarySlot {
  std::shared_mutex lock;
  SharedDict dict;
};

std::array<DictionarySlot, 12>& slots() {
  static std::array<DictionarySlot, 12> all;
  return all;
}

std::size_t slot_index(ProofLanguage language) {
  for (std::size_t i = 0; i < kModules.size(); ++i)
    if (kModules[i].language == language)
      return i;
  return 8;  // the Spain slot
}

const SharedDict& empty_dictionary() {
  static const SharedDict empty = std::make_shared<const HunspellDict>();
  return empty;
}

SharedDict load(const DictionaryModule& module) {
  auto files = find_hunspell_dictionary(module.tags);
  if (!files) {
    log_line(LogLevel::Info, module.log_target,
             std::string(module.display_name) + " spelling: no Hunspell " + std::string(module.tags.front()) +
                 " dictionary installed");
    return empty_dictionary();
  }
  auto loaded = HunspellDict::from_files(files->aff, files->dic);
  if (!loaded) {
    log_line(LogLevel::Warning, module.log_target,
             std::string(module.display_name) + " spelling: " + loaded.error());
    return empty_dictionary();
  }
  return std::make_shared<const HunspellDict>(std::move(*loaded));
}

bool has_ascii_digit(std::string_view w) {
  for (char c : w)
    if (c >= '0' && c <= '9')
      return true;
  return false;
}

bool is_latin_letter(char32_t c) {
  if (c < 0x80)
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return uni::is_alphabetic(c) && (c < 0x250 || (c >= 0x1E00 && c <= 0x1EFF));
}

template <typename Known>
bool parts_known(std::string_view w, Known known) {
  for (auto part : uni::split_on(w, '-')) {
    if (uni::count(part) < 2)
      continue;
    if (!known(part))
      return false;
  }
  return true;
}

}  // namespace

const DictionaryModule* dictionary_module(ProofLanguage language) {
  for (const auto& module : kModules)
    if (module.language == language)
      return &module;
  return nullptr;
}

SharedDict language_dictionary(ProofLanguage language) {
  std::size_t index = slot_index(language);
  DictionarySlot& slot = slots()[index];
  {
    std::shared_lock lock(slot.lock);
    if (slot.dict)
      return slot.dict;
  }
  SharedDict loaded = load(kModules[index]);
  std::unique_lock lock(slot.lock);
  if (!slot.dict)
    slot.dict = std::move(loaded);
  return slot.dict;
}

void reset_language_dictionary(ProofLanguage language) {
  DictionarySlot& slot = slots()[slot_index(language)];
  std::unique_lock lock(slot.lock);
  slot.dict.reset();
}

void reset_all_dictionaries() {
  for (ProofLanguage language :
       {ProofLanguage::Polish, ProofLanguage::Portuguese, ProofLanguage::Italian, ProofLanguage::Croatian,
        ProofLanguage::Turkish, ProofLanguage::Russian, ProofLanguage::Czech, ProofLanguage::Indonesian})
    reset_language_dictionary(language);
  tr::reset_dictionary();
  es::reset_dictionaries();
}

void change_dictionary_folder(std::optional<std::string> folder) {
  set_dictionary_folder(std::move(folder));
  reset_all_dictionaries();
  bump_dictionary_generation();
}

std::optional<std::string_view> screen_word(const HunspellDict& dict,
                                            std::string_view word,
                                            bool ignore_uppercase,
                                            bool ignore_numbers) {
  if (dict.word_count() == 0)
    return std::nullopt;
  std::string_view w = trim_to_word(word);
  while (!w.empty()) {
    if (w.front() == '\'')
      w.remove_prefix(1);
    else if (w.starts_with("\xE2\x80\x99"))
      w.remove_prefix(3);
    else
      break;
  }
  while (!w.empty()) {
    if (w.back() == '\'')
      w.remove_suffix(1);
    else if (w.ends_with("\xE2\x80\x99"))
      w.remove_suffix(3);
    else
      break;
  }
  std::size_t chars = uni::count(w);
  if (chars < 2)
    return std::nullopt;
  if (ignore_numbers && has_ascii_digit(w))
    return std::nullopt;
  bool letter = false, lower = false, latin = false;
  std::size_t at = 0;
  while (at < w.size()) {
    char32_t c = uni::next(w, at);
    letter = letter || uni::is_letter(c);
    lower = lower || uni::is_small_letter(c);
    latin = latin || is_latin_letter(c);
  }
  if (!letter)
    return std::nullopt;
  if (ignore_uppercase && !lower && chars < 7)
    return std::nullopt;
  if (!latin)
    return std::nullopt;
  return w;
}

bool is_known_word(const HunspellDict& dict, std::string_view word) {
  if (dict.check_word_forms(word, dict.forbidden_mask))
    return true;
  return user_words_present() && is_user_word(uni::to_lower(word));
}

std::optional<std::pair<std::string_view, std::string_view>> split_at_apostrophe(std::string_view text) {
  std::size_t straight = text.find('\'');
  std::size_t curly = text.find("\xE2\x80\x99");
  if (straight == std::string_view::npos && curly == std::string_view::npos)
    return std::nullopt;
  if (curly == std::string_view::npos || (straight != std::string_view::npos && straight < curly))
    return std::make_pair(text.substr(0, straight), text.substr(straight + 1));
  return std::make_pair(text.substr(0, curly), text.substr(curly + 3));
}

namespace cs {
SharedDict dictionary() {
  return language_dictionary(ProofLanguage::Czech);
}
void reset_dictionary() {
  reset_language_dictionary(ProofLanguage::Czech);
}
std::optional<std::filesystem::path> find_dictionary() {
  auto found = find_hunspell_dictionary(dictionary_module(ProofLanguage::Czech)->tags);
  if (!found)
    return std::nullopt;
  return found->dic;
}

bool check_word(const HunspellDict& dict, std::string_view word, bool ignore_uppercase, bool ignore_numbers) {
  auto w = screen_word(dict, word, ignore_uppercase, ignore_numbers);
  if (!w)
    return true;
  if (w->find('-') == std::string_view::npos)
    return is_known_word(dict, *w);
  return parts_known(*w, [&](std::string_view part) { return is_known_word(dict, part); });
}
}  // namespace cs

namespace pl {
namespace {
constexpr std::array<std::string_view, 17> kApostropheEndings = {
    "a",        "e",   "i",   "m",   "u",   "y",   "em",        "om",  "\xC4\x85",
    "\xC4\x99", "ach", "ami", "ego", "emu", "owi", "\xC3\xB3w", "owie"};
}

bool is_known_word(const HunspellDict& dict, std::string_view word) {
  if (scrivlane_proof::is_known_word(dict, word))
    return true;
  std::size_t apostrophe = word.find('\'');
  if (apostrophe == std::string_view::npos)
    return false;
  std::string_view name = word.substr(0, apostrophe);
  std::string_view ending = word.substr(apostrophe + 1);
  if (name.empty() || uni::count(name) < 2)
    return false;
  std::size_t at = 0;
  char32_t first = uni::next(name, at);
  bool capital = (first >= 'A' && first <= 'Z') || (first >= 0xC0 && uni::is_upper(first));
  if (!capital)
    return false;
  for (auto e : kApostropheEndings)
    if (ending == e)
      return true;
  return false;
}

bool check_word(const HunspellDict& dict, std::string_view word, bool ignore_uppercase, bool ignore_numbers) {
  auto w = screen_word(dict, word, ignore_uppercase, ignore_numbers);
  if (!w)
    return true;
  std::string text = normalize_apostrophes(*w);
  if (text.find('-') != std::string::npos)
    return parts_known(text, [&](std::string_view part) { return pl::is_known_word(dict, part); });
  return pl::is_known_word(dict, text);
}
}  // namespace pl

namespace it {
namespace {
constexpr std::array<std::string_view, 45> kElisionPrefixes = {
    "l",    "un",     "una",     "uno",     "all",   "dall", "dell", "nell",  "sull",
    "coll", "pell",   "c",       "m",       "t",     "s",    "v",    "d",     "j",
    "n",    "ch",     "gl",      "quest",   "quell", "bell", "buon", "sant",  "grand",
    "poc",  "nessun", "ciascun", "qualcun", "alcun", "dov",  "cos",  "com",   "quand",
    "anch", "senz",   "tutt",    "nient",   "mezz",  "sott", "tant", "quant", "dev"};
}

std::optional<std::string> qual_e_suggestion(std::string_view lower_word) {
  if (!lower_word.starts_with("qual"))
    return std::nullopt;
  std::string_view rest = lower_word.substr(4);
  if (rest.starts_with('\''))
    rest.remove_prefix(1);
  else if (rest.starts_with("\xE2\x80\x99"))
    rest.remove_prefix(3);
  else
    return std::nullopt;
  if (rest == "\xC3\xA8")
    return std::string("qual \xC3\xA8");
  if (rest == "era")
    return std::string("qual era");
  return std::nullopt;
}

bool check_word(const HunspellDict& dict, std::string_view word, bool ignore_uppercase, bool ignore_numbers) {
  auto w = screen_word(dict, word, ignore_uppercase, ignore_numbers);
  if (!w)
    return true;
  std::string lw = uni::to_lower(*w);
  if (lw == "p\xC3\xB2" || lw == "po" || lw == "mo" || lw == "be")
    return true;
  if (qual_e_suggestion(lw))
    return true;
  if (w->find('-') != std::string_view::npos)
    return parts_known(*w, [&](std::string_view part) { return is_known_word(dict, part); });
  if (auto split = split_at_apostrophe(*w)) {
    std::string before = uni::to_lower(split->first);
    bool elision = false;
    for (auto prefix : kElisionPrefixes)
      elision = elision || before == prefix;
    if (elision && !split->second.empty())
      return is_known_word(dict, split->second);
  }
  return is_known_word(dict, *w);
}
}  // namespace it

namespace id {
namespace {
bool is_particle(std::string_view part) {
  if (part.size() < 2 || part.size() > 3)
    return false;
  std::string lower(part);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  for (std::string_view p : {"ku", "mu", "se", "kah", "lah", "nya", "pun"})
    if (lower == p)
      return true;
  return false;
}
}  // namespace

bool check_word_parts(const HunspellDict& dict, std::string_view w, bool ignore_uppercase) {
  std::size_t at = 0;
  while (true) {
    std::size_t end = w.find('-', at);
    std::string_view part = w.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    std::size_t chars = uni::count(part);
    bool lower = false;
    std::size_t i = 0;
    while (i < part.size())
      lower = uni::is_small_letter(uni::next(part, i)) || lower;
    bool passed = chars < 2 || is_particle(part) || (ignore_uppercase && !lower && chars < 7);
    if (!passed && !is_known_word(dict, part))
      return true;
    if (end == std::string_view::npos)
      return false;
    at = end + 1;
  }
}

bool check_word(const HunspellDict& dict, std::string_view word, const ProofOptions& options) {
  auto w = screen_word(dict, word, options.ignoreUppercase, options.ignoreNumbers);
  if (!w)
    return true;
  if (w->find('-') == std::string_view::npos)
    return is_known_word(dict, *w);
  if (is_known_word(dict, *w))
    return true;
  return !check_word_parts(dict, *w, options.ignoreUppercase);
}
}  // namespace id

std::vector<DictionaryAvailability> dictionary_availability() {
  std::vector<DictionaryAvailability> out;
  for (const auto& module : kModules)
    out.push_back({module.language, find_hunspell_dictionary(module.tags)});
  return out;
}

}  // namespace scrivlane_proof
