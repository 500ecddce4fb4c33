#include <gtest/gtest.h>

#include "scrivlane/doc/doc.h"

namespace scrivlane_doc {
namespace {

const StoryRef kBody = StoryRef::body();
Pos at(std::initializer_list<std::uint32_t> path, std::uint64_t off) {
  return Pos{kBody, BlockPath(path), off};
}

Shape box(std::optional<std::uint32_t> story, std::uint32_t id = 0) {
  Shape s;
  s.kind = ShapeKind::TextBox;
  s.story = story;
  s.w = 10;
  s.h = 20;
  s.extra.id = id;
  return s;
}

TEST(Fields, NestedSpansSortedByStart) {
  Document d = Document::from_text("x");
  for (std::uint64_t off : {0u, 3u})
    ASSERT_TRUE(d.insert_object(at({0}, off), FieldStart{"F" + std::to_string(off), false, false}, {}));
  ASSERT_TRUE(d.insert_object(at({0}, 6), FieldEnd{}, {}));
  ASSERT_TRUE(d.insert_object(at({0}, 9), FieldEnd{}, {}));
  auto spans = d.fields(kBody);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0].instr, "F0");
  EXPECT_EQ(spans[0].depth, 0u);
  EXPECT_EQ(spans[1].depth, 1u);
  EXPECT_FALSE(d.has_unmatched_field_marks());
}

TEST(Fields, MarksAcrossCellBoundaryAreUnmatched) {
  Document d = Document::from_text("after");
  Table t = Table::with_size(1, 1, 100);
  ASSERT_TRUE(
      t.rows[0].cells[0].blocks.block_mut(0).para()->insert_object(0, FieldStart{"X", false, false}, {}));
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{0}, Block(std::move(t))));
  ASSERT_TRUE(d.insert_object(at({1}, 2), FieldEnd{}, {}));
  auto collected = d.collect_fields(kBody, d.body);
  EXPECT_TRUE(collected.spans.empty());
  EXPECT_EQ(collected.unmatched.size(), 2u);
  EXPECT_TRUE(d.has_unmatched_field_marks());
  EXPECT_EQ(d.remove_unmatched_field_marks(), 2u);
  EXPECT_FALSE(d.has_unmatched_field_marks());
  EXPECT_EQ(d.body[1]->para()->text, "after");
}

TEST(Bookmarks, ListedFromTheBody) {
  Document d = Document::from_text("ab");
  ASSERT_TRUE(d.insert_object(at({0}, 1), BookmarkStart{"mark"}, {}));
  auto marks = d.bookmarks();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].first, "mark");
  EXPECT_EQ(marks[0].second, at({0}, 1));
}

TEST(TextBoxes, ChainsRingsAndLimits) {
  Document d;
  auto& parts = d.parts.mut();
  auto link = [&](std::uint32_t id, std::optional<std::uint32_t> next) {
    Part p{StoryKind::TextBox, BlockList{make_block(Paragraph())}, {}};
    p.body.next = next;
    parts[id] = p;
  };
  link(1, 2);
  link(2, 3);
  link(3, std::nullopt);
  link(4, 2);
  link(5, 6);
  link(6, 5);
  auto chains = d.text_box_chains();
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0], (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(d.text_box_chain_of(3), chains[0]);
  EXPECT_FALSE(d.text_box_chain_of(4));

  Document long_chain;
  for (std::uint32_t i = 1; i <= 300; ++i) {
    Part p{StoryKind::TextBox, BlockList{make_block(Paragraph())}, {}};
    if (i < 300)
      p.body.next = i + 1;
    long_chain.parts.mut()[i] = p;
  }
  EXPECT_EQ(long_chain.text_box_chains()[0].size(), 256u);
}

TEST(TextBoxes, AnchorSizesAndObjectIds) {
  Document d = Document::from_text("ab");
  auto story = d.insert_story(StoryKind::TextBox, {});
  ASSERT_TRUE(story);
  Group g;
  g.w = 100;
  g.ch_w = 200;
  g.h = 50;
  g.ch_h = 50;
  GroupChild child;
  child.obj = InlineObject(box(*story, 3));
  g.children.push_back(child);
  ASSERT_TRUE(d.insert_object(at({0}, 1), g, {}));
  EXPECT_EQ(d.text_box_anchor(*story), at({0}, 4));
  auto sizes = d.text_box_sizes({*story});
  EXPECT_EQ(sizes.at(*story), (std::pair<float, float>{5, 20}));
  auto header = d.insert_story(StoryKind::Header, BlockList{make_block(Paragraph())});
  ASSERT_TRUE(header);
  Document only_header;
  auto h = only_header.insert_story(StoryKind::Header, {});
  auto p = only_header.paragraph_at_checked(StoryRef::part(*h), BlockPath{0});
  ASSERT_TRUE((*p)->insert_object(0, box(std::nullopt, 7), {}));
  EXPECT_EQ(only_header.next_object_id(), 8u);
  EXPECT_EQ(Document().next_object_id(), 1u);
}

TEST(Counts, WordsAndParagraphs) {
  Document d = Document::from_text("one two\nthree");
  EXPECT_EQ(d.word_count(kBody), 3u);
  EXPECT_EQ(d.word_count(StoryRef::part(5)), 0u);
  EXPECT_EQ(d.paragraph_count(), 2u);
}

