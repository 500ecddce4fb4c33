#include <gtest/gtest.h>

#include "scrivlane/doc/block.h"

namespace scrivlane_doc {
namespace {

void set_text(Cell& cell, std::string_view text) {
  cell.blocks = BlockList{make_block(Paragraph::with_text(text, {}))};
}

TEST(MergeCells, InRow) {
  Table t = Table::with_size(1, 3, 300);
  t.merge_cells_in_row(0, 0, 2);
  ASSERT_EQ(t.rows[0].cells.size(), 1u);
  EXPECT_EQ(t.rows[0].cells[0].props.span, 3u);
  EXPECT_EQ(t.rows[0].cells[0].blocks.size(), 1u);
  Table text = Table::with_size(1, 2, 200);
  set_text(text.rows[0].cells[1], "kept");
  text.merge_cells_in_row(0, 0, 1);
  ASSERT_EQ(text.rows[0].cells[0].blocks.size(), 1u);
  EXPECT_EQ(text.rows[0].cells[0].blocks[0]->para()->text, "kept");
}

TEST(MergeCells, Rectangle) {
  Table one = Table::with_size(1, 2, 200);
  one.merge_cells(0, 0, 0, 1);
  EXPECT_EQ(one.rows[0].cells[0].props.vmerge, VMerge::None);
  Table t = Table::with_size(3, 2, 200);
  set_text(t.rows[1].cells[0], "middle");
  set_text(t.rows[2].cells[1], "bottom");
  t.merge_cells(0, 2, 0, 1);
  EXPECT_EQ(t.rows[0].cells[0].props.vmerge, VMerge::Restart);
  EXPECT_EQ(t.rows[1].cells[0].props.vmerge, VMerge::Continue);
  EXPECT_EQ(t.rows[2].cells[0].props.vmerge, VMerge::Continue);
  ASSERT_EQ(t.rows[0].cells[0].blocks.size(), 3u);
  EXPECT_EQ(t.rows[0].cells[0].blocks[1]->para()->text, "middle");
  EXPECT_EQ(t.rows[0].cells[0].blocks[2]->para()->text, "bottom");
  EXPECT_EQ(t.rows[1].cells[0].blocks.size(), 1u);
  EXPECT_TRUE(t.rows[1].cells[0].blocks[0]->para()->text.empty());
}

TEST(DivideColumns, ReusesOrAddsBoundaries) {
  Table t = Table::with_size(1, 2, 100);
  t.rows[0].cells.pop_back();
  t.rows[0].cells[0].props.span = 2;
  EXPECT_EQ(t.divide_cell_columns(0, 0, 2), (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(t.grid.size(), 2u);
  Table single = Table::with_size(2, 1, 90);
  EXPECT_EQ(single.divide_cell_columns(0, 0, 3), (std::vector<std::size_t>{1, 1, 1}));
  EXPECT_EQ(single.grid.size(), 3u);
  EXPECT_FLOAT_EQ(single.grid[0], 30);
  EXPECT_EQ(single.rows[1].cells[0].props.span, 3u);
  EXPECT_TRUE(Table::with_size(1, 1, 10).divide_cell_columns(4, 0, 2).empty());
}

TEST(SplitCell, RowsAndColumns) {
  Table t = Table::with_size(1, 2, 200);
  ASSERT_TRUE(t.split_cell(0, 0, 2, 2));
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[0].cells.size(), 3u);
  EXPECT_EQ(t.rows[0].cells[2].props.vmerge, VMerge::Restart);
  EXPECT_EQ(t.rows[1].cells.back().props.vmerge, VMerge::Continue);

  Table merged = Table::with_size(4, 1, 100);
  merged.rows[0].cells[0].props.vmerge = VMerge::Restart;
  for (int r = 1; r < 4; ++r)
    merged.rows[r].cells[0].props.vmerge = VMerge::Continue;
  Table three = merged;
  EXPECT_FALSE(three.split_cell(0, 0, 1, 3));
  ASSERT_TRUE(merged.split_cell(0, 0, 1, 2));
  EXPECT_EQ(merged.rows[2].cells[0].props.vmerge, VMerge::Restart);
  EXPECT_EQ(merged.rows[3].cells[0].props.vmerge, VMerge::Continue);
}

TEST(SplitTable, MovesRowsAndCutsMergesAndControls) {
  Table t = Table::with_size(3, 1, 100);
  t.rows[1].cells[0].props.vmerge = VMerge::Restart;
  t.rows[2].cells[0].props.vmerge = VMerge::Continue;
  ContentControl cc;
  cc.id = 5;
  cc.tag = "rows";
  t.rows[0].controls.open.push_back(cc);
  t.rows[2].controls.close = 1;
  Table tail = t.split_off(2);
  ASSERT_EQ(t.rows.size(), 2u);
  ASSERT_EQ(tail.rows.size(), 1u);
  EXPECT_EQ(t.rows[1].cells[0].props.vmerge, VMerge::None);
  EXPECT_EQ(tail.rows[0].cells[0].props.vmerge, VMerge::None);
  EXPECT_EQ(t.rows[1].controls.close, 1u);
  ASSERT_EQ(tail.rows[0].controls.open.size(), 1u);
  EXPECT_FALSE(tail.rows[0].controls.open[0].id);
  Table all = Table::with_size(2, 1, 10);
  Table moved = all.split_off(0);
  EXPECT_TRUE(all.rows.empty());
  EXPECT_EQ(moved.rows.size(), 2u);
}

}  // namespace
}  // namespace scrivlane_doc
