#include <gtest/gtest.h>

#include <limits>

#include "scrivlane/doc/spike.h"
#include "scrivlane/doc/tests/doc_fixtures.h"

namespace scrivlane_doc {
namespace {

using fixtures::table_of;

constexpr std::uint32_t kMax = std::numeric_limits<std::uint32_t>::max();

std::vector<std::string> body_texts(const Document& d) {
  std::vector<std::string> out;
  for (const BlockRef& b : d.body)
    out.push_back(b->para() ? b->para()->text : "<table>");
  return out;
}

Part text_box(std::string_view text) {
  Part part;
  part.kind = StoryKind::TextBox;
  part.blocks = BlockList{make_block(Paragraph::with_text(text, {}))};
  return part;
}

Shape shape_in(std::optional<std::uint32_t> story) {
  Shape s;
  s.story = story;
  return s;
}

// A paragraph holding a shape for each story reference, in order.
Paragraph shapes_paragraph(std::initializer_list<std::uint32_t> stories) {
  Paragraph p;
  std::uint64_t off = 0;
  for (std::uint32_t id : stories) {
    EXPECT_TRUE(p.insert_object(off, shape_in(id), {}));
    off += 3;
  }
  return p;
}

Fragment piece_of(std::initializer_list<Block> blocks) {
  Fragment f;
  f.blocks = blocks;
  return f;
}

TEST(Spike, PiecesFollowOneAnotherWithOneClosingParagraph) {
  Document spike = Document::from_text("x\n");
  Paragraph abc = Paragraph::with_text("abc", {});
  abc.props.align = Align::Center;
  Spike::append(spike, piece_of({abc}));
  EXPECT_EQ(body_texts(spike), (std::vector<std::string>{"x", "abc", ""}));
  EXPECT_EQ(spike.body.back()->para()->props.align, Align::Center);

  Spike::append(spike, piece_of({Paragraph::with_text("def", {})}));
  EXPECT_EQ(body_texts(spike), (std::vector<std::string>{"x", "abc", "def", ""}));
}

TEST(Spike, ClosingParagraphByShapeOfSpikeAndPiece) {
  Paragraph styled = Paragraph::with_text("a", {});
  styled.props.align = Align::Right;
  Paragraph empty_styled;
  empty_styled.props.align = Align::Right;
  struct Case {
    std::string_view name;
    std::string spike_text;
    Fragment piece;
    std::vector<std::string> body;
    bool closing_takes_props;
  };
  const Case cases[] = {
      {"a lone empty paragraph stays", "", piece_of({styled}), {"", "a", ""}, true},
      {"a piece ending in a table", "", piece_of({styled, table_of(1, 1)}), {"", "a", "<table>", ""}, false},
      {"a piece ending in an empty paragraph", "x\n", piece_of({styled, empty_styled}), {"x", "a", ""}, true},
      {"a single empty paragraph is closed too", "x\n", piece_of({empty_styled}), {"x", "", ""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document spike = Document::from_text(c.spike_text);
    Spike::append(spike, c.piece);
    EXPECT_EQ(body_texts(spike), c.body);
    EXPECT_EQ(spike.body.back()->para()->props.align,
              c.closing_takes_props ? std::optional(Align::Right) : std::nullopt);
  }
}

TEST(Spike, EmptyPieceChangesNothing) {
  Document spike = Document::from_text("x\n");
  spike.parts.mut()[4] = text_box("t");
  const Document before = spike;
  Spike::append(spike, Fragment{});
  EXPECT_EQ(spike, before);
}

TEST(Spike, StoriesAreRenumberedAfterTheHighestId) {
  Document spike;
  for (std::uint32_t id : {1u, 2u, 7u})
    spike.parts.mut()[id] = text_box("spike " + std::to_string(id));

  Paragraph refs = shapes_paragraph({3, 5});
  Group group;
  group.children.push_back(GroupChild{0, 0, InlineObject(shape_in(1))});
  ASSERT_TRUE(refs.insert_object(6, std::move(group), {}));
  const std::uint64_t old_rev = refs.rev;
  Paragraph plain = Paragraph::with_text("plain", {});
  const std::uint64_t plain_rev = plain.rev;

  Fragment piece = piece_of({refs, plain});
  piece.stories[1] = text_box("piece 1");
  piece.stories[3] = text_box("piece 3");
  piece.stories[3].blocks.push_back(make_block(shapes_paragraph({1})));
  Spike::append(spike, std::move(piece));

  std::vector<std::uint32_t> ids;
  for (const auto& [id, part] : *spike.parts)
    ids.push_back(id);
  EXPECT_EQ(ids, (std::vector<std::uint32_t>{1, 2, 7, 8, 9}));
  EXPECT_EQ(spike.parts->at(8).blocks[0]->para()->text, "piece 1");
  EXPECT_EQ(spike.parts->at(9).blocks[0]->para()->text, "piece 3");
  EXPECT_EQ(spike.parts->at(9).blocks[1]->para()->text_box_story_ids(), (std::vector<std::uint32_t>{8}));
  EXPECT_EQ(spike.parts->at(1).blocks[0]->para()->text, "spike 1");

  const Paragraph& moved = *spike.body[1]->para();
  EXPECT_EQ(moved.text_box_story_ids(), (std::vector<std::uint32_t>{9, 5, 8}));
  EXPECT_NE(moved.rev, old_rev);
  EXPECT_EQ(spike.body[2]->para()->rev, plain_rev);
}

TEST(Spike, StoriesWithoutFreeIdAreDropped) {
  struct Case {
    std::string_view name;
    std::uint32_t spike_highest;
    std::vector<std::uint32_t> ids_after;
    std::vector<std::uint32_t> refs_after;
  };
  const Case cases[] = {
      {"one id left", kMax - 1, {kMax - 1, kMax}, {kMax, 5}},
      {"no id left, the spike's story is kept", kMax, {kMax}, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Document spike;
    spike.parts.mut()[c.spike_highest] = text_box("spike");
    Fragment piece = piece_of({shapes_paragraph({1, 2, 5})});
    piece.stories[1] = text_box("piece 1");
    piece.stories[2] = text_box("piece 2");
    Spike::append(spike, std::move(piece));

    std::vector<std::uint32_t> ids;
    for (const auto& [id, part] : *spike.parts)
      ids.push_back(id);
    EXPECT_EQ(ids, c.ids_after);
    EXPECT_EQ(spike.parts->at(c.spike_highest).blocks[0]->para()->text, "spike");
    EXPECT_EQ(spike.body[1]->para()->text_box_story_ids(), c.refs_after);
  }
}

}  // namespace
}  // namespace scrivlane_doc
