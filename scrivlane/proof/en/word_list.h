#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The built-in English word list: about 166,000 lower-case words with their hyphenation points,
// carried as a front-coded "VLHYPH1" text compressed with raw DEFLATE.
namespace scrivlane_proof {

struct EnglishWordList {
  std::string text;                   // all words back to back
  std::vector<std::uint32_t> bounds;  // word i is text[bounds[i], bounds[i + 1])
  std::vector<std::uint64_t> masks;   // bit k: a break before character k (1 to 63)
  // Hashed index over the words in cache-line buckets: a bucket's first byte holds its entry
  // count and, in the top bit, whether entries at home here went on to later buckets; its entries
  // follow back to back, each the word's length, index (4 bytes), mask (8 bytes) and, up to
  // kInlineBytes, its bytes (longer words are compared in `text`). A lookup mostly reads one line.
  struct alignas(64) Bucket {
    std::uint8_t bytes[64];
  };
  static constexpr std::size_t kInlineBytes = 19;  // an entry takes at most half a bucket
  std::vector<Bucket> buckets;

  std::size_t size() const { return masks.size(); }
  bool contains(std::string_view word) const { return find(word).has_value(); }
  std::optional<std::size_t> find(std::string_view word) const;
  // The hyphenation mask of a listed word.
  std::optional<std::uint64_t> mask_of(std::string_view word) const;

  // Decodes the inflated form; the error is the text the loader logs.
  static std::expected<EnglishWordList, std::string> decode(std::string_view inflated);
  // Inflates and decodes raw DEFLATE data.
  static std::expected<EnglishWordList, std::string> from_deflated(std::string_view deflated);

 private:
  const std::uint8_t* entry_of(std::string_view word) const;  // the entry of a listed word, or nullptr
};

inline std::string_view word_at(const EnglishWordList& list, std::size_t index) {
  return std::string_view(list.text).substr(list.bounds[index], list.bounds[index + 1] - list.bounds[index]);
}
// A marked line ("hy-phen-ation") to its word and break mask.
std::pair<std::string, std::uint64_t> strip_hyphen_marks(std::string_view line);
std::vector<std::uint64_t> mask_points(std::uint64_t mask, std::uint64_t first, std::uint64_t limit);

// The built-in list, built once at first use (empty when the data cannot be read).
const EnglishWordList& english_word_list();

namespace en {
// The English spelling supplement: modern base forms the main list lacks.
bool in_supplement(std::string_view word);
// In the main list or the supplement, byte for byte.
bool is_known_word(std::string_view word);
// Whether the (lower-cased) word is taken as correctly spelled English.
bool recognizes_word(std::string_view word);
// Suggestions from the built-in lists, best first, in the capitalisation of `word`.
std::vector<std::string> suggest_from_lists(std::string_view word, std::uint64_t max_count);
}  // namespace en

}  // namespace scrivlane_proof
