#include <gtest/gtest.h>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/tests/doc_fixtures.h"

namespace scrivlane_doc {
namespace {

using fixtures::at;
using fixtures::table_of;

const StoryRef kBody = StoryRef::body();

std::vector<std::string> texts(const Fragment& f) {
  std::vector<std::string> out;
  for (const Block& b : f.blocks)
    out.push_back(b.para() ? b.para()->text : "<table>");
  return out;
}

TEST(CopyRange, MiddleToMiddleAndSections) {
  Document d = Document::from_text("p0\np1 head\np2\np3 tail");
  d.body.block_mut(1).para()->section = SectionProps{};
  d.body.block_mut(3).para()->section = SectionProps{};
  Fragment f = d.copy_range(at({3}, 2), at({1}, 2));
  EXPECT_EQ(texts(f), (std::vector<std::string>{" head", "p2", "p3"}));
  EXPECT_TRUE(f.blocks[0].para()->section);
  EXPECT_FALSE(f.blocks[2].para()->section);
  Fragment to_end = d.copy_range(at({2}, 0), at({3}, 7));
  EXPECT_TRUE(to_end.blocks.back().para()->section);
}

TEST(CopyRange, IntoTableFlattensAndOtherStoriesGiveNothing) {
  Document d = Document::from_text("before\nafter");
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{1}, table_of(1, 2)));
  d.body.block_mut(0).para()->section = SectionProps{};
  Fragment f = d.copy_range(at({0}, 3), at({1, 0, 1, 0}, 2));
  EXPECT_EQ(texts(f), (std::vector<std::string>{"ore", "c00", "c0"}));
  for (const Block& b : f.blocks)
    EXPECT_FALSE(b.para()->section);
  EXPECT_TRUE(d.copy_range(at({0}, 0), Pos{StoryRef::part(1), BlockPath{0}, 0}).blocks.empty());
  Document e = d;
  EXPECT_EQ(d.insert_fragment(at({0}, 1), Fragment{}), at({0}, 1));
  EXPECT_EQ(d, e);
}

TEST(InsertFragment, OneParagraphSplicesRuns) {
  Document d = Document::from_text("abcd");
  d.body.block_mut(0).para()->props.align = Align::Center;
  Fragment f;
  CharProps bold;
  bold.bold = true;
  Paragraph piece = Paragraph::with_text("XY", bold);
  piece.props.align = Align::Right;
  f.blocks.emplace_back(piece);
  auto r = d.insert_fragment(at({0}, 2), f);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, at({0}, 4));
  const Paragraph& p = *d.body[0]->para();
  EXPECT_EQ(p.text, "abXYcd");
  EXPECT_EQ(p.runs.size(), 3u);
  EXPECT_EQ(p.props.align, Align::Center);
  // The fragment is unchanged and can be inserted again.
  EXPECT_TRUE(d.insert_fragment(at({0}, 0), f));
  EXPECT_EQ(d.body[0]->para()->text, "XYabXYcd");
}

TEST(InsertFragment, TwoParagraphsAtStart) {
  Document d = Document::from_text("old");
  Fragment f;
  Paragraph first = Paragraph::with_text("one", {});
  first.props.align = Align::Right;
  Paragraph second = Paragraph::with_text("two", {});
  second.props.style = "Quote";
  f.blocks.emplace_back(first);
  f.blocks.emplace_back(second);
  auto r = d.insert_fragment(at({0}, 0), f);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, at({1}, 3));
  ASSERT_EQ(d.body.size(), 2u);
  EXPECT_EQ(d.body[0]->para()->text, "one");
  EXPECT_EQ(d.body[0]->para()->props.align, Align::Right);
  EXPECT_EQ(d.body[1]->para()->text, "twoold");
  EXPECT_EQ(d.body[1]->para()->props.style, "Quote");
}

TEST(InsertFragment, SingleTableSplitsParagraph) {
  Document d = Document::from_text("abcd");
  Fragment f;
  f.blocks.push_back(table_of(1, 1));
  auto r = d.insert_fragment(at({0}, 2), f);
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, at({2}, 0));
  ASSERT_EQ(d.body.size(), 3u);
  EXPECT_EQ(d.body[0]->para()->text, "ab");
  EXPECT_TRUE(d.body[1]->is_table());
  EXPECT_EQ(d.body[2]->para()->text, "cd");
}

TEST(InsertFragment, DeepTablesAreFlattenedToFit) {
  Document d;
  d.body = BlockList{make_block(fixtures::nested_tables(21)), make_block(Paragraph())};
  std::vector<std::uint32_t> path{0};
  for (int i = 0; i < 21; ++i)
    path.insert(path.end(), {0, 0, 0});
  Fragment f;
  f.blocks.push_back(fixtures::nested_tables(5));
  f.blocks.emplace_back(Paragraph::with_text("tail", {}));
  ASSERT_TRUE(d.insert_fragment(Pos{kBody, BlockPath(path), 0}, f));
  EXPECT_LE(d.body[0]->table()->nesting_depth(), 24u);
  EXPECT_EQ(d.body[0]->table()->nesting_depth(), 24u);
}

TEST(InsertFragment, TextBoxesGetStoriesOfTheirOwn) {
  Document d = Document::from_text("x");
  auto box = d.insert_story(StoryKind::TextBox, BlockList{make_block(Paragraph::with_text("in box", {}))});
  ASSERT_TRUE(box);
  Shape shape;
  shape.kind = ShapeKind::TextBox;
  shape.story = *box;
  ASSERT_TRUE(d.insert_object(at({0}, 1), shape, {}));
  Fragment f = d.copy_range(at({0}, 0), at({0}, 4));
  ASSERT_EQ(f.stories.size(), 1u);
  ASSERT_TRUE(d.insert_fragment(at({0}, 0), f));
  ASSERT_TRUE(d.insert_fragment(at({0}, 0), f));
  auto ids = d.body[0]->para()->text_box_story_ids();
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_NE(ids[0], ids[1]);
  EXPECT_NE(ids[0], *box);
  EXPECT_EQ(d.parts->size(), 3u);

  Fragment orphan;
  Paragraph p;
  Shape lost;
  lost.story = 77;
  ASSERT_TRUE(p.insert_object(0, lost, {}));
  orphan.blocks.emplace_back(p);
  ASSERT_TRUE(d.insert_fragment(at({0}, 0), orphan));
  EXPECT_FALSE(d.body[0]->para()->objects.front().get_if<Shape>()->story);
}

TEST(FragmentFromText, Lines) {
  Fragment f = Fragment::from_text("a\r\nb\n");
  EXPECT_EQ(texts(f), (std::vector<std::string>{"a", "b", ""}));
  EXPECT_TRUE(f.stories.empty());
}

}  // namespace
}  // namespace scrivlane_doc
