#include <gtest/gtest.h>

#include "scrivlane/doc/control.h"
#include "scrivlane/doc/tests/doc_fixtures.h"

namespace scrivlane_doc {
namespace {

using fixtures::at;
using fixtures::table_of;

const StoryRef kBody = StoryRef::body();

ContentControl control(std::string tag, bool block = false, Lock lock = Lock::Unlocked) {
  ContentControl c;
  c.tag = std::move(tag);
  c.block = block;
  c.lock = lock;
  return c;
}

TEST(Controls, NestedInlineControls) {
  // [A x [B y ]B z ]A
  Document d = Document::from_text("xyz");
  ASSERT_TRUE(d.insert_object(at({0}, 0), ControlStart{control("A")}, {}));  // A at 0, x at 3
  ASSERT_TRUE(d.insert_object(at({0}, 4), ControlStart{control("B")}, {}));  // B at 4, y at 7
  ASSERT_TRUE(d.insert_object(at({0}, 8), ControlEnd{}, {}));                // B end at 8, z at 11
  ASSERT_TRUE(d.insert_object(at({0}, 12), ControlEnd{}, {}));               // A end at 12
  auto controls = block_controls(d, kBody);
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0].control.tag, "B");
  EXPECT_EQ(controls[0].level, 1u);
  EXPECT_EQ(control_at(d, at({0}, 7))->control.tag, "B");
  EXPECT_EQ(control_at(d, at({0}, 11))->control.tag, "A");
  EXPECT_EQ(control_at(d, at({0}, 3))->control.tag, "A");
  EXPECT_FALSE(control_at(d, at({0}, 0)));
  EXPECT_EQ(control_text(d, controls[1]), "xyz");
}

TEST(Controls, BlockLevelCaretRule) {
  Document d = Document::from_text("one\ntwo\nthree");
  ASSERT_TRUE(d.insert_object(at({0}, 0), ControlStart{control("outer", true)}, {}));
  ASSERT_TRUE(d.insert_object(at({0}, 3), ControlStart{control("inner", true)}, {}));
  ASSERT_TRUE(d.insert_object(at({2}, 5), ControlEnd{}, {}));
  ASSERT_TRUE(d.insert_object(at({2}, 8), ControlEnd{}, {}));
  EXPECT_EQ(control_at(d, at({1}, 1))->control.tag, "inner");
  EXPECT_EQ(skip_block_control_marks(d, at({0}, 0)).off, 6u);
  EXPECT_EQ(skip_block_control_marks(d, at({2}, 11)).off, 5u);
  EXPECT_EQ(control_text(d, block_controls(d, kBody)[0]), "one\ntwo\nthree");
}

TEST(Controls, PairingAndUnpaired) {
  Document d = Document::from_text("ab");
  ASSERT_TRUE(d.insert_object(at({0}, 0), ControlEnd{}, {}));
  ASSERT_TRUE(d.insert_object(at({0}, 4), ControlStart{control("open")}, {}));
  auto marks = control_marks(d.body);
  auto pairing = pair_control_marks(marks);
  EXPECT_TRUE(pairing.pairs.empty());
  EXPECT_EQ(pairing.unpaired, (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(block_controls(d, kBody).empty());
}

TEST(Controls, TableOpenedControlIsPairedButNotListed) {
  Document d = Document::from_text("after");
  Table t = Table::with_size(1, 1, 100);
  t.controls.open.push_back(control("t", true));
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{0}, Block(std::move(t))));
  ASSERT_TRUE(d.insert_object(at({1}, 5), ControlEnd{}, {}));
  auto pairing = pair_control_marks(control_marks(d.body));
  EXPECT_EQ(pairing.pairs.size(), 1u);
  EXPECT_TRUE(block_controls(d, kBody).empty());
  // Copying only the paragraph loses the unpaired end mark.
  Fragment f = d.copy_range(at({1}, 0), at({1}, 8));
  EXPECT_TRUE(f.blocks[0].para()->objects.empty());
  // Copying only the table loses its open entry.
  Fragment table_only = d.copy_range(at({0}, 0), at({0}, 0));
  EXPECT_TRUE(table_only.blocks[0].table()->controls.open.empty());
}

TEST(Controls, RemovingTwoTableStarts) {
  Document d;
  Table t = Table::with_size(1, 1, 100);
  t.controls.open = {control("a"), control("b"), control("c")};
  d.body = BlockList{make_block(std::move(t)), make_block(Paragraph())};
  EXPECT_EQ(remove_control_marks(d, kBody, {},
                                 {TableMarkRef{BlockPath{0}, 0, true}, TableMarkRef{BlockPath{0}, 2, true}}),
            2u);
  ASSERT_EQ(d.body[0]->table()->controls.open.size(), 1u);
  EXPECT_EQ(d.body[0]->table()->controls.open[0].tag, "b");
}

TEST(Controls, EditableCount) {
  Document d = Document::from_text("abcd");
  const Lock locks[] = {Lock::Unlocked, Lock::SdtLocked, Lock::ContentLocked, Lock::SdtContentLocked};
  std::uint64_t off = 0;
  for (Lock lock : locks) {
    ASSERT_TRUE(d.insert_object(at({0}, off), ControlStart{control("x", false, lock)}, {}));
    ASSERT_TRUE(d.insert_object(at({0}, off + 4), ControlEnd{}, {}));
    off += 7;
  }
  EXPECT_EQ(count_editable_controls(d, {kBody}, 5), 7u);
}

TEST(Permissions, RangesAndEveryone) {
  Document d = Document::from_text("abc\ndef");
  ASSERT_TRUE(d.insert_object(at({0}, 0), PermStart{1, "everyone", ""}, {}));
  ASSERT_TRUE(d.insert_object(at({0}, 3), PermStart{1, "", "ann"}, {}));
  ASSERT_TRUE(d.insert_object(at({0}, 7), PermEnd{1}, {}));
  ASSERT_TRUE(d.insert_object(at({1}, 1), PermEnd{5}, {}));
  auto ranges = permission_ranges(d);
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[1].end, at({0}, 7));
  EXPECT_EQ(ranges[0].end, d.story_end(kBody));
  EXPECT_TRUE(is_everyone_group("EveryOne"));
  EXPECT_FALSE(is_everyone_group("everyone "));
  EXPECT_FALSE(is_everyone_group("every one"));
}

}  // namespace
}  // namespace scrivlane_doc
