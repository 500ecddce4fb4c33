#include <gtest/gtest.h>

#include "scrivlane/doc/styles.h"

namespace scrivlane_doc {
namespace {

Style style(std::string id, std::optional<std::string> based_on = std::nullopt, std::string name = "") {
  Style s;
  s.id = std::move(id);
  s.name = name.empty() ? s.id : name;
  s.basedOn = std::move(based_on);
  return s;
}

std::vector<std::string> ids(const std::vector<const Style*>& chain) {
  std::vector<std::string> out;
  for (const Style* s : chain)
    out.push_back(s->id);
  return out;
}

TEST(StyleChain, CyclesLimitsAndMissingParents) {
  StyleSheet sheet;
  sheet.styles = {style("Self", "Self"), style("A", "B"), style("B", "A"), style("Orphan", "Missing")};
  EXPECT_EQ(ids(sheet.style_chain("Self")), (std::vector<std::string>{"Self"}));
  EXPECT_EQ(ids(sheet.style_chain("A")), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(ids(sheet.style_chain("B")), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(ids(sheet.style_chain("Orphan")), (std::vector<std::string>{"Orphan"}));
  EXPECT_TRUE(sheet.style_chain("None").empty());
  StyleSheet line;
  for (int i = 0; i < 40; ++i)
    line.styles.push_back(style("S" + std::to_string(i), "S" + std::to_string(i + 1)));
  auto chain = line.style_chain("S0");
  ASSERT_EQ(chain.size(), 32u);
  EXPECT_EQ(chain.front()->id, "S31");
  EXPECT_EQ(chain.back()->id, "S0");
}

TEST(StyleLookups, FindGetAndNewIds) {
  StyleSheet sheet;
  sheet.styles = {style("Heading1", std::nullopt, "Heading 1"), style("Dup"),
                  style("Dup", std::nullopt, "second")};
  EXPECT_EQ(sheet.find_style("heading 1")->id, "Heading1");
  EXPECT_EQ(sheet.get("heading1"), nullptr);
  EXPECT_EQ(sheet.get("Heading 1"), nullptr);
  EXPECT_EQ(sheet.get("Dup")->name, "Dup");
  StyleSheet accent;
  accent.styles = {style("x", std::nullopt, "\xC3\x89t\xC3\xA9")};
  EXPECT_EQ(accent.find_style("\xC3\xA9t\xC3\xA9"), nullptr);

  StyleSheet ids_sheet;
  EXPECT_EQ(ids_sheet.new_style_id("My Style!"), "MyStyle");
  ids_sheet.styles = {style("MyStyle"), style("MyStyle1")};
  EXPECT_EQ(ids_sheet.new_style_id("My Style!"), "MyStyle2");
  EXPECT_EQ(ids_sheet.new_style_id("!!"), "Style");
  ids_sheet.styles.push_back(style("Style"));
  EXPECT_EQ(ids_sheet.new_style_id("?"), "Style1");
}

TEST(StyleLookups, PutAndRemove) {
  StyleSheet sheet;
  sheet.styles = {style("A"), style("B", "A"), style("C")};
  Style replacement = style("C");
  replacement.name = "new";
  sheet.put_style(replacement);
  EXPECT_EQ(sheet.styles.size(), 3u);
  EXPECT_EQ(sheet.styles[2].name, "new");
  StyleSheet loop;
  loop.styles = {style("A", "B"), style("B", "A")};
  auto removed = loop.remove_style("A");
  ASSERT_TRUE(removed);
  EXPECT_FALSE(loop.styles[0].basedOn);
  EXPECT_FALSE(loop.remove_style("zzz"));
}

TEST(BuiltinSheet, ShapeAndQuickStyles) {
  StyleSheet sheet = StyleSheet::builtin();
  ASSERT_EQ(sheet.styles.size(), 54u);
  EXPECT_EQ(sheet.styles[0].id, "Normal");
  EXPECT_EQ(sheet.styles.back().id, "ListTable3AccentPurple");
  EXPECT_EQ(sheet.get("GridTable4AccentPurple")->name, "Grid Table 4 \u2013 Purple");
  EXPECT_EQ(sheet.get("Heading1Char"), nullptr);
  EXPECT_EQ(sheet.get("Heading1")->priority, 10u);
  for (const Style& s : sheet.styles)
    EXPECT_FALSE(s.default_) << s.id;
  EXPECT_EQ(sheet.defaultChr.size, 12.0f);

  StyleSheet loaded;
  loaded.add_builtin_quick_styles();
  ASSERT_EQ(loaded.styles.size(), 17u);
  EXPECT_EQ(loaded.styles[0].id, "Normal");
  EXPECT_EQ(loaded.styles.back().id, "ListParagraph");

  StyleSheet renamed;
  Style h = style("MyHeading", std::nullopt, "HEADING 1");
  h.builtin = true;
  renamed.styles = {h};
  renamed.add_builtin_quick_styles();
  EXPECT_TRUE(renamed.styles[0].quick);
  EXPECT_EQ(renamed.styles[0].priority, 10u);
  EXPECT_EQ(renamed.get("Heading1"), nullptr);
}

TEST(TableStyleParts, OverlayMergesBordersSideBySide) {
  TableStyleParts mine, other;
  Borders b;
  b.top = Border{};
  mine.borders = b;
  Borders o;
  o.left = Border{BorderStyle::Double, 1, std::nullopt, 0};
  other.borders = o;
  other.headerChr.bold = true;
  other.regions[TablePart::LastRow].fill = Rgb{1, 2, 3};
  mine.overlay(other);
  EXPECT_TRUE(mine.borders->top);
  EXPECT_TRUE(mine.borders->left);
  EXPECT_EQ(mine.headerChr.bold, true);
  EXPECT_EQ(mine.regions.at(TablePart::LastRow).fill, (Rgb{1, 2, 3}));
}

}  // namespace
}  // namespace scrivlane_doc
