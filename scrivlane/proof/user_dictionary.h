#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The user's own accepted words (kept in "custom-dictionary.txt") and the words ignored for the
// rest of the session. Both sets are process-wide, each behind its own readers-writer lock.
namespace scrivlane_proof {

inline constexpr std::size_t kMaxDictionaryWordChars = 64;

// Lower-cased (full mapping) and in NFC.
std::string normalize_dictionary_word(std::string_view text);
// The normalized word, or nothing when the text is not one acceptable word of at most 64 characters.
std::optional<std::string> validate_dictionary_word(std::string_view text);
// Whether the word (lower-cased by the caller) is a user word or an ignored word.
bool is_user_word(std::string_view word);
// False while both sets are empty, so that checks can skip preparing a word for the lookup.
bool user_words_present();

// Raised by every change that can alter a spelling verdict.
std::uint64_t dictionary_generation();
void bump_dictionary_generation();

namespace UserDictionary {
void add(std::string_view word);
bool remove(std::string_view word);
std::vector<std::string> sorted_words();
// Merges the file's words into memory (dropping `removed`), then rewrites the file atomically.
std::expected<void, std::string> save(const std::filesystem::path& path,
                                      const std::vector<std::string>& removed);
// Empties the set (for tests and a fresh session).
void clear();
}  // namespace UserDictionary

namespace IgnoredWords {
void add(std::string_view word);
void clear();
}  // namespace IgnoredWords

}  // namespace scrivlane_proof
