#include "scrivlane/proof/user_dictionary.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

#include "lib/base/file.h"
#include "lib/base/utf8.h"
#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/unicode.h"

namespace scrivlane_proof {
namespace {

constexpr std::size_t kReadLimit = 1'000'000;
constexpr std::size_t kMergeCeiling = 100'000;

struct WordSet {
  std::shared_mutex lock;
  std::unordered_set<std::string, StringHash, std::equal_to<>> words;
};

WordSet& user_set() {
  static WordSet set;
  return set;
}

WordSet& ignored_set() {
  static WordSet set;
  return set;
}

std::atomic<std::size_t>& present() {
  static std::atomic<std::size_t> count{0};
  return count;
}

void recount() {
  std::size_t n;
  {
    std::shared_lock a(user_set().lock);
    n = user_set().words.size();
  }
  {
    std::shared_lock b(ignored_set().lock);
    n += ignored_set().words.size();
  }
  present().store(n);
}

std::atomic<std::uint64_t>& generation() {
  static std::atomic<std::uint64_t> counter{0};
  return counter;
}

void insert(WordSet& set, std::string_view word) {
  std::string normalized = normalize_dictionary_word(word);
  bool changed;
  {
    std::unique_lock lock(set.lock);
    changed = set.words.insert(std::move(normalized)).second;
  }
  if (changed) {
    recount();
    bump_dictionary_generation();
  }
}

bool contains(WordSet& set, std::string_view word) {
  std::shared_lock lock(set.lock);
  return set.words.find(word) != set.words.end();
}

bool is_control(char32_t c) {
  return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

std::string read_prefix(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return {};
  std::string data(kReadLimit, '\0');
  in.read(data.data(), static_cast<std::streamsize>(data.size()));
  data.resize(static_cast<std::size_t>(in.gcount()));
  return data;
}

}  // namespace

std::string normalize_dictionary_word(std::string_view text) {
  return uni::nfc(uni::to_lower(text));
}

std::optional<std::string> validate_dictionary_word(std::string_view text) {
  std::string_view trimmed = uni::trim_white(text);
  if (trimmed.empty())
    return std::nullopt;
  if (uni::count(trimmed) > kMaxDictionaryWordChars)
    return std::nullopt;
  std::size_t at = 0;
  while (at < trimmed.size()) {
    char32_t c = uni::next(trimmed, at);
    if (uni::is_white(c) || is_control(c) || c == 0xFFFD)
      return std::nullopt;
  }
  return normalize_dictionary_word(trimmed);
}

bool user_words_present() {
  return present().load(std::memory_order_relaxed) != 0;
}

bool is_user_word(std::string_view word) {
  if (!user_words_present())
    return false;
  if (uni::is_ascii(word)) {
    if (contains(user_set(), word))
      return true;
    return contains(ignored_set(), word);
  }
  std::string composed = uni::nfc(word);
  if (contains(user_set(), composed))
    return true;
  return contains(ignored_set(), composed);
}

std::uint64_t dictionary_generation() {
  return generation().load();
}
void bump_dictionary_generation() {
  generation().fetch_add(1);
}

namespace UserDictionary {

void add(std::string_view word) {
  insert(user_set(), word);
}

bool remove(std::string_view word) {
  std::string normalized = normalize_dictionary_word(word);
  bool removed;
  {
    std::unique_lock lock(user_set().lock);
    removed = user_set().words.erase(normalized) > 0;
  }
  if (removed) {
    recount();
    bump_dictionary_generation();
  }
  return removed;
}

std::vector<std::string> sorted_words() {
  std::vector<std::string> words;
  {
    std::shared_lock lock(user_set().lock);
    words.assign(user_set().words.begin(), user_set().words.end());
  }
  std::stable_sort(words.begin(), words.end());
  return words;
}

void clear() {
  {
    std::unique_lock lock(user_set().lock);
    user_set().words.clear();
  }
  recount();
}

std::expected<void, std::string> save(const std::filesystem::path& path,
                                      const std::vector<std::string>& removed) {
  std::unordered_set<std::string> drop;
  for (const auto& word : removed)
    drop.insert(normalize_dictionary_word(word));

  std::string text = base::utf8::repair(read_prefix(path));
  std::vector<std::string> file_words;
  std::string_view rest = text;
  while (!rest.empty() && file_words.size() < kMergeCeiling) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    if (auto word = validate_dictionary_word(line))
      file_words.push_back(std::move(*word));
    if (end == std::string_view::npos)
      break;
    rest.remove_prefix(end + 1);
  }

  bool changed = false;
  {
    std::unique_lock lock(user_set().lock);
    auto& words = user_set().words;
    for (auto& word : file_words) {
      if (words.size() >= kMergeCeiling)
        break;
      if (drop.contains(word))
        continue;
      changed = words.insert(std::move(word)).second || changed;
    }
    for (const auto& word : drop)
      changed = words.erase(word) > 0 || changed;
  }
  recount();
  if (changed)
    bump_dictionary_generation();

  std::string content;
  for (const auto& word : sorted_words()) {
    content += word;
    content.push_back('\n');
  }
  std::filesystem::path parent = path.parent_path();
  if (!parent.empty()) {
    std::error_code error;
    std::filesystem::create_directories(parent, error);
    if (error)
      return std::unexpected(parent.string() + ": " + error.message());
  }
  // A save killed half-way left its temporary; the next one clears it away.
  base::remove_stale_temporaries(parent.empty() ? std::filesystem::path(".") : parent);
  return base::write_file_atomic(path, content);
}

}  // namespace UserDictionary

namespace IgnoredWords {
void add(std::string_view word) {
  insert(ignored_set(), word);
}
void clear() {
  {
    std::unique_lock lock(ignored_set().lock);
    ignored_set().words.clear();
  }
  recount();
}
}  // namespace IgnoredWords

}  // namespace scrivlane_proof
