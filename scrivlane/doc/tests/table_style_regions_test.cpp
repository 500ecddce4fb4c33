#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scrivlane/doc/styles.h"

namespace scrivlane_doc {
namespace {

Border line(float width) {
  return Border{BorderStyle::Single, width, std::nullopt, 0};
}

Borders sides(std::optional<Border> top, std::optional<Border> left) {
  Borders b;
  b.top = top;
  b.left = left;
  return b;
}

Borders all_six(float width) {
  Borders b;
  b.top = b.left = b.bottom = b.right = b.between = b.inside_v = line(width);
  return b;
}

PartFormat full_format() {
  PartFormat f;
  f.chr.bold = true;
  f.fill = Rgb{10, 20, 30};
  f.borders = sides(line(1), line(2));
  f.align = Align::Center;
  f.vAlign = VAlignCell::Bottom;
  return f;
}

TEST(TableRegionNames, ParseIsExactAndCaseSensitive) {
  const char* names[] = {"wholeTable", "firstRow",  "lastRow",   "firstCol",  "lastCol",
                         "band1Vert",  "band2Vert", "band1Horz", "band2Horz", "neCell",
                         "nwCell",     "seCell",    "swCell"};
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(parse_table_region(names[i]), static_cast<TableRegion>(i));
  }
  for (const char* bad : {"FirstRow", "", "wholetable", "firstRow ", "band3Horz"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parse_table_region(bad), std::nullopt);
  }
}

TEST(PartFormatOverlay, SetValuesWinAndBordersMergeSideBySide) {
  PartFormat top_only;
  top_only.borders = sides(line(1), std::nullopt);
  PartFormat left_only;
  left_only.borders = sides(std::nullopt, line(9));
  PartFormat every_side;
  every_side.borders = all_six(1);
  Borders every_side_new_left = all_six(1);
  every_side_new_left.left = line(9);
  PartFormat styled;
  styled.chr.italic = true;
  styled.fill = Rgb{1, 1, 1};
  styled.align = Align::Right;
  styled.vAlign = VAlignCell::Top;
  PartFormat restyled;
  restyled.chr.bold = true;
  restyled.fill = Rgb{2, 2, 2};
  restyled.vAlign = VAlignCell::Center;

  struct Case {
    const char* name;
    PartFormat base, over;
    std::function<void(PartFormat&)> expect;
  };
  const Case cases[] = {
      {"no borders over a top border", top_only, PartFormat{}, [](PartFormat&) {}},
      {"left over all six", every_side, left_only, [&](PartFormat& f) { f.borders = every_side_new_left; }},
      {"left over none", PartFormat{}, left_only, [&](PartFormat& f) { f.borders = left_only.borders; }},
      {"settings", styled, restyled,
       [](PartFormat& f) {
         f.chr.bold = true;
         f.fill = Rgb{2, 2, 2};
         f.vAlign = VAlignCell::Center;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PartFormat expected = c.base;
    c.expect(expected);
    PartFormat base = c.base;
    base.overlay(c.over);
    EXPECT_EQ(base, expected);
  }
}

TEST(TableStylePartsSetRegion, FixedFieldsTakeWhatTheyHoldAndRegionsTheRest) {
  PartFormat bold;
  bold.chr.bold = true;
  PartFormat valign_only;
  valign_only.vAlign = VAlignCell::Center;
  PartFormat top_border;
  top_border.borders = sides(line(3), std::nullopt);
  PartFormat top_and_left;
  top_and_left.borders = sides(line(3), line(4));
  TableStyleParts with_header;
  with_header.headerFill = Rgb{5, 5, 5};
  with_header.headerChr.italic = true;
  with_header.regions[TableRegion::FirstRow] = valign_only;
  TableStyleParts with_corner;
  with_corner.regions[TableRegion::NeCell] = full_format();

  struct Case {
    const char* name;
    TableStyleParts start;
    TableRegion region;
    PartFormat format;
    std::function<void(TableStyleParts&)> expect;
  };
  const Case cases[] = {
      {"bold header", {}, TableRegion::FirstRow, bold, [](TableStyleParts& p) { p.headerChr.bold = true; }},
      {"header cell alignment",
       {},
       TableRegion::FirstRow,
       valign_only,
       [&](TableStyleParts& p) { p.regions[TableRegion::FirstRow] = valign_only; }},
      {"unset clears the header", with_header, TableRegion::FirstRow, PartFormat{}, [](TableStyleParts&) {}},
      {"total row top border",
       {},
       TableRegion::LastRow,
       top_border,
       [](TableStyleParts& p) { p.totalBorderTop = line(3); }},
      {"total row top and left",
       {},
       TableRegion::LastRow,
       top_and_left,
       [](TableStyleParts& p) {
         p.totalBorderTop = line(3);
         p.totalBorders = sides(std::nullopt, line(4));
       }},
      {"whole table",
       {},
       TableRegion::WholeTable,
       full_format(),
       [](TableStyleParts& p) {
         p.fill = Rgb{10, 20, 30};
         p.borders = sides(line(1), line(2));
         p.regions[TableRegion::WholeTable].vAlign = VAlignCell::Bottom;
       }},
      {"band column",
       {},
       TableRegion::Band1Vert,
       full_format(),
       [](TableStyleParts& p) {
         p.colBandChr.bold = true;
         p.colBandFill = Rgb{10, 20, 30};
         p.colBandBorders = sides(line(1), line(2));
         p.regions[TableRegion::Band1Vert].align = Align::Center;
         p.regions[TableRegion::Band1Vert].vAlign = VAlignCell::Bottom;
       }},
      {"second band whole",
       {},
       TableRegion::Band2Horz,
       full_format(),
       [](TableStyleParts& p) { p.regions[TableRegion::Band2Horz] = full_format(); }},
      {"corner cleared", with_corner, TableRegion::NeCell, PartFormat{}, [](TableStyleParts&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TableStyleParts expected;
    c.expect(expected);
    TableStyleParts parts = c.start;
    parts.set_region(c.region, c.format);
    EXPECT_EQ(parts, expected);
  }
}

TEST(StyleRegionFormat, EveryRegionReadsBackWhatWasWritten) {
  for (int i = 0; i < 13; ++i) {
    const auto region = static_cast<TableRegion>(i);
    SCOPED_TRACE(i);
    Style style;
    style.kind = StyleKind::Table;
    style.set_region_format(region, full_format());
    EXPECT_EQ(style.region_format(region), full_format());
    for (int j = 0; j < 13; ++j) {
      if (j == i)
        continue;
      EXPECT_EQ(style.region_format(static_cast<TableRegion>(j)), PartFormat{}) << j;
    }
    style.set_region_format(region, PartFormat{});
    EXPECT_EQ(style.table, std::nullopt);
    EXPECT_EQ(style.region_format(region), PartFormat{});
  }
}

TEST(StyleRegionFormat, WholeTableBelongsToTheStyle) {
  Style style;
  style.chr.italic = true;
  style.para.align = Align::Right;
  PartFormat expected;
  expected.chr.italic = true;
  expected.align = Align::Right;
  EXPECT_EQ(style.region_format(TableRegion::WholeTable), expected);

  style.set_region_format(TableRegion::WholeTable, full_format());
  EXPECT_EQ(style.chr, full_format().chr);
  EXPECT_EQ(style.para.align, Align::Center);
  ASSERT_TRUE(style.table);
  EXPECT_TRUE(style.table->fill);
}

TEST(StyleRegionFormat, ClearingTheOnlyRegionDropsTheTableRecord) {
  Style style;
  style.table.emplace();
  style.table->headerFill = Rgb{1, 2, 3};
  style.set_region_format(TableRegion::FirstRow, PartFormat{});
  EXPECT_EQ(style.table, std::nullopt);

  Style banded = Style::builtin_table("T", "T", {});
  banded.set_region_format(TableRegion::FirstRow, PartFormat{});
  EXPECT_TRUE(banded.table) << "band sizes still set";
}

TEST(TableStylePartsOverlay, DerivedRegionsWinAndMissingOnesStay) {
  TableStyleParts base;
  base.headerFill = Rgb{1, 1, 1};
  base.set_region(TableRegion::SwCell, full_format());
  base.bandSize = 2;
  TableStyleParts derived;
  derived.headerFill = Rgb{2, 2, 2};
  PartFormat ne;
  ne.vAlign = VAlignCell::Top;
  derived.set_region(TableRegion::NeCell, ne);

  TableStyleParts merged = base;
  merged.overlay(derived);
  EXPECT_EQ(merged.headerFill, (Rgb{2, 2, 2}));
  EXPECT_EQ(merged.bandSize, 2u);
  EXPECT_EQ(merged.regions.at(TableRegion::SwCell), full_format());
  EXPECT_EQ(merged.regions.at(TableRegion::NeCell), ne);
}

}  // namespace
}  // namespace scrivlane_doc
