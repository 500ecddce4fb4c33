#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scrivlane/proof/hunspell/dict.h"

// Turkish: the dictionary's suffix rules with numeric flags, read by a reader of its own, and
// the word check with Turkish casing and proper names before an apostrophe.
namespace scrivlane_proof {

class TurkishDict {
 public:
  struct SuffixRule {
    std::string strip;
    std::string appended;
    std::string condition;
  };

  static TurkishDict parse(std::string_view affix_text, std::string_view word_text);
  static TurkishDict empty() { return {}; }
  bool contains(std::string_view word) const;
  std::size_t word_count() const { return words_.size(); }

 private:
  std::unordered_map<std::string, std::vector<std::uint16_t>, StringHash, std::equal_to<>> words_;
  std::unordered_map<std::uint16_t, std::vector<SuffixRule>> rules_;
  std::unordered_map<std::string,
                     std::vector<std::pair<std::uint16_t, std::uint16_t>>,
                     StringHash,
                     std::equal_to<>>
      index_;
  std::size_t longest_ = 0;
};

namespace tr {
std::shared_ptr<const TurkishDict> dictionary();
void reset_dictionary();
bool check_word(const TurkishDict& dict, std::string_view word);
bool any_part_rejected(const TurkishDict& dict, std::string_view word);
std::vector<std::string> suggest(const TurkishDict& dict, std::string_view word, std::size_t limit);
}  // namespace tr

}  // namespace scrivlane_proof
