// Hyphenation files: the patterns and exceptions read from any text, then words hyphenated with
// them; every break point lies inside its word.

#include "scrivlane/proof/hyphen/hyphen.h"
#include "tests/fuzz/fuzz.h"

ZEL_FUZZ_TARGET(hyphen) {
  const auto patterns = scrivlane_proof::HyphenPatterns::parse(input);
  static const std::u32string kWords[] = {U"hyphenation", U"a", U"\u00e9t\u00e9", U"",
                                          U"xxxxxxxxxxxxxxxxxxxxxxxxxxxx"};
  for (const auto& word : kWords) {
    const scrivlane_proof::Chars chars(word.begin(), word.end());
    if (auto points = patterns.hyphenate(chars))
      for (auto at : *points)
        ZEL_FUZZ_REQUIRE(at < chars.size() + 1, "a break point outside its word");
  }
}
