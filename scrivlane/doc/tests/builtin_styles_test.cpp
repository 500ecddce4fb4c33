#include <gtest/gtest.h>

#include "scrivlane/doc/styles.h"

namespace scrivlane_doc {
namespace {

TEST(BuiltinStyleRecords, CharacterStyleCarriesOnlyItsProperties) {
  CharProps bold;
  bold.bold = true;
  Style expected;
  expected.id = "Strong";
  expected.name = "Strong";
  expected.kind = StyleKind::Character;
  expected.basedOn = "DefaultParagraphFont";
  expected.chr = bold;
  expected.priority = 22;
  expected.quick = true;
  expected.builtin = true;
  EXPECT_EQ(Style::builtin_character("Strong", "Strong", 22, bold), expected);
  EXPECT_EQ(*StyleSheet::builtin().get("Strong"), expected);
}

TEST(BuiltinStyleRecords, TableStyleBandsOneRowAndColumnWhateverItIsGiven) {
  struct Case {
    const char* name;
    std::optional<std::uint32_t> band, col_band;
  };
  const Case cases[] = {{"unset", std::nullopt, std::nullopt}, {"two rows", 2, std::nullopt}, {"wide", 2, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableStyleParts parts;
    parts.bandSize = c.band;
    parts.colBandSize = c.col_band;
    parts.headerFill = Rgb{1, 2, 3};
    Style expected;
    expected.id = "Mine";
    expected.name = "My Table";
    expected.kind = StyleKind::Table;
    expected.basedOn = "TableNormal";
    expected.para.spaceAfter = 0;
    expected.para.lineSpacing = LineSpacing{LineRule::Multiple, 1.0f};
    expected.priority = 60;
    expected.builtin = true;
    expected.table = parts;
    expected.table->bandSize = 1;
    expected.table->colBandSize = 1;
    EXPECT_EQ(Style::builtin_table("Mine", "My Table", parts), expected);
  }
}

}  // namespace
}  // namespace scrivlane_doc
