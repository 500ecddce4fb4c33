#include <gtest/gtest.h>

#include "scrivlane/doc/control_spans.h"
#include "scrivlane/doc/tests/doc_fixtures.h"

namespace scrivlane_doc {
namespace {

using fixtures::at;
using fixtures::nested_tables;

const StoryRef kBody = StoryRef::body();

ContentControl tagged(std::string tag) {
  ContentControl c;
  c.tag = std::move(tag);
  return c;
}

// Blocks made from texts in which "[" stands for a control start tagged with the next letter
// and "]" for a control end; other characters are text.
BlockList marked(std::initializer_list<std::string_view> texts) {
  std::vector<BlockRef> out;
  for (std::string_view text : texts) {
    Paragraph p;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::uint64_t off = p.text.size();
      if (text[i] == '[') {
        EXPECT_TRUE(p.insert_object(off, ControlStart{tagged(std::string(1, text[++i]))}, {}));
      } else if (text[i] == ']') {
        EXPECT_TRUE(p.insert_object(off, ControlEnd{}, {}));
      } else {
        EXPECT_TRUE(p.insert_text(off, text.substr(i, 1), {}));
      }
    }
    out.push_back(make_block(std::move(p)));
  }
  return BlockList(std::move(out));
}

std::vector<InlineControlSpan> spans_of(const BlockList& blocks, StoryRef story = kBody) {
  std::vector<InlineControlSpan> out;
  collect_control_spans(story, blocks, BlockPath{}, 0, out);
  return out;
}

TEST(NewControl, PlaceholderTextByKind) {
  struct Case {
    ControlKind kind;
    std::string_view text;
  };
  const Case cases[] = {
      {ControlRichText{}, "Type here."},
      {ControlText{}, "Type here."},
      {ControlCheckBox{}, ""},
      {ControlComboBox{}, "Pick an option."},
      {ControlDropDown{}, "Pick an option."},
      {ControlDate{}, "Pick a date."},
      {ControlPicture{}, ""},
      {ControlGallery{}, "Type here."},
      {ControlRepeatingSection{}, ""},
      {ControlRepeatingSectionItem{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind.index());
    const ContentControl control = new_content_control(c.kind);
    EXPECT_EQ(control.placeholderText, c.text);
    EXPECT_EQ(control.kind, c.kind);
    ContentControl expected;
    expected.kind = c.kind;
    expected.placeholderText = std::string(c.text);
    EXPECT_EQ(control, expected);
    EXPECT_FALSE(control.id);
    EXPECT_FALSE(control.showingPlaceholder);
    EXPECT_EQ(control.lock, Lock::Unlocked);
  }
}

std::vector<std::string> visited_tags(const BlockList& blocks) {
  std::vector<std::string> tags;
  for_each_control(
      blocks, [&](const ContentControl& c) { tags.push_back(c.tag); }, 0);
  return tags;
}

TEST(ControlVisits, EveryListInDocumentOrder) {
  Table t = Table::with_size(1, 2, 100);
  t.controls.open = {tagged("T")};
  t.rows[0].controls.open = {tagged("R")};
  t.rows[0].cells[0].controls.open = {tagged("C")};
  t.rows[0].cells[0].blocks = marked({"[ax]"});
  t.rows[0].cells[1].blocks = marked({"[b", "y]"});
  BlockList blocks = marked({"[p[q]]"});
  blocks.push_back(make_block(std::move(t)));
  EXPECT_EQ(visited_tags(blocks), (std::vector<std::string>{"p", "q", "T", "R", "C", "a", "b"}));
}

// A table at table level 16 whose controls sit in its own, row and cell lists and in its cell.
BlockList level_sixteen_table() {
  Table t = Table::with_size(1, 1, 100);
  t.controls.open = {tagged("T")};
  t.rows[0].controls.open = {tagged("R")};
  t.rows[0].cells[0].controls.open = {tagged("C")};
  t.rows[0].cells[0].blocks = marked({"[i]"});
  Block deep(std::move(t));
  for (int i = 0; i < 16; ++i) {
    Table outer = Table::with_size(1, 1, 100);
    outer.rows[0].cells[0].blocks = BlockList{make_block(std::move(deep))};
    deep = Block(std::move(outer));
  }
  return BlockList{make_block(std::move(deep))};
}

TEST(ControlVisits, StopBelowSixteenTableLevels) {
  const BlockList blocks = level_sixteen_table();
  EXPECT_EQ(visited_tags(blocks), (std::vector<std::string>{"T", "R", "C"}));
  EXPECT_TRUE(spans_of(blocks).empty());

  // One level shallower, the cell's control is listed.
  const Block& inner = *blocks[0]->table()->rows[0].cells[0].blocks[0];
  EXPECT_EQ(spans_of(BlockList{make_block(inner)}).size(), 1u);
}

TEST(ControlSpans, NestingAndParagraphs) {
  const BlockList blocks = marked({"x", "y", "[az", "w", "z]", "[b1[c2]3]"});
  const auto spans = spans_of(blocks, StoryRef::part(4));
  ASSERT_EQ(spans.size(), 3u);
  struct Expected {
    std::string tag;
    Pos start, end;
    std::size_t depth;
  };
  const StoryRef part = StoryRef::part(4);
  const Expected expected[] = {
      {"a", Pos{part, BlockPath{2}, 0}, Pos{part, BlockPath{4}, 1}, 0},
      {"c", Pos{part, BlockPath{5}, 4}, Pos{part, BlockPath{5}, 8}, 1},
      {"b", Pos{part, BlockPath{5}, 0}, Pos{part, BlockPath{5}, 12}, 0},
  };
  for (std::size_t i = 0; i < spans.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(spans[i].control.tag, expected[i].tag);
    EXPECT_EQ(spans[i].start, expected[i].start);
    EXPECT_EQ(spans[i].end, expected[i].end);
    EXPECT_EQ(spans[i].level, expected[i].depth);
  }
  EXPECT_EQ(position_after_start(spans[1]), (Pos{part, BlockPath{5}, 7}));
}

TEST(ControlSpans, InsideTablesCarryTheirPath) {
  Table t = Table::with_size(2, 2, 100);
  t.rows[1].cells[1].blocks = marked({"q", "[kv]"});
  BlockList blocks = marked({"p"});
  blocks.push_back(make_block(std::move(t)));
  const auto spans = spans_of(blocks);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].start, at({1, 1, 1, 1}, 0));
  EXPECT_EQ(spans[0].end, at({1, 1, 1, 1}, 4));
}

