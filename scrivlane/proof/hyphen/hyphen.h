#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "scrivlane/proof/records.h"

// Hyphenation: Liang patterns in TeX notation, the English word list's break marks and syllable
// rules, and the selection of the points a paragraph may break at.
namespace scrivlane_proof {

using Chars = std::vector<char32_t>;
using Positions = std::vector<std::uint64_t>;

class HyphenPatterns {
 public:
  static HyphenPatterns parse(std::string_view text);
  void add_pattern(std::string_view token);
  void add_exception(std::string_view token);
  std::optional<std::vector<std::uint8_t>> letter_values(const Chars& word) const;
  std::optional<Positions> hyphenate(const Chars& word) const;
  // The break points of `word` into `out` (its buffer reused); false, and `out` left empty, when
  // the word has a letter the set never uses.
  bool hyphenate_into(const Chars& word, Positions& out) const;
  Positions hyphenate_word(const Chars& word) const;

  bool available() const { return pattern_count_ != 0; }
  std::size_t pattern_count() const { return pattern_count_; }
  const std::unordered_map<std::string, Positions>& exceptions() const { return exceptions_; }
  std::size_t max_pattern_letters() const { return max_pattern_letters_; }

 private:
  std::optional<std::uint8_t> code_of(char32_t c) const;
  std::uint32_t child(std::uint32_t node, std::uint8_t code) const;
  std::uint32_t add_child(std::uint32_t node, std::uint8_t code);
  // The inter-letter values of ".word." into `values` (one more than the codes); false when a
  // letter has no code.
  bool fill_values(const Chars& word,
                   std::vector<std::uint8_t>& codes,
                   std::vector<std::uint8_t>& values) const;

  std::array<std::uint8_t, 128> ascii_codes_{};
  std::vector<std::pair<char32_t, std::uint8_t>> other_codes_;
  std::uint8_t next_code_ = 2;
  // The patterns as a trie over letter codes (node 0 the root). An edge is one slot of an
  // open-addressing table keyed by (node, code): the key plus one in the high half, the child in
  // the low half, 0 for a free slot. A node that ends a pattern points into `values_`, where its
  // digits (one more than its depth) follow a length byte.
  std::vector<std::uint64_t> edges_;
  std::size_t edge_count_ = 0;
  std::array<std::uint32_t, 64> root_children_{};  // every walk starts here: looked up directly
  std::vector<std::uint32_t> node_values_;         // offset into values_ plus one; 0 for none
  std::vector<std::uint8_t> values_;
  std::size_t pattern_count_ = 0;
  std::unordered_map<std::string, Positions> exceptions_;
  std::size_t max_pattern_letters_ = 0;
};

enum class PatternSet { German, Italian, Polish, Portuguese, EnglishUs };
const HyphenPatterns& pattern_set(PatternSet set);

struct HyphenationOptions {
  std::uint64_t min_word = 5;
  std::uint64_t min_before = 2;
  std::uint64_t min_after = 2;
  bool allow_capitalized = true;
};

Positions hyphenation_points(std::string_view text,
                             const HyphenationOptions& options,
                             ProofLanguage language);
// The same into `out` (cleared first), so that a caller going word by word reuses one buffer.
void hyphenation_points(std::string_view text,
                        const HyphenationOptions& options,
                        ProofLanguage language,
                        Positions& out);
Positions hyphenate_words(std::string_view text, ProofLanguage language);
void shift_word_points(Positions& text_points,
                       const Positions& word_points,
                       const Chars& word,
                       std::uint64_t word_start);

bool is_hyphenation_vowel(char32_t c);
Positions hyphenate_by_vowel_rules(const Chars& word);
namespace en {
Positions hyphenate_by_rules(const Chars& word);
}
namespace bg {
Positions hyphenate(const Chars& word);
}
namespace ru {
Positions hyphenate(const Chars& word);
}
namespace tr {
Positions hyphenate(const Chars& word);
}
namespace pl {
std::vector<bool> nucleus_flags(const Chars& word);
Positions hyphenate_by_syllables(const Chars& word);
}  // namespace pl

}  // namespace scrivlane_proof
