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

struct Key128 {
  std::uint64_t lo = 0, hi = 0;
  bool operator==(const Key128&) const = default;
};
struct Key128Hash {
  std::size_t operator()(const Key128& k) const noexcept {
    return static_cast<std::size_t>((k.lo ^ (k.hi * 0x9E3779B97F4A7C15ull)) * 0xFF51AFD7ED558CCDull >> 7);
  }
};

class HyphenPatterns {
 public:
  static HyphenPatterns parse(std::string_view text);
  void add_pattern(std::string_view token);
  void add_exception(std::string_view token);
  std::optional<std::vector<std::uint8_t>> letter_values(const Chars& word) const;
  std::optional<Positions> hyphenate(const Chars& word) const;
  Positions hyphenate_word(const Chars& word) const;

  bool available() const { return !patterns_.empty(); }
  std::size_t pattern_count() const { return patterns_.size(); }
  const std::unordered_map<std::string, Positions>& exceptions() const { return exceptions_; }
  std::size_t max_pattern_letters() const { return max_pattern_letters_; }

 private:
  std::optional<std::uint8_t> code_of(char32_t c) const;

  std::array<std::uint8_t, 128> ascii_codes_{};
  std::vector<std::pair<char32_t, std::uint8_t>> other_codes_;
  std::uint8_t next_code_ = 2;
  std::unordered_map<Key128, std::vector<std::uint8_t>, Key128Hash> patterns_;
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

Positions hyphenation_points(std::string_view text, const HyphenationOptions& options, ProofLanguage language);
Positions hyphenate_words(std::string_view text, ProofLanguage language);
void shift_word_points(Positions& text_points, const Positions& word_points, const Chars& word,
                       std::uint64_t word_start);

bool is_hyphenation_vowel(char32_t c);
Positions hyphenate_by_vowel_rules(const Chars& word);
namespace en { Positions hyphenate_by_rules(const Chars& word); }
namespace bg { Positions hyphenate(const Chars& word); }
namespace ru { Positions hyphenate(const Chars& word); }
namespace tr { Positions hyphenate(const Chars& word); }
namespace pl {
std::vector<bool> nucleus_flags(const Chars& word);
Positions hyphenate_by_syllables(const Chars& word);
}  // namespace pl

}  // namespace scrivlane_proof
