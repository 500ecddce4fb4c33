#include <gtest/gtest.h>

#include <cmath>

#include "scrivlane/doc/graphics.h"

namespace scrivlane_doc {
namespace {

ChartSeries series_of(std::size_t n) {
  ChartSeries s{"s", {}};
  for (std::size_t i = 0; i < n; ++i)
    s.values.emplace_back(static_cast<double>(i));
  return s;
}

TEST(Charts, Samples) {
  ChartSpec pie = ChartSpec::sample(ChartKind::Pie);
  EXPECT_EQ(pie.categories.front(), "North");
  EXPECT_EQ(pie.series.size(), 1u);
  EXPECT_EQ(pie.legend, Side::Bottom);
  EXPECT_EQ(ChartSpec::sample(ChartKind::Bar).series.size(), 3u);
}

TEST(Charts, NormalizeLimits) {
  ChartSpec c;
  c.categories = {"a", "b", "c"};
  c.series = {series_of(5)};
  c.normalize();
  EXPECT_EQ(c.categories.size(), 5u);
  EXPECT_EQ(c.categories[4], "");
  ChartSpec many;
  for (int i = 0; i < 300; ++i)
    many.series.push_back(series_of(1000));
  EXPECT_EQ(std::move(many).normalized().series.size(), 100u);
  ChartSpec wide;
  for (int i = 0; i < 30; ++i)
    wide.series.push_back(series_of(4001));
  wide.normalize();
  EXPECT_EQ(wide.series.size(), 25u);
  EXPECT_EQ(wide.series[0].values.size(), 4000u);
  ChartSpec empty;
  for (int i = 0; i < 300; ++i)
    empty.series.push_back(ChartSeries{});
  empty.normalize();
  EXPECT_EQ(empty.series.size(), 255u);
  ChartSpec gaps;
  gaps.series = {ChartSeries{"x", {NAN, INFINITY, 1.0}}};
  gaps.categories = {std::string(300, 'c'), "\t\n", "ok"};
  gaps.title = "   ";
  gaps.normalize();
  EXPECT_FALSE(gaps.series[0].values[0]);
  EXPECT_FALSE(gaps.series[0].values[1]);
  EXPECT_EQ(gaps.categories[0].size(), 255u);
  EXPECT_EQ(gaps.categories[1], "");
  EXPECT_FALSE(gaps.title);
}

TEST(SmartArt, LevelsSubtreesParents) {
  SmartArtSpec s;
  s.items = {{"a", 2}, {"b", 3}, {"c", 3}, {"d", 1}};
  s.normalize_items();
  std::vector<int> levels;
  for (auto& i : s.items)
    levels.push_back(i.level);
  EXPECT_EQ(levels, (std::vector<int>{0, 1, 2, 1}));
  SmartArtSpec lots;
  lots.items.resize(120);
  EXPECT_EQ(std::move(lots).normalized().items.size(), 100u);
  SmartArtSpec h = SmartArtSpec::sample(SmartArtLayout::Hierarchy);
  EXPECT_EQ(h.subtree_range(1), (std::pair<std::size_t, std::size_t>{2, 3}));
  EXPECT_EQ(h.subtree_range(0), (std::pair<std::size_t, std::size_t>{1, 6}));
  EXPECT_EQ(h.subtree_range(5), (std::pair<std::size_t, std::size_t>{6, 6}));
  EXPECT_FALSE(h.subtree_range(6));
  EXPECT_EQ(h.parent_indices(), (std::vector<std::optional<std::size_t>>{std::nullopt, 0, 1, 0, 3, 3}));
}

TEST(SmartArt, NameParsing) {
  EXPECT_EQ(parse_smart_art_layout("Hierarchy"), SmartArtLayout::Hierarchy);
  EXPECT_EQ(parse_smart_art_layout("basic venn"), SmartArtLayout::Venn);
  EXPECT_EQ(parse_smart_art_layout("BASIC-LIST"), SmartArtLayout::BasicList);
  EXPECT_EQ(parse_smart_art_layout("list"), SmartArtLayout::BasicList);
  EXPECT_FALSE(parse_smart_art_layout("Organization Chart"));
  EXPECT_EQ(parse_smart_art_colors("accent_3"), SmartArtColors::Accent3);
  EXPECT_EQ(parse_smart_art_colors("Accent 3"), SmartArtColors::Accent3);
  EXPECT_EQ(parse_chart_kind(" ColumnStacked "), ChartKind::ColumnStacked);
  EXPECT_EQ(parse_side("BOTTOM"), Side::Bottom);
  EXPECT_FALSE(parse_side("none"));
}

}  // namespace
}  // namespace scrivlane_doc
