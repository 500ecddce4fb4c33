#include <gtest/gtest.h>

#include "core/search/search.h"

namespace {

using core_search::match_score;

TEST(MatchScore, RanksKindsOfMatchFromStrongestToWeakest) {
  struct Case {
    std::string_view query;
    int score;
  };
  const Case cases[] = {
      {"", 0},       {" ,.!", 0},        {"zpr", 0},     {"nova zpr", 0}, {"ZPR NOV", 0},
      {"nz", 1},     {"n", 0},           {"vazp", 2},    {"zrpava", 3},   {"zprvaa", 3},
      {"zx", 255},   {"no zrpava", 255}, {"Nová", 0},    {"NOVÁ", 0},     {"nova, zpr!", 0},
      {"a zpr", 2},  {"zprav", 0},       {"zprava!", 0}, {"zpravax", 3},  {"zpava", 3},
      {"xprava", 3}, {"xxrava", 255},    {"ova", 2},     {"nz zp", 255},  {"va zp", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(match_score(c.query, "Nová Zpráva"), c.score);
  }
}

TEST(MatchScore, IgnoresDiacriticsCaseAndPunctuation) {
  struct Case {
    std::string_view query, candidate;
    int score;
  };
  const Case cases[] = {
      {"lodz", "Łódź", 0},
      {"strasse", "Straße", 0},
      {"ae", "Æsir", 0},
      {"oe", "Œuvre", 0},
      {"dj", "Đorđe Jović", 1},
      {"jan", "Novák, Jan (IT)", 0},
      {"nj", "Novák Jan", 1},
      {"z", "", 255},
      {"", "", 0},
      {"mueller", "Müller", 3},
      {"mxeller", "Müller", 255},
      {"muller", "Müller", 0},
      {"ﬁle", "file", 0},
      {"2", "Tým ²", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.query) + " / " + std::string(c.candidate));
    EXPECT_EQ(match_score(c.query, c.candidate), c.score);
  }
}

TEST(Fold, SpellsOutLettersThatDoNotDecompose) {
  struct Case {
    std::string_view text, folded;
  };
  const Case cases[] = {
      {"Łódź", "lodz"},
      {"lodz", "lodz"},
      {"Straße", "strasse"},
      {"Æ", "ae"},
      {"ØĐŁÆŒ", "odlaeoe"},
      {"Ħı", "hi"},
      {"ð", "d"},
      {"Ǆ", "dz"},
      {"", ""},
      {"Příliš žluťoučký", "prilis zlutoucky"},
      {"ﬃ", "ffi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(core_search::fold(c.text), c.folded);
  }
}

TEST(Fold, KeepingCaseDropsMarksAndSpellsOutLettersInTheirOwnCase) {
  struct Case {
    std::string_view text, folded;
  };
  const Case cases[] = {
      {"Łódź", "Lodz"},
      {"Příliš Žluťoučký", "Prilis Zlutoucky"},
      {"Straße", "Strasse"},
      {"ØĐŁÆŒ", "ODLAEOE"},
      {"æ", "ae"},
      {"ﬃ", "ffi"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(core_search::fold_keep_case(c.text), c.folded);
  }
}

TEST(Lower, MapsWholeTextsWithTheirContext) {
  EXPECT_EQ(core_search::lower("ÉMA NOVÁ"), "éma nová");
  EXPECT_EQ(core_search::lower("ΟΔΟΣ ΣΑ"), "οδος σα");
  EXPECT_EQ(core_search::lower("İ"), "i̇");
  EXPECT_EQ(core_search::lower(""), "");
}

TEST(Words, KeepsSegmentsWithLettersOrDigits) {
  EXPECT_EQ(core_search::words("nova zprava"), (std::vector<std::u32string>{U"nova", U"zprava"}));
  EXPECT_EQ(core_search::words("a.b, -- c3 ! 42"), (std::vector<std::u32string>{U"a.b", U"c3", U"42"}));
  EXPECT_EQ(core_search::words(" ,.! "), std::vector<std::u32string>{});
  EXPECT_EQ(core_search::initials({U"nova", U"zprava"}), U"nz");
}

TEST(WithinOneEdit, CountsOneEditAtMost) {
  struct Case {
    std::u32string_view word, query;
    std::size_t length;
    bool within;
  };
  const Case cases[] = {
      {U"zprava", U"zrpava", 6, true}, {U"zprava", U"zprav", 5, true},   {U"zprava", U"zprav", 6, true},
      {U"zprava", U"zpxava", 6, true}, {U"zprava", U"zxxava", 6, false}, {U"zprava", U"zprava", 7, false},
      {U"ab", U"ba", 2, true},         {U"abc", U"cab", 3, false},       {U"", U"a", 0, true},
      {U"", U"ab", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.word.begin(), c.word.end()) + " " +
                 std::string(c.query.begin(), c.query.end()));
    EXPECT_EQ(core_search::within_one_edit(c.word, c.query, c.length), c.within);
  }
}

}  // namespace
