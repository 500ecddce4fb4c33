#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scrivlane/doc/queries.h"
#include "scrivlane/doc/tests/doc_fixtures.h"

namespace scrivlane_doc {
namespace {

using fixtures::at;

TEST(TableBuilders, RowsOfEmptyCellsWithFixedWidth) {
  const auto rows = make_table_rows(2, 3, 50);
  ASSERT_EQ(rows.size(), 2u);
  for (const Row& row : rows) {
    ASSERT_EQ(row.cells.size(), 3u);
    EXPECT_EQ(row.controls, ControlWrap{});
    EXPECT_EQ(row.props, RowProps{});
    for (const Cell& cell : row.cells) {
      ASSERT_EQ(cell.blocks.size(), 1u);
      EXPECT_EQ(cell.blocks[0]->para()->text, "");
      EXPECT_EQ(cell.props.width, 50.0f);
      EXPECT_EQ(cell.props.span, 1u);
      EXPECT_EQ(cell.props.vmerge, VMerge::None);
    }
  }
  EXPECT_TRUE(make_table_rows(0, 3, 50).empty());
  EXPECT_EQ(make_table_cells(1000, 10).size(), Table::kMaxColumns);
  EXPECT_EQ(make_table_rows(100000, 1, 10).size(), Table::kMaxRows);
}

Row row_of(std::uint32_t grid_before, std::vector<std::pair<std::uint32_t, VMerge>> cells) {
  Row row;
  row.props.gridBefore = grid_before;
  for (auto [span, vmerge] : cells) {
    Cell cell;
    cell.props.span = span;
    cell.props.vmerge = vmerge;
    row.cells.push_back(std::move(cell));
  }
  return row;
}

TEST(TableQueries, ContinuedMergeColumns) {
  using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
  const Row above = row_of(0, {{1, VMerge::None}, {1, VMerge::Continue}, {1, VMerge::Continue}});
  const Row below = row_of(1, {{2, VMerge::None}, {0, VMerge::None}, {1, VMerge::None}});
  struct Case {
    std::string_view name;
    std::vector<Row> a;
    std::size_t from, to;
    std::vector<Row> b;
    Pairs expected;
  };
  const Case cases[] = {
      {"spans and skipped columns", {above}, 0, 3, {below}, {{1, 3}, {2, 4}}},
      {"range cuts the row", {above}, 2, 3, {below}, {{2, 4}}},
      {"range past the row", {above}, 1, 10, {below}, {{1, 3}, {2, 4}}},
      {"no rows below", {above}, 0, 3, {}, {{1, 0}, {2, 0}}},
      {"no rows above", {}, 0, 3, {below}, {}},
      {"spans capped at 63", {above}, 0, 3, {row_of(100, {{100, VMerge::None}})}, {{1, 126}, {2, 126}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(continued_merge_columns(c.a, c.from, c.to, c.b), c.expected);
  }
}

TEST(StoryQueries, AnyStoryHasFields) {
  Document d = Document::from_text("plain");
  Paragraph with_field = Paragraph::with_text("", {});
  ASSERT_TRUE(with_field.insert_object(0, FieldStart{"PAGE"}, {}));
  ASSERT_TRUE(with_field.insert_object(3, FieldEnd{}, {}));
  Part header;
  header.blocks = BlockList{make_block(with_field)};
  d.parts.mut()[2] = header;
  Part footer;
  d.parts.mut()[3] = footer;

  struct Case {
    std::vector<StoryRef> stories;
    bool expected;
  };
  const Case cases[] = {
      {{StoryRef::body()}, false},
      {{StoryRef::part(2)}, true},
      {{StoryRef::part(9)}, false},
      {{StoryRef::part(9), StoryRef::part(3), StoryRef::part(2)}, true},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stories.size());
    EXPECT_EQ(any_story_has_fields(d, c.stories), c.expected);
  }
}

TEST(ShapeQueries, ScalePointsToUnits) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string_view name;
    std::vector<PointF> points;
    float scale;
    std::size_t limit;
    std::vector<PointI> expected;
  };
  const Case cases[] = {
      {"fractions of the box", {{0.5f, 1.0f}, {0, 0}}, 21600, 1024, {{10800, 21600}, {0, 0}}},
      {"clamped", {{5.0f, -5.0f}}, 21600, 1024, {{86400, -86400}}},
      {"half away from zero", {{0.5f, -0.5f}, {1.5f, -2.5f}}, 1, 1024, {{1, -1}, {2, -3}}},
      {"not finite skipped", {{nan, 0}, {0, inf}, {1, 1}}, 2, 1024, {{2, 2}}},
      {"limit counts kept points", {{nan, 0}, {1, 1}, {2, 2}, {3, 3}}, 1, 2, {{1, 1}, {2, 2}}},
      {"huge scale saturates", {{1, -1}}, 3e38f, 10, {{86400, -86400}}},
      {"NaN scale gives zero", {{1, 1}}, nan, 10, {{0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(scale_points_to_units(c.points, c.scale, c.limit), c.expected);
  }
}

}  // namespace
}  // namespace scrivlane_doc
