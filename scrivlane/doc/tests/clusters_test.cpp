#include <gtest/gtest.h>

#include "scrivlane/doc/clusters.h"

namespace scrivlane_doc {
namespace {

TEST(GraphemeBoundary, ClustersOfSeveralCharacters) {
  // Khmer consonant, coeng, consonant, vowel sign: 3 bytes each.
  const std::string khmer = "\u179F\u17D2\u179A\u17B8";
  struct C {
    std::string_view text;
    std::size_t offset;
    bool boundary;
  };
  const C cases[] = {
      {khmer, 0, true},  {khmer, 6, false},      {khmer, 9, false},          {khmer, 12, true},
      {khmer, 1, false}, {"e\u0301x", 1, false}, {"e\u0301x", 3, true},      {"ab", 1, true},
      {"ab", 7, true},   {"", 0, true},          {"\u1000\u103A", 3, false}, {"\r\n", 1, false},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset);
    EXPECT_EQ(is_grapheme_boundary(c.text, c.offset), c.boundary);
  }
}

TEST(MyanmarSyllables, BreaksBeforeConsonantsThatStartASyllable) {
  struct C {
    std::string_view text;
    std::vector<std::size_t> breaks;
  };
  const C cases[] = {
      // The second U+1019 starts a syllable; U+1014 does not, the asat after it closes the one before.
      {"\u1019\u103C\u1014\u103A\u1019\u102C", {12}},
      {"\u1019", {}},
      {"", {}},
      {"\u1019\u1039\u1018", {}},
      {"\u1000\u1001\u103B\u103A", {}},
      {"a\u1000", {}},
  };
  for (const C& c : cases)
    EXPECT_EQ(myanmar_syllable_breaks(c.text), c.breaks);
}

}  // namespace
}  // namespace scrivlane_doc
