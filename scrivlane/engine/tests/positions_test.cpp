#include <gtest/gtest.h>

#include "scrivlane/engine/positions.h"

namespace scrivlane_engine {
namespace {

using scrivlane_doc::BlockPath;
using scrivlane_doc::Document;
using scrivlane_doc::Pos;
using scrivlane_doc::StoryRef;

TEST(Positions, FlatOffsetsMapBackAroundBreakPieces) {
  const std::vector<FlatSegment> segments = {{0, 0, 0, 2, false}, {2, 0, 2, 1, true}, {3, 1, 0, 2, false}};
  const std::vector<BlockPath> paths = {{0}, {1}};
  struct Case {
    std::uint64_t offset;
    bool end;
    std::optional<Pos> pos;
  };
  const Case cases[] = {
      {2, true, Pos::in_body(0, 2)},  {3, true, Pos::in_body(1, 0)}, {3, false, Pos::in_body(1, 0)},
      {2, false, Pos::in_body(0, 2)}, {0, true, std::nullopt},       {0, false, Pos::in_body(0, 0)},
      {5, true, Pos::in_body(1, 2)},  {5, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << (c.end ? " end" : " start"));
    EXPECT_EQ(flat_offset_to_pos(segments, paths, StoryRef::body(), c.offset, c.end), c.pos);
  }
}

TEST(Positions, MovedParagraphsCarryPositions) {
  struct Case {
    std::uint32_t block;
    std::uint32_t after;
    std::uint64_t off_after;
  };
  for (const Case& c : {Case{2, 3, 7}, Case{3, 4, 7}, Case{4, 5, 0}, Case{0, 0, 7}, Case{5, 5, 7}}) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(shift_pos_for_move(Pos::in_body(c.block, 7), 2, 3, MoveDirection::Down, 6),
              Pos::in_body(c.after, c.off_after));
  }
  // The block after the range is the last one: the position stays at its end.
  EXPECT_EQ(shift_pos_for_move(Pos::in_body(4, 7), 2, 3, MoveDirection::Down, 5), Pos::in_body(4, 7));
  EXPECT_EQ(shift_pos_for_move(Pos::in_body(2, 1), 2, 3, MoveDirection::Up, 6), Pos::in_body(1, 1));

  const Document doc = Document::from_text("a\nbb\nccc");
  EXPECT_EQ(shift_pos_by(doc, Pos::in_body(1, 1), 1, 1, -1, 0, 3), Pos::in_body(0, 1));
  EXPECT_EQ(shift_pos_by(doc, Pos::in_body(0, 0), 1, 1, 1, 0, 3), Pos::in_body(1, 0));
  EXPECT_EQ(shift_pos_by(doc, Pos::in_body(0, 0), 1, 1, 1, 2, 3), Pos::in_body(2, 3));
}

TEST(Positions, PreviewsNumbersAndSets) {
  EXPECT_EQ(text_preview("   a\tb"), "a b");
  EXPECT_EQ(text_preview(std::string(130, 'x')), std::string(120, 'x') + "\xE2\x80\xA6");
  EXPECT_EQ(text_preview(std::string(120, 'x') + " y"), std::string(120, 'x') + " \xE2\x80\xA6");
  EXPECT_EQ(text_preview("a\xEF\xBF\xBC"
                         "b"),
            "a b");
  EXPECT_EQ(text_preview(""), "");

  struct Html {
    std::string_view text;
    std::optional<std::uint64_t> n;
  };
  for (const Html& c :
       {Html{"Version:0.9\r\nStartFragment:000000105\r\n", 105}, Html{"StartFragment: +7", 7},
        Html{"Version:1.0", std::nullopt}, Html{"StartFragment:12ab\n", std::nullopt},
        Html{"StartFragment:-\n", std::nullopt}, Html{"StartFragment:99999999999999999999", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(html_clipboard_number(c.text, "StartFragment:"), c.n);
  }
  const IdSet set = collect_id_set<int>({{5, 0}, {3, 0}, {5, 1}}, {1, 2, 3});
  EXPECT_EQ(set.ids, (std::set<std::uint64_t>{3, 5}));
  EXPECT_EQ(set.flags, (std::array<std::uint8_t, 3>{1, 2, 3}));

  MarkedPos m{Pos::in_body(0, 2)};
  mark_if_in_range(m, {StoryRef::body(), {0}, 3, 5});
  EXPECT_FALSE(m.inside);
  mark_if_in_range(m, {StoryRef::body(), {0}, 2, 3});
  EXPECT_TRUE(m.inside);
  mark_if_in_range(m, {StoryRef::body(), {1}, 0, 9});
  EXPECT_TRUE(m.inside);  // never cleared
}

TEST(Positions, ParagraphNeighboursAndBodyText) {
  const Document doc = Document::from_text("one\ntwo");
  EXPECT_EQ(pos_after_paragraph(doc, Pos::in_body(0, 1), 3), Pos::in_body(1, 0));
  EXPECT_EQ(pos_after_paragraph(doc, Pos::in_body(1, 1), 3), Pos::in_body(1, 3));
  EXPECT_FALSE(paragraph_differs(doc, Pos::in_body(0, 0), *doc.paragraph_at(StoryRef::body(), {0})));
  EXPECT_TRUE(paragraph_differs(doc, Pos::in_body(0, 0), *doc.paragraph_at(StoryRef::body(), {1})));
  EXPECT_TRUE(paragraph_differs(doc, Pos::in_body(5, 0), *doc.paragraph_at(StoryRef::body(), {1})));

  std::vector<bool> hidden = {false, true};
  auto laid_out = [](const Pos&) { return true; };
  EXPECT_EQ(nearest_shown_paragraph_pos(hidden, doc.body, laid_out, 1), Pos::in_body(0, 3));
  EXPECT_EQ(nearest_shown_paragraph_pos(
                hidden, doc.body, [](const Pos&) { return false; }, 1),
            Pos::in_body(0, 0));
  EXPECT_EQ(nearest_shown_paragraph_pos({true}, doc.body, laid_out, 0), std::nullopt);

  scrivlane_doc::ParaProps props;
  EXPECT_TRUE(is_body_text_paragraph(*doc.styles, props));
  props.numbering = scrivlane_doc::NumRef{0, 0};
  EXPECT_TRUE(is_body_text_paragraph(*doc.styles, props));
  props.numbering = scrivlane_doc::NumRef{2, 0};
  EXPECT_FALSE(is_body_text_paragraph(*doc.styles, props));
  props = {};
  props.outlineLevel = 1;
  EXPECT_FALSE(is_body_text_paragraph(*doc.styles, props));
  props = {};
  props.style = "Quote";
  EXPECT_FALSE(is_body_text_paragraph(*doc.styles, props));
}

}  // namespace
}  // namespace scrivlane_engine
