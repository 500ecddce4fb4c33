#include <gtest/gtest.h>

#include <cmath>

#include "scrivlane/doc/resolve.h"

namespace scrivlane_doc {
namespace {

Style style(std::string id, StyleKind kind, std::optional<std::string> based_on = std::nullopt) {
  Style s;
  s.id = s.name = std::move(id);
  s.kind = kind;
  s.basedOn = std::move(based_on);
  return s;
}

TEST(ResolveChar, NothingSetAnywhere) {
  StyleSheet sheet;
  CharFormat f = resolve_char_props(sheet, std::nullopt, nullptr, CharProps{});
  EXPECT_EQ(f.font, "Aptos");
  EXPECT_EQ(f.size, 11.0f);
  EXPECT_EQ(f.color, DocColor{AutoColor{}});
  EXPECT_FALSE(f.highlight);
  EXPECT_EQ(f.vertAlign, VertAlign::Baseline);
  EXPECT_EQ(f.underline, Underline::None);
  EXPECT_EQ(f.scale, 100.0f);
}

TEST(ResolveChar, ClampsAndComplexScriptFallbacks) {
  StyleSheet sheet;
  CharProps run;
  run.size = 2000;
  run.scale = 0;
  run.position = -1000;
  run.kern = -3;
  run.bold = true;
  run.border = Border{BorderStyle::None, 1, std::nullopt, 0};
  CharFormat f = resolve_char_props(sheet, std::nullopt, nullptr, run);
  EXPECT_EQ(f.size, 1638.0f);
  EXPECT_EQ(f.scale, 1.0f);
  EXPECT_EQ(f.position, -800.0f);
  EXPECT_EQ(f.kern, 0.0f);
  EXPECT_TRUE(f.boldCs);
  EXPECT_FALSE(f.border);
  run.boldCs = false;
  EXPECT_FALSE(resolve_char_props(sheet, std::nullopt, nullptr, run).boldCs);
}

TEST(ResolveChar, SymbolFontOnlyFromTheRun) {
  StyleSheet sheet;
  sheet.defaultChr.symFont = "Wingdings";
  Style normal = style("Normal", StyleKind::Paragraph);
  normal.chr.symFont = "Symbol";
  sheet.styles = {normal};
  CharProps run;
  EXPECT_EQ(resolve_char_props(sheet, std::nullopt, nullptr, run).font, "Aptos");
  run.symFont = "Webdings";
  EXPECT_EQ(resolve_char_props(sheet, std::nullopt, nullptr, run).font, "Webdings");
  run.symFont = "  ";
  EXPECT_EQ(resolve_char_props(sheet, std::nullopt, nullptr, run).font, "Aptos");
}

TEST(ResolveChar, ChainsOfMixedKinds) {
  StyleSheet sheet;
  Style chr_base = style("CharBase", StyleKind::Character);
  chr_base.chr.italic = true;
  Style para = style("Body", StyleKind::Paragraph, "CharBase");
  para.chr.size = 14;
  Style para_base = style("ParaBase", StyleKind::Paragraph);
  para_base.chr.bold = true;
  Style run_style = style("RunStyle", StyleKind::Character, "ParaBase");
  run_style.chr.underline = Underline::Double;
  sheet.styles = {chr_base, para, para_base, run_style};
  CharFormat f = resolve_char_props(sheet, "Body", nullptr, CharProps{});
  EXPECT_EQ(f.size, 14.0f);
  EXPECT_FALSE(f.italic);
  CharProps run;
  run.style = "RunStyle";
  CharFormat g = resolve_char_props(sheet, std::nullopt, nullptr, run);
  EXPECT_TRUE(g.bold);
  EXPECT_EQ(g.underline, Underline::Double);
}

TEST(ResolvePara, DefaultsStyleNameAndClamps) {
  StyleSheet sheet;
  ParaFormat f = resolve_para_props(sheet, ParaProps{}, nullptr);
  EXPECT_EQ(f.style, "Normal");
  EXPECT_TRUE(f.widowControl);
  ParaProps p;
  p.spaceBeforeAuto = true;
  p.spaceBefore = 3;
  p.spaceAfter = 2000;
  p.dropCap = 12;
  p.frame = TextFrame{};
  p.outlineLevel = 9;
  p.numbering = NumRef{0, 1};
  p.lineSpacing = LineSpacing{LineRule::Exactly, 0.5f};
  ParaFormat g = resolve_para_props(sheet, p, nullptr);
  EXPECT_EQ(g.spaceBefore, 14.0f);
  EXPECT_EQ(g.spaceAfter, 1584.0f);
  EXPECT_EQ(g.dropCap, 10u);
  EXPECT_FALSE(g.frame);
  EXPECT_FALSE(g.outlineLevel);
  EXPECT_FALSE(g.numbering);
  EXPECT_EQ(g.lineSpacing.value, 0.7f);
  p.lineSpacing = LineSpacing{LineRule::Multiple, 0};
  EXPECT_EQ(resolve_para_props(sheet, p, nullptr).lineSpacing.value, 0.06f);
}

TEST(ResolvePara, TabStopMerge) {
  StyleSheet sheet;
  Style normal = style("Normal", StyleKind::Paragraph);
  normal.para.tabs = std::vector<TabStop>{{72, TabAlign::Left, TabLeader::None}};
  sheet.styles = {normal};
  auto tabs_with = [&](float pos, TabAlign align) {
    ParaProps p;
    p.tabs = std::vector<TabStop>{{pos, align, TabLeader::None}};
    return resolve_para_props(sheet, p, nullptr).tabs;
  };
  EXPECT_EQ(tabs_with(72.4f, TabAlign::Right).size(), 1u);
  EXPECT_EQ(tabs_with(72.5f, TabAlign::Right).size(), 2u);
  EXPECT_TRUE(tabs_with(72, TabAlign::Clear).empty());
}

TEST(ResolvePara, CharacterWidthIndents) {
  StyleSheet sheet;
  Style normal = style("Normal", StyleKind::Paragraph);
  normal.chr.size = 11;
  sheet.styles = {normal};
  ParaProps p;
  p.indentLeft = 50;
  p.indentLeftChars = 2;
  p.indentFirstChars = -1;
  ParaFormat f = resolve_para_props(sheet, p, nullptr);
  EXPECT_EQ(f.indentLeft, 22.0f);
  EXPECT_EQ(f.indentFirst, -11.0f);
}

TEST(ResolveTable, ChainAndParts) {
  StyleSheet sheet = StyleSheet::builtin();
  EXPECT_FALSE(resolve_table_style(sheet, "Normal"));
  auto grid = resolve_table_style(sheet, "GridTable4AccentBlue");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->parts.headerFill, parse_hex_colour("156082"));
  EXPECT_EQ(grid->para.spaceAfter, 0.0f);
  TableStyleParts parts;
  parts.headerChr.bold = true;
  PartFormat region;
  region.chr.italic = true;
  region.align = Align::Center;
  parts.regions[TablePart::FirstRow] = region;
  parts.regions[TablePart::Band2Horz] = region;
  PartFormat first = part_format(parts, TablePart::FirstRow);
  EXPECT_EQ(first.chr.bold, true);
  EXPECT_FALSE(first.chr.italic);
  EXPECT_EQ(first.align, Align::Center);
  EXPECT_EQ(part_format(parts, TablePart::Band2Horz), region);
  parts.totalBorderTop = Border{};
  EXPECT_TRUE(part_format(parts, TablePart::LastRow).borders->top);
}

}  // namespace
}  // namespace scrivlane_doc