TEST(Notes, ConvertBothWays) {
  Document d = Document::from_text("text");
  auto f1 = d.insert_story(StoryKind::Footnote,
                           BlockList{make_block(Paragraph::with_style(Paragraph(), "FootnoteText"))});
  auto f2 = d.insert_story(StoryKind::Footnote, {});
  auto e1 = d.insert_story(StoryKind::Endnote, {});
  CharProps ref;
  ref.style = "FootnoteReference";
  ASSERT_TRUE(d.insert_object(at({0}, 4), NoteRef{NoteKind::Footnote, *f1, ""}, ref));
  const Document before = d;
  EXPECT_EQ(Document(d).convert_notes(false, false), 0u);
  Document none = Document::from_text("plain");
  const Document none_before = none;
  EXPECT_EQ(none.convert_notes(true, false), 0u);
  EXPECT_TRUE(none.body[0].same(none_before.body[0]));
  EXPECT_EQ(d.convert_notes(true, true), 3u);
  EXPECT_EQ(d.parts->at(*f1).kind, StoryKind::Endnote);
  EXPECT_EQ(d.parts->at(*f2).kind, StoryKind::Endnote);
  EXPECT_EQ(d.parts->at(*e1).kind, StoryKind::Footnote);
  const Paragraph& body = *d.body[0]->para();
  EXPECT_EQ(body.objects[0].get_if<NoteRef>()->kind, NoteKind::Endnote);
  EXPECT_EQ(body.runs.back().props.style, "EndnoteReference");
  EXPECT_EQ(d.parts->at(*f1).blocks[0]->para()->props.style, "EndnoteText");
}

TEST(StyleRefs, ReplaceEverywhere) {
  Document d = Document::from_text("a\nb");
  d.body.block_mut(0).para()->props.style = "Quote";
  Table t = Table::with_size(1, 1, 10);
  t.rows[0].cells[0].blocks.block_mut(0).para()->mark.style = "Quote";
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{1}, Block(std::move(t))));
  const Document before = d;
  EXPECT_EQ(d.replace_style_refs("Quote", std::nullopt), 2u);
  EXPECT_FALSE(d.body[0]->para()->props.style);
  EXPECT_TRUE(d.body[2].same(before.body[2]));
  EXPECT_EQ(d.replace_style_refs("Nothing", std::nullopt), 0u);
}

TEST(Reachability, OrphanTextBoxesAndHeaders) {
  Document d = Document::from_text("x");
  auto inner = d.insert_story(StoryKind::TextBox, {});
  auto outer = d.insert_story(StoryKind::TextBox, {});
  auto orphan = d.insert_story(StoryKind::TextBox, {});
  auto p = d.paragraph_at_checked(StoryRef::part(*outer), BlockPath{0});
  ASSERT_TRUE((*p)->insert_object(0, box(*inner), {}));
  ASSERT_TRUE(d.insert_object(at({0}, 0), box(*outer), {}));
  d.parts.mut().at(*orphan).body.next = *inner;
  d.parts.mut().at(*inner).body.next = *orphan;
  EXPECT_EQ(d.remove_orphan_text_boxes(), 1u);
  EXPECT_FALSE(d.parts->contains(*orphan));
  EXPECT_FALSE(d.parts->at(*inner).body.next);
  // With nothing left to remove, a snapshot keeps sharing the story map.
  const Document snapshot = d;
  EXPECT_EQ(d.remove_orphan_text_boxes(), 0u);
  EXPECT_TRUE(d.parts.same(snapshot.parts));
  EXPECT_EQ(d.parts->size(), 2u);
  EXPECT_EQ(Document::from_text("y").remove_orphan_text_boxes(), 0u);

  Document h = Document::from_text("a\nb");
  auto def = h.insert_story(StoryKind::Header, {});
  auto first = h.insert_story(StoryKind::Header, {});
  auto even = h.insert_story(StoryKind::Header, {});
  SectionProps s1;
  s1.headers.default_ = *def;
  s1.headers.even = *even;
  h.body.block_mut(0).para()->section = s1;
  h.lastSection.mut().headers.first = *first;
  h.lastSection.mut().titlePage = true;
  auto in_use = h.stories_in_use();
  EXPECT_EQ(in_use, (std::vector<StoryRef>{kBody, StoryRef::part(*def), StoryRef::part(*first)}));
  h.settings.mut().evenOddHeaders = true;
  EXPECT_EQ(h.stories_in_use().size(), 4u);
}

TEST(InlineObjects, UpdateTouchesOnlyMatchingBlocks) {
  Document d = Document::from_text("a\nb");
  ASSERT_TRUE(d.insert_object(at({1}, 0), Field{"PAGE", "1", false, false, false, ""}, {}));
  const Document before = d;
  d.update_inline_objects([](const InlineObject& o) { return o.is<Field>(); },
                          [](InlineObject& o) { o.get_if<Field>()->dirty = true; });
  EXPECT_TRUE(d.body[0].same(before.body[0]));
  EXPECT_TRUE(d.body[1]->para()->objects[0].get_if<Field>()->dirty);
}

}  // namespace
}  // namespace scrivlane_doc