TEST(ControlSpans, ContainingPosition) {
  // "[ax[by]z]": a starts at 0, x at 3, b at 4, y at 7, b ends at 8, z at 11, a ends at 12.
  const BlockList blocks = marked({"[ax[by]z]", "n"});
  const auto spans = spans_of(blocks);
  ASSERT_EQ(spans.size(), 2u);
  struct Case {
    std::string_view name;
    Pos pos;
    std::optional<std::string> first, innermost;
  };
  const Case cases[] = {
      {"on the start object", at({0}, 0), std::nullopt, std::nullopt},
      {"just after the start object", at({0}, 3), "a", "a"},
      {"inside both", at({0}, 7), "b", "b"},
      {"at the inner end", at({0}, 8), "b", "b"},
      {"after the inner end", at({0}, 11), "a", "a"},
      {"at the outer end", at({0}, 12), "a", "a"},
      {"past the end", at({0}, 15), std::nullopt, std::nullopt},
      {"next paragraph", at({1}, 0), std::nullopt, std::nullopt},
      {"another story", Pos{StoryRef::part(1), BlockPath{0}, 7}, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto first = first_control_containing(spans, c.pos);
    ASSERT_EQ(first.has_value(), c.first.has_value());
    if (!first)
      continue;
    EXPECT_EQ(first->control.tag, *c.first);
    EXPECT_EQ(innermost_control_containing(spans, *first, c.pos).control.tag, *c.innermost);
  }
}

TEST(ControlSpans, InnermostPrefersLaterStartThenLaterSpan) {
  const BlockList blocks = marked({"[ax[by]z]"});
  auto spans = spans_of(blocks);
  ASSERT_EQ(spans.size(), 2u);
  // Listed outer first: the first containing span is the outer one, the innermost the inner.
  std::swap(spans[0], spans[1]);
  auto first = first_control_containing(spans, at({0}, 7));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->control.tag, "a");
  EXPECT_EQ(innermost_control_containing(spans, *first, at({0}, 7)).control.tag, "b");

  // Equal starts: the later span in the list wins.
  InlineControlSpan twin = spans[0];
  twin.control.tag = "twin";
  spans.push_back(twin);
  EXPECT_EQ(innermost_control_containing(spans, spans[0], at({0}, 3)).control.tag, "twin");
}

TEST(ControlSpans, CopiedFragmentLosesHalfControls) {
  Document d;
  d.body = marked({"[ahead", "tail]"});
  const Fragment middle = d.copy_range(at({0}, 4), at({1}, 4));
  ASSERT_EQ(middle.blocks.size(), 2u);
  EXPECT_EQ(middle.blocks[0].para()->text, "ead");
  EXPECT_EQ(middle.blocks[1].para()->text, "tail");
  EXPECT_TRUE(middle.blocks[1].para()->objects.empty());

  const Fragment whole = d.copy_range(at({0}, 0), at({1}, 7));
  EXPECT_EQ(whole.blocks[0].para()->objects.size(), 1u);
  EXPECT_EQ(whole.blocks[1].para()->objects.size(), 1u);
}

}  // namespace
}  // namespace scrivlane_doc
