#include <gtest/gtest.h>

#include <cmath>

#include "scrivlane/formats/table_helpers.h"

using namespace scrivlane_formats;

TEST(LatexColumns, WidthsLessPaddingInHundredths) {
  struct Case {
    std::vector<float> widths;
    std::string_view spec;
  };
  const Case cases[] = {
      {{100, 50}, "p{88pt}|p{38pt}|"},
      {{24}, "p{12pt}|"},
      {{0}, "p{12pt}|"},
      {{-5}, "p{12pt}|"},
      {{NAN}, "p{12pt}|"},
      {{100.456f}, "p{88.46pt}|"},
      {{72.5f}, "p{60.5pt}|"},
      {{117.333f}, "p{105.33pt}|"},
      {{}, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(latex_column_spec(c.widths), c.spec);
}

TEST(RtfCells, HeaderTextBecomesBold) {
  FlatCell cell;
  cell.header = true;
  FlatParagraph paragraph;
  paragraph.inlines.items = {InlineText{"a", {}}, InlineOther{"field"}, InlineText{"b", {}}};
  FlatTable nested;
  FlatCell inner;
  inner.blocks.push_back({paragraph});
  nested.rows.push_back({inner});
  cell.blocks.push_back({paragraph});
  cell.blocks.push_back({nested});

  auto blocks = rtf_cell_blocks(cell);
  ASSERT_EQ(blocks.size(), 2u);
  const auto& items = std::get<FlatParagraph>(blocks[0].value).inlines.items;
  EXPECT_TRUE(std::get<InlineText>(items[0]).props.bold);
  EXPECT_EQ(std::get<InlineOther>(items[1]).content, "field");
  EXPECT_TRUE(std::get<InlineText>(items[2]).props.bold);
  const auto& inner_items =
      std::get<FlatParagraph>(std::get<FlatTable>(blocks[1].value).rows[0][0].blocks[0].value).inlines.items;
  EXPECT_FALSE(std::get<InlineText>(inner_items[0]).props.bold);
  EXPECT_FALSE(
      std::get<InlineText>(std::get<FlatParagraph>(cell.blocks[0].value).inlines.items[0]).props.bold);

  cell.header = false;
  auto plain = rtf_cell_blocks(cell);
  EXPECT_FALSE(std::get<InlineText>(std::get<FlatParagraph>(plain[0].value).inlines.items[0]).props.bold);
}
