#include <gtest/gtest.h>

#include "scrivlane/fonts/scripts.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

TEST(ScriptRuns, ChangeOnlyAtAnotherRealScript) {
  struct Case {
    std::string_view text;
    std::vector<ScriptRun> runs;
  };
  const Case cases[] = {
      {"", {{0, 0}}},
      {"plain ascii text of any length", {{0, 30}}},
      {"Latin λόγος", {{0, 6}, {6, 16}}},
      {"«—»", {{0, 7}}},
      {"12, שלום", {{0, 12}}},
      {"漢字ひらがなカタカナ", {{0, 30}}},
      {"cafe\xCC\x81 noir", {{0, 11}}},
      {"abc אבג def", {{0, 4}, {4, 11}, {11, 14}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(split_script_runs(c.text), c.runs);
  }
}

TEST(ScriptFallback, ListsAndRanks) {
  EXPECT_EQ(script_fallback_families(0x1F600).front(), "Segoe UI Emoji");
  EXPECT_TRUE(script_fallback_families(0x263A).empty());
  EXPECT_TRUE(script_fallback_families('A').empty());
  EXPECT_FALSE(needs_script_font('A'));
  EXPECT_TRUE(needs_script_font(0x0E01));
  EXPECT_TRUE(needs_script_font(0x1A20));  // Tai Tham
  struct Case {
    std::uint32_t ch;
    std::string_view family;
    std::size_t rank;
  };
  const Case cases[] = {
      {0x0E01, "tahoma", 2},
      {0x0E01, "Noto Sans Thai Looped", 6},
      {0x0E01, "Arial", 7},
      {'A', "Arial", 1},
      {0x0A85, "Nirmala UI", 0},
      {0x0A85, "Noto Sans GUJARATI", 1},
      {0x0A85, "Arial", 2},
      {0x1F600, "Noto Color Emoji", 2},
      {0x0D85, "Noto Sans Sinhala", 0 + 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    EXPECT_EQ(script_family_rank(c.ch, c.family), c.rank);
  }
}

TEST(FallbackRanking, RightToLeftPreferences) {
  EXPECT_EQ(rtl_family_rank("noto sans arabic"), 2u);
  EXPECT_EQ(rtl_family_rank("Noto Sans Arabic UI Bold"), 14u);
  EXPECT_EQ(rtl_family_rank("Carlito"), 14u);
  EXPECT_TRUE(is_rtl_char(0x0627));  // AL
  EXPECT_TRUE(is_rtl_char(0x0661));  // an Arabic-Indic digit, class AN
  EXPECT_TRUE(is_rtl_char(0x05D0));  // R
  EXPECT_FALSE(is_rtl_char('A'));
  FallbackKey a{0, false, 0, true, false, 50};
  FallbackKey b{0, false, 0, false, true, 0};
  EXPECT_LT(b, a);  // the default family before upright faces of others
  EXPECT_LT((FallbackKey{0, false, 3, true, true, 900}), (FallbackKey{0, true, 0, false, false, 0}));
}
