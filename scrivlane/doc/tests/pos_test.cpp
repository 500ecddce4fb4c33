#include <gtest/gtest.h>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/tests/doc_fixtures.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

using fixtures::at;
using fixtures::table_of;

const StoryRef kBody = StoryRef::body();

TEST(Lookups, EmptyPathAndMalformedPaths) {
  Document d = Document::from_text("a\nb");
  EXPECT_EQ(d.paragraph_at(kBody, BlockPath{}), d.paragraph_at(kBody, BlockPath{0}));
  EXPECT_EQ(d.paragraph_at(kBody, BlockPath{0, 1}), nullptr);
  EXPECT_EQ(d.paragraph_at(kBody, BlockPath{0, 1, 2}), nullptr);
  auto bad = d.paragraph_at_checked(kBody, BlockPath{0, 1});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text(), "no paragraph at 0/1");
  auto missing = d.paragraph_at_checked(StoryRef::part(7), BlockPath{0});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().text(), "no story Part(7)");
}

TEST(Lookups, WrongKind) {
  Document d = Document::from_text("a\nb\nc\nd");
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{4}, table_of(1, 1)));
  auto para = d.paragraph_at_checked(kBody, BlockPath{4});
  ASSERT_FALSE(para);
  EXPECT_EQ(para.error().text(), "no paragraph at 4");
  auto table = d.table_at_checked(kBody, BlockPath{0});
  ASSERT_FALSE(table);
  EXPECT_EQ(table.error().text(), "no paragraph at 0");
  EXPECT_NE(d.table_at(kBody, BlockPath{4}), nullptr);
  EXPECT_EQ(d.paragraph_at(kBody, BlockPath{4, 0, 0, 0})->text, "c00");
}

TEST(Lookups, ListingStopsAtSixteenTables) {
  Document d;
  d.body = BlockList{make_block(fixtures::nested_tables(16)), make_block(fixtures::nested_tables(17)),
                     make_block(Paragraph())};
  auto paths = d.paragraph_paths(kBody);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].size(), 1u + 3 * 16);
  EXPECT_EQ(paths[1], BlockPath{2});
}

TEST(Lookups, NextPreviousStartEnd) {
  Document d = Document::from_text("a\nh\xC3\xA9llo");
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{1}, table_of(1, 2)));
  EXPECT_EQ(d.next_paragraph_path(kBody, BlockPath{0}), (BlockPath{1, 0, 0, 0}));
  EXPECT_EQ(d.previous_paragraph_path(kBody, BlockPath{0}), std::nullopt);
  EXPECT_EQ(d.next_paragraph_path(kBody, BlockPath{2}), std::nullopt);
  EXPECT_EQ(d.next_paragraph_path(kBody, BlockPath{1}), std::nullopt);  // a table
  EXPECT_EQ(d.story_end(kBody), (Pos{kBody, BlockPath{2}, 6}));
  EXPECT_EQ(d.story_start(kBody), (Pos{kBody, BlockPath{0}, 0}));
  EXPECT_EQ(d.story_end(StoryRef::part(3)), (Pos{StoryRef::part(3), BlockPath{0}, 0}));
}

TEST(Lookups, ClampPos) {
  Document d = Document::from_text("one\nh\xC3\xA9llo\nthree");
  EXPECT_EQ(d.clamp_pos(Pos{kBody, BlockPath{1}, 2}).off, 1u);
  EXPECT_EQ(d.clamp_pos(Pos{kBody, BlockPath{1}, 99}).off, 6u);
  // A removed story part: into the body, the last paragraph not after the old path.
  EXPECT_EQ(d.clamp_pos(Pos{StoryRef::part(9), BlockPath{1}, 4}), (Pos{kBody, BlockPath{1}, 4}));
  EXPECT_EQ(d.clamp_pos(Pos{kBody, BlockPath{7, 0, 0, 0}, 2}), (Pos{kBody, BlockPath{2}, 2}));
}

TEST(Lookups, SkipFieldEndsAndSelections) {
  Document d = Document::from_text("a\nb\nc\nd\ne");
  auto p = d.paragraph_at_checked(kBody, BlockPath{0});
  ASSERT_TRUE((*p)->insert_object(1, FieldEnd{}, {}));
  ASSERT_TRUE((*p)->insert_object(4, FieldEnd{}, {}));
  EXPECT_EQ(d.skip_field_ends(Pos{kBody, BlockPath{0}, 1}).off, 7u);
  auto sel = d.paragraphs_in_selection(Pos{kBody, BlockPath{4}, 0}, Pos{kBody, BlockPath{2}, 1});
  EXPECT_EQ(sel, (std::vector<BlockPath>{BlockPath{2}, BlockPath{3}}));
}

TEST(Lookups, RangeListingEntersTables) {
  Document d = Document::from_text("a\nb");
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{1}, table_of(2, 1)));
  auto paths = d.paragraphs_in_range(Pos{kBody, BlockPath{1, 1, 0, 0}, 0}, Pos{kBody, BlockPath{2}, 0});
  EXPECT_EQ(paths, (std::vector<BlockPath>{BlockPath{1, 1, 0, 0}, BlockPath{2}}));
  EXPECT_TRUE(
      d.paragraphs_in_range(Pos{kBody, BlockPath{0}, 0}, Pos{StoryRef::part(1), BlockPath{0}, 0}).empty());
}

TEST(PathHelpers, TextAndEnclosingCell) {
  EXPECT_EQ((BlockPath{2, 0, 1, 0}).text(), "2/0/1/0");
  EXPECT_EQ(BlockPath{}.text(), "");
  auto cell = (BlockPath{2, 0, 1, 0}).enclosing_cell();
  ASSERT_TRUE(cell);
  EXPECT_EQ(std::get<0>(*cell), BlockPath{2});
  EXPECT_EQ(std::get<1>(*cell), 0u);
  EXPECT_EQ(std::get<2>(*cell), 1u);
  EXPECT_FALSE((BlockPath{1}).enclosing_cell());
  EXPECT_EQ((BlockPath{1, 2}).with_last(5), (BlockPath{1, 5}));
  auto [a, b] = Pos::ordered(Pos{StoryRef::part(1), {0}, 0}, Pos{kBody, {5}, 3});
  EXPECT_TRUE(a.story.is_body());
  auto [c, e] = Pos::ordered(Pos{kBody, {1, 0, 0, 0}, 0}, Pos{kBody, {1}, 9});
  EXPECT_EQ(c.path, BlockPath{1});
}

}  // namespace
}  // namespace scrivlane_doc
