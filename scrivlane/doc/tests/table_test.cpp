#include <gtest/gtest.h>

#include "scrivlane/doc/block.h"

namespace scrivlane_doc {
namespace {

TEST(TableNew, ClampsSizes) {
  Table tiny = Table::with_size(0, 0, 500);
  EXPECT_EQ(tiny.rows.size(), 1u);
  EXPECT_EQ(tiny.grid.size(), 1u);
  Table wide = Table::with_size(2, 100, 600);
  EXPECT_EQ(wide.grid.size(), 63u);
  EXPECT_FLOAT_EQ(wide.grid[0], 600.0f / 63.0f);
  Table narrow = Table::with_size(1, 4, 10);
  EXPECT_EQ(narrow.grid, (std::vector<float>(4, 6.0f)));
  EXPECT_EQ(narrow.props.style, "TableGrid");
  EXPECT_TRUE(narrow.props.look.headerRow);
  EXPECT_FALSE(narrow.props.look.totalRow);
  EXPECT_EQ(narrow.rows[0].cells[0].blocks.size(), 1u);
}

TEST(TableRows, InsertCopiesModelAndMerges) {
  Table t = Table::with_size(3, 1, 100);
  t.rows[0].props.header = true;
  t.insert_row(0, 0);
  EXPECT_FALSE(t.rows[0].props.header);
  Table m = Table::with_size(2, 1, 100);
  m.rows[0].cells[0].props.vmerge = VMerge::Restart;
  m.rows[1].cells[0].props.vmerge = VMerge::Continue;
  m.insert_row(2, 1);
  EXPECT_EQ(m.rows[2].cells[0].props.vmerge, VMerge::Continue);
  EXPECT_EQ(m.cell_extent(0, 0), (std::pair<std::size_t, std::size_t>{0, 3}));
  m.insert_row(1, 0);
  EXPECT_EQ(m.rows[1].cells[0].props.vmerge, VMerge::None);
  Table empty;
  empty.insert_row(0, 0);
  EXPECT_TRUE(empty.rows.empty());
}

TEST(TableRows, RemovingTopOfMerge) {
  for (std::size_t height : {2u, 3u}) {
    SCOPED_TRACE(height);
    Table t = Table::with_size(height, 1, 100);
    t.rows[0].cells[0].props.vmerge = VMerge::Restart;
    for (std::size_t r = 1; r < height; ++r)
      t.rows[r].cells[0].props.vmerge = VMerge::Continue;
    t.remove_row(0);
    EXPECT_EQ(t.rows[0].cells[0].props.vmerge, height == 3 ? VMerge::Restart : VMerge::None);
  }
}

TEST(TableColumns, InsertInsideSpanAndAppend) {
  Table t = Table::with_size(2, 3, 300);
  t.grid = {50, 100, 150};
  t.rows[0].cells.erase(t.rows[0].cells.begin() + 1);
  t.rows[0].cells[0].props.span = 2;
  t.insert_column(1);
  EXPECT_EQ(t.rows[0].cells.size(), 2u);
  EXPECT_EQ(t.rows[0].cells[0].props.span, 3u);
  EXPECT_EQ(t.rows[1].cells.size(), 4u);
  EXPECT_EQ(t.grid, (std::vector<float>{50, 100, 100, 150}));
  t.insert_column(99);
  EXPECT_EQ(t.grid.back(), 150.0f);
  EXPECT_EQ(t.column_count(), 5u);
}

TEST(TableColumns, RemoveCases) {
  Table one = Table::with_size(2, 1, 100);
  one.remove_column(0);
  EXPECT_EQ(one.grid.size(), 1u);
  Table t = Table::with_size(2, 2, 100);
  t.rows[1].cells.pop_back();  // second row covers column 0 only
  t.remove_column(0);
  EXPECT_EQ(t.rows.size(), 1u);
  EXPECT_EQ(t.rows[0].cells.size(), 1u);
}

TEST(TableColumns, Arithmetic) {
  Table t = Table::with_size(1, 4, 400);
  t.rows[0].props.gridBefore = 1;
  t.rows[0].cells[1].props.span = 0;  // reads as 1
  t.rows[0].cells[2].props.span = 2;
  EXPECT_EQ(t.grid_column_of(0, 2), 3u);
  EXPECT_EQ(t.grid_column_of(5, 2), 0u);
  EXPECT_EQ(t.cell_at_column(0, 0), std::nullopt);
  EXPECT_EQ(t.cell_at_column(0, 4), 2u);
  EXPECT_EQ(t.cell_at_column(0, 9), std::nullopt);
  EXPECT_EQ(t.column_count(), 6u);
}

TEST(TableLook, CellParts) {
  TableLook all{true, true, true, true, true, true};
  auto bit = [](TablePartBit b) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(b)); };
  const std::uint16_t single = cell_parts(all, 1, 1, 0, 1, 0, 1, 1);
  EXPECT_EQ(single, bit(TablePartBit::WholeTable) | bit(TablePartBit::FirstRow) |
                        bit(TablePartBit::FirstCol) | bit(TablePartBit::NwCell));
  TableLook banded;
  banded.bandedRows = true;
  EXPECT_TRUE(cell_parts(banded, 1, 0, 1, 4, 0, 1, 2) & bit(TablePartBit::Band2Horz));
  EXPECT_TRUE(cell_parts(banded, 1, 0, 2, 4, 0, 1, 2) & bit(TablePartBit::Band1Horz));
}

TEST(TableNesting, DepthAndListingLimit) {
  Block inner(Paragraph{});
  for (int i = 0; i < 17; ++i) {
    Table t = Table::with_size(1, 1, 10);
    t.rows[0].cells[0].blocks = BlockList{make_block(std::move(inner))};
    inner = Block(std::move(t));
  }
  EXPECT_EQ(inner.table()->nesting_depth(), 17u);
  EXPECT_TRUE(inner.nests_beyond(0));
  EXPECT_FALSE(inner.table()->rows[0].cells[0].blocks[0]->nests_beyond(0));
  std::vector<Block> out;
  fit_table_nesting(inner, 0, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].is_para());
}

}  // namespace
}  // namespace scrivlane_doc
