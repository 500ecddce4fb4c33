#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// A Hunspell-format dictionary (an affix file and a word file) held in memory. The engine reads
// a subset of the format: one-character flags (at most 128), plain prefix and suffix classes,
// at most two suffixes or one prefix with one suffix, no compounding.
namespace scrivlane_proof {

struct FlagSet {
  std::uint64_t lo = 0;
  std::uint64_t hi = 0;

  static FlagSet bit(unsigned i) {
    FlagSet s;
    if (i < 64)
      s.lo = std::uint64_t{1} << i;
    else
      s.hi = std::uint64_t{1} << (i - 64);
    return s;
  }
  bool empty() const { return (lo | hi) == 0; }
  bool meets(const FlagSet& o) const { return ((lo & o.lo) | (hi & o.hi)) != 0; }
  bool contains(const FlagSet& o) const { return (lo & o.lo) == o.lo && (hi & o.hi) == o.hi; }
  FlagSet operator|(const FlagSet& o) const { return {lo | o.lo, hi | o.hi}; }
  bool operator==(const FlagSet&) const = default;
};

struct ConditionElement {
  enum class Kind : std::uint8_t { Any, Char, Set };
  Kind kind = Kind::Any;
  char32_t ch = 0;
  std::vector<char32_t> set;
  bool negated = false;

  bool matches(char32_t c) const {
    switch (kind) {
      case Kind::Any:
        return true;
      case Kind::Char:
        return c == ch;
      case Kind::Set: {
        bool in = false;
        for (char32_t m : set)
          in = in || m == c;
        return in != negated;
      }
    }
    return false;
  }
};

// Parses a condition text ("[^aeiou]y", ".", "ab") into its elements, or gives the message.
std::expected<std::vector<ConditionElement>, std::string> parse_condition(std::string_view text);

struct AffixEntry {
  std::string strip;
  std::string append;
  std::vector<ConditionElement> condition;
  FlagSet own;
  FlagSet continuation;
  bool cross_product = false;
};

struct SuffixGroup {
  std::string strip;
  std::vector<std::uint32_t> rules;
  FlagSet owns;           // union of the rules' own flags
  FlagSet continuations;  // union of the rules' continuation flags
  std::size_t longest_condition = 0;
};

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept;
};

struct DictionaryFiles {
  std::filesystem::path aff;
  std::filesystem::path dic;
  bool operator==(const DictionaryFiles&) const = default;
};

class HunspellDict;

// The stems that begin with a prefix, in sorted order.
class WordCursor {
 public:
  WordCursor(std::string prefix, const HunspellDict& dict, std::size_t first, std::size_t count)
      : prefix_(std::move(prefix)), dict_(&dict), at_(first), count_(count) {}
  // The next stem with the prefix, or false at the end.
  bool next(std::string_view& stem);
  std::size_t position() const { return at_; }

 private:
  std::string prefix_;
  const HunspellDict* dict_;
  std::size_t at_;
  std::size_t count_;
};

class HunspellDict {
 public:
  // Builds the dictionary from the affix text and the word text (both UTF-8).
  static std::expected<HunspellDict, std::string> parse(std::string_view affix_text,
                                                        std::string_view word_text);
  // Reads both files, decodes them by the affix file's SET and parses them.
  static std::expected<HunspellDict, std::string> from_files(const std::filesystem::path& aff,
                                                             const std::filesystem::path& dic);

  std::size_t word_count() const { return stem_set_index.size(); }
  std::string_view stem(std::size_t i) const {
    return std::string_view(stems).substr(stem_offsets[i], stem_offsets[i + 1] - stem_offsets[i]);
  }
  const FlagSet& stem_flags(std::size_t i) const { return flag_sets[stem_set_index[i]]; }

  const FlagSet* lookup_stem(std::string_view text, const FlagSet& excluded) const;
  bool check(std::string_view word, const FlagSet& excluded) const;
  bool check_word_forms(std::string_view word, const FlagSet& excluded) const;
  bool check_suffixed(std::string_view text, const FlagSet& required, const FlagSet& excluded) const;
  bool carries_flag(std::string_view text, const FlagSet& flag, const FlagSet& excluded) const;
  WordCursor words_with_prefix(std::string_view prefix) const;
  std::vector<std::string> word_forms(std::string_view stem) const;

  FlagSet suggest_excluded() const { return forbidden_mask | nosuggest_mask; }

  std::unordered_map<std::string, std::vector<SuffixGroup>, StringHash, std::equal_to<>> suffix_index;
  FlagSet forbidden_mask;
  FlagSet nosuggest_mask;
  std::size_t max_suffix_chars = 0;
  FlagSet all_continuations;  // every continuation flag of a suffix rule
  // Bits keyed by the length, first and last byte of every appended text, so that most
  // endings of a word are ruled out without a hash lookup.
  std::vector<std::uint64_t> suffix_filter;
  std::string stems;
  std::vector<std::uint32_t> stem_offsets{0};
  std::vector<std::uint16_t> stem_set_index;
  std::vector<FlagSet> flag_sets;
  std::vector<std::uint32_t> stem_table;
  // The same table with the upper half of each stem's hash beside its index, so that a probe
  // rarely has to touch the stem text.
  std::vector<std::uint64_t> stem_slots;
  // A small Bloom filter over the stem hashes: most candidates of a suggestion search are not
  // stems, and the filter answers them from cache without probing the large table.
  std::vector<std::uint64_t> stem_filter;
  std::vector<char32_t> flag_table;
  std::vector<AffixEntry> prefixes;
  std::vector<AffixEntry> suffixes;
  std::string try_chars;
  std::string key_text;
  std::vector<std::vector<char32_t>> map_groups;
  std::vector<std::pair<std::string, std::string>> replacements;
};

using SharedDict = std::shared_ptr<const HunspellDict>;

inline std::size_t suffix_filter_key(std::string_view suffix) {
  if (suffix.empty())
    return 0;
  return ((suffix.size() & 63) << 10) | ((static_cast<unsigned char>(suffix.front()) & 31) << 5) |
         (static_cast<unsigned char>(suffix.back()) & 31);
}

// The hash of stem bytes shared by the table build and the lookup.
std::uint64_t stem_hash(std::string_view bytes);

// Reading and decoding the two files.
std::expected<std::string, std::string> read_dictionary_file(const std::filesystem::path& path);
std::expected<std::pair<std::string, std::string>, std::string> decode_dictionary_texts(
    std::string_view affix,
    std::string_view words);
std::string decode_single_byte(std::string_view bytes, std::u32string_view table);
std::string decode_latin2(std::string_view bytes);
std::string decode_koi8r(std::string_view bytes);
std::string decode_cp1251(std::string_view bytes);

// Case class of a word as the lookup sees it.
enum class WordCase : std::uint8_t { Lower, Title, Upper, Mixed };
WordCase word_case(std::string_view text);

}  // namespace scrivlane_proof
