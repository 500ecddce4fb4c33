// Block-tree walks and position order: the order of positions, table nesting, depth reduction
// and the search and renaming of style references.
#include <gtest/gtest.h>

#include "scrivlane/doc/doc.h"

namespace scrivlane_doc {
namespace {

Paragraph styled(std::string_view text,
                 std::optional<std::string> para_style = std::nullopt,
                 std::optional<std::string> char_style = std::nullopt) {
  CharProps props;
  props.style = std::move(char_style);
  Paragraph p = Paragraph::with_text(text, props);
  p.props.style = std::move(para_style);
  return p;
}

// A table of one cell holding `inner` (nested `levels` tables deep around it).
Block nest(Block inner, int levels) {
  for (int i = 0; i < levels; ++i) {
    Table t = Table::with_size(1, 1, 100);
    t.rows[0].cells[0].blocks = BlockList{make_block(std::move(inner))};
    inner = Block(std::move(t));
  }
  return inner;
}

TEST(WalkOrder, PositionsCompareByStoryPathAndOffset) {
  struct Case {
    Pos a, b;
    bool swapped;
  };
  const Case cases[] = {
      {Pos::in_body(0, 3), Pos::in_body(0, 3), false},
      {Pos{StoryRef::part(1), {0}, 0}, Pos::in_body(9, 9), true},
      {Pos{StoryRef::part(7), {0}, 0}, Pos{StoryRef::part(2), {5}, 5}, true},
      {Pos{StoryRef::body(), {2, 0, 0, 0}, 0}, Pos::in_body(2, 0), true},
      {Pos{StoryRef::body(), {2, 0, 0, 0}, 0}, Pos::in_body(3, 0), false},
      {Pos::in_body(1, 5), Pos::in_body(1, 4), true},
      {Pos::in_body(0xFFFFFFFFu, 0), Pos::in_body(1, 0), true},
  };
  for (const Case& c : cases) {
    auto [first, second] = Pos::ordered(c.a, c.b);
    EXPECT_EQ(first, c.swapped ? c.b : c.a);
    EXPECT_EQ(second, c.swapped ? c.a : c.b);
  }
}

TEST(WalkTables, DepthAndDissolution) {
  EXPECT_EQ(Table::with_size(2, 2, 100).nesting_depth(), 1u);
  EXPECT_EQ(nest(Block(Paragraph()), 2).table()->nesting_depth(), 2u);

  Table grid = Table::with_size(2, 2, 100);
  int n = 0;
  for (Row& row : grid.rows)
    for (Cell& cell : row.cells)
      cell.blocks = BlockList{make_block(styled(std::to_string(n++)))};
  std::vector<Block> out;
  fit_table_nesting(Block(grid), 0, out);
  ASSERT_EQ(out.size(), 4u);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(out[static_cast<std::size_t>(i)].para()->text, std::to_string(i));

  // Allowed one level: the tables inside the outer one give way to their paragraphs.
  out.clear();
  fit_table_nesting(nest(Block(styled("deep")), 3), 1, out);
  ASSERT_EQ(out.size(), 1u);
  const Table& kept = *out[0].table();
  EXPECT_EQ(kept.nesting_depth(), 1u);
  EXPECT_EQ(kept.rows[0].cells[0].blocks[0]->para()->text, "deep");

  std::vector<std::string> seen;
  nest(Block(styled("inner")), 3).for_each_paragraph([&](const Paragraph& p) { seen.push_back(p.text); });
  EXPECT_EQ(seen, (std::vector<std::string>{"inner"}));
}

TEST(WalkStyles, ReferencesAreFoundAndRenamedToTheDepthLimit) {
  const Block at15 = nest(Block(styled("x", "Quote")), 16);  // the paragraph's table stands at level 15
  const Block at16 = nest(Block(styled("x", "Quote")), 17);
  EXPECT_TRUE(at15.uses_style("Quote", 0));
  EXPECT_FALSE(at16.uses_style("Quote", 0));
  EXPECT_FALSE(at15.nests_beyond(0));
  EXPECT_TRUE(at16.nests_beyond(0));

  Block renamed = at15;
  EXPECT_EQ(renamed.replace_style("Quote", std::string("Cite"), 0), 1u);
  EXPECT_TRUE(renamed.uses_style("Cite", 0));
  EXPECT_TRUE(at15.uses_style("Quote", 0));  // the shared original is untouched
  Block deep = at16;
  EXPECT_EQ(deep.replace_style("Quote", std::string("Cite"), 0), 0u);

  // Two runs whose styles become equal merge, and the paragraph counts once.
  Paragraph two = styled("ab");
  CharProps old_style, new_style;
  old_style.style = "Old";
  new_style.style = "New";
  two.runs = {scrivlane_doc::Run{1, old_style}, scrivlane_doc::Run{1, new_style}};
  Block block(two);
  const auto stamp = two.rev;
  EXPECT_EQ(block.replace_style("Old", std::string("New"), 0), 1u);
  EXPECT_EQ(block.para()->runs.size(), 1u);
  EXPECT_NE(block.para()->rev, stamp);
}

}  // namespace
}  // namespace scrivlane_doc
