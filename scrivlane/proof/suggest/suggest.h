#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "scrivlane/proof/hunspell/dict.h"
#include "scrivlane/proof/records.h"

// Spelling suggestions: the entry by language and the family of dictionary-driven engines.
namespace scrivlane_proof {

// Replacement spellings for one word, best first.
std::vector<std::string> suggest(std::string_view word, std::uint64_t max_count, ProofLanguage language);

// One call's candidates: checks each text once, keeps the lowest cost per text and numbers
// acceptances in arrival order. Variant A also keeps never-suggest words out.
class SuggestionCollector {
 public:
  struct Entry {
    std::string text;
    std::uint32_t cost;
    std::uint64_t sequence;
  };

  SuggestionCollector(std::string word, const HunspellDict& dict, bool variant_a);
  void try_candidate(std::string_view text, std::uint32_t cost);
  void accept(std::string_view text, std::uint32_t cost);
  std::vector<Entry> entries() const;
  std::size_t count_at_most(std::uint32_t cost) const;

 private:
  std::string word_;
  const HunspellDict& dict_;
  bool variant_a_;
  FlagSet excluded_;
  std::unordered_set<std::string, StringHash, std::equal_to<>> tried_;
  std::unordered_map<std::string, std::pair<std::uint32_t, std::uint64_t>, StringHash, std::equal_to<>>
      found_;
  std::uint64_t counter_ = 0;
};

char32_t fold_letter(char32_t c, const std::vector<std::vector<char32_t>>& groups);

// The words one edit away, pass after pass in the order given: two unlike neighbours swapped, a
// letter deleted, a letter of `alphabet` inserted, a letter replaced by another of `alphabet`;
// edits stay below `bound` characters (up to it for an insertion). `take` gets each edited word
// with its pass, position and new letter (for a swap, the one moved forward) and stops the walk by
// returning false, as does this function then.
enum class EditPass { Swap, Delete, Insert, Replace };
using EditTaker =
    std::function<bool(const std::vector<char32_t>& edited, EditPass pass, std::size_t at, char32_t letter)>;
bool each_single_edit(const std::vector<char32_t>& chars,
                      std::size_t bound,
                      std::span<const char32_t> alphabet,
                      std::initializer_list<EditPass> passes,
                      const EditTaker& take);
void similar_words(const std::vector<char32_t>& chars,
                   const HunspellDict& dict,
                   SuggestionCollector& collector);

namespace cs {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit);
}
namespace hr {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit);
}
namespace it {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit);
}
namespace pl {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit);
}
namespace pt {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit);
}
namespace ru {
std::vector<std::string> suggest(std::string_view word, const HunspellDict& dict, std::uint64_t limit);
}

}  // namespace scrivlane_proof
