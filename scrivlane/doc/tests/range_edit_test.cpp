#include <gtest/gtest.h>

#include "scrivlane/doc/control.h"
#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/tests/doc_fixtures.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

using fixtures::at;
using fixtures::table_of;

const StoryRef kBody = StoryRef::body();
const std::string kObj(utf8::kObjectChar);

std::string text(const Document& d) {
  return d.story_text(kBody, TextMode::Plain);
}

TEST(DeleteRange, EmptyReverseAndAcrossStories) {
  Document d = Document::from_text("hello");
  EXPECT_EQ(d.delete_range(at({0}, 2), at({0}, 2)), at({0}, 2));
  Document e = d;
  EXPECT_EQ(d.delete_range(at({0}, 4), at({0}, 1)), at({0}, 1));
  EXPECT_EQ(e.delete_range(at({0}, 1), at({0}, 4)), at({0}, 1));
  EXPECT_EQ(d, e);
  EXPECT_EQ(text(d), "ho");
  auto spans = d.delete_range(at({0}, 0), Pos{StoryRef::part(1), BlockPath{0}, 0});
  ASSERT_FALSE(spans);
  EXPECT_EQ(spans.error().text(), "range spans stories");
  auto bad = Document::from_text("h\xC3\xA9").delete_range(at({0}, 0), at({0}, 2));
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text(), "offset 2 is not a character boundary in the paragraph");
}

TEST(DeleteRange, AcrossParagraphsJoins) {
  Document d = Document::from_text("first\nsecond\nthird");
  d.body.block_mut(0).para()->props.align = Align::Center;
  d.body.block_mut(0).para()->mark.bold = true;
  d.body.block_mut(2).para()->section = SectionProps{};
  auto r = d.delete_range(at({0}, 2), at({2}, 3));
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, at({0}, 2));
  ASSERT_EQ(d.body.size(), 1u);
  const Paragraph& p = *d.body[0]->para();
  EXPECT_EQ(p.text, "fird");
  EXPECT_EQ(p.props.align, Align::Center);
  EXPECT_EQ(p.mark.bold, true);
  EXPECT_TRUE(p.section);
}

TEST(DeleteRange, ParagraphBreakAlone) {
  Document d = Document::from_text("ab\ncd");
  auto r = d.delete_range(at({0}, 2), at({1}, 0));
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, at({0}, 2));
  EXPECT_EQ(text(d), "abcd");
}

TEST(DeleteRange, SectionBreakInheritsHeaders) {
  Document d = Document::from_text("a\nb\nc");
  SectionProps first, second;
  first.headers.default_ = 1;
  first.footers.first = 2;
  second.headers.default_ = 3;
  second.headers.even = 4;
  d.body.block_mut(0).para()->section = first;
  d.body.block_mut(1).para()->section = second;
  d.lastSection.mut().headers.default_ = 9;
  ASSERT_TRUE(d.delete_range(at({0}, 1), at({2}, 0)));
  EXPECT_EQ(d.lastSection->headers.default_, 9u);
  EXPECT_EQ(d.lastSection->headers.even, 4u);
  EXPECT_EQ(d.lastSection->footers.first, 2u);
}

TEST(DeleteRange, InsideOneTableRemovesNothing) {
  Document d = Document::from_text("a");
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{1}, table_of(1, 2)));
  d.ensure_paragraphs();
  auto r = d.delete_range(at({1, 0, 0, 0}, 0), at({1, 0, 1, 0}, 3));
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, at({1, 0, 0, 0}, 0));
  ASSERT_TRUE(d.body[1]->is_table());
  EXPECT_EQ(text(d), "a\n\t\n");
}

TEST(DeleteRange, WholeTableBetweenParagraphs) {
  Document d = Document::from_text("P0\nP2");
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{1}, table_of(1, 2)));
  auto r = d.delete_range(at({0}, 1), at({1, 0, 1, 0}, 3));
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, at({0}, 1));
  EXPECT_EQ(text(d), "PP2");
  ASSERT_EQ(d.body.size(), 1u);

  Document last = Document::from_text("P0");
  ASSERT_TRUE(last.insert_block(kBody, BlockPath{1}, table_of(1, 1)));
  auto r2 = last.delete_range(at({0}, 1), at({1, 0, 0, 0}, 3));
  ASSERT_TRUE(r2);
  EXPECT_EQ(*r2, at({0}, 1));
  EXPECT_EQ(text(last), "P");
}

TEST(DeleteRange, IntoTableMiddleKeepsTable) {
  Document d = Document::from_text("P0\nP1");
  ASSERT_TRUE(d.insert_block(kBody, BlockPath{2}, table_of(1, 2)));
  d.ensure_paragraphs();
  auto r = d.delete_range(at({0}, 1), at({2, 0, 1, 0}, 1));
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, at({0}, 1));
  EXPECT_EQ(text(d), "P\n\n\t01\n");
}

TEST(DeleteRange, KeepsControlMarkWhosePartnerIsOutside) {
  Document d = Document::from_text("abcdef");
  ContentControl cc;
  cc.tag = "t";
  auto p = d.paragraph_at_checked(kBody, BlockPath{0});
  ASSERT_TRUE((*p)->insert_object(2, ControlStart{cc}, {}));              // ab[S]cdef
  ASSERT_TRUE((*p)->insert_object((*p)->text.size(), ControlEnd{}, {}));  // ab[S]cdef[E]
  ASSERT_TRUE(d.delete_range(at({0}, 0), at({0}, 6)));                    // start mark inside
  EXPECT_EQ(d.body[0]->para()->text, kObj + "def" + kObj);
  ASSERT_TRUE(d.delete_range(at({0}, 0), at({0}, d.body[0]->para()->text.size())));  // both inside
  EXPECT_TRUE(d.body[0]->para()->objects.empty());

  // A start mark in a removed middle paragraph moves to the join point.
  Document m = Document::from_text("one\n\ntwo\nthree");
  auto mid = m.paragraph_at_checked(kBody, BlockPath{1});
  ASSERT_TRUE((*mid)->insert_object(0, ControlStart{cc}, {}));
  auto end = m.paragraph_at_checked(kBody, BlockPath{3});
  ASSERT_TRUE((*end)->insert_object(5, ControlEnd{}, {}));
  ASSERT_TRUE(m.delete_range(at({0}, 1), at({2}, 1)));
  EXPECT_EQ(m.body[0]->para()->text, "o" + kObj + "wo");
  EXPECT_EQ(block_controls(m, kBody).size(), 1u);
}

TEST(InsertAndSplit, TextObjectSplit) {
  Document d = Document::from_text("abc");
  EXPECT_EQ(d.insert_text(at({0}, 1), "x" + kObj + "y", {}), at({0}, 3));
  EXPECT_EQ(d.insert_object(at({0}, 0), BookmarkStart{"b"}, {}), at({0}, 3));
  auto s = d.split_paragraph(at({0}, 4));
  ASSERT_TRUE(s);
  EXPECT_EQ(*s, at({1}, 0));
  EXPECT_EQ(d.body.size(), 2u);
  EXPECT_EQ(d.body[1]->para()->text, "xybc");
}

TEST(BlockEdits, InsertRemoveReplace) {
  Document d = Document::from_text("a\nb");
  EXPECT_TRUE(d.insert_block(kBody, BlockPath{2}, Block(Paragraph())));
  auto past = d.insert_block(kBody, BlockPath{9}, Block(Paragraph()));
  ASSERT_FALSE(past);
  EXPECT_EQ(past.error().text(), "no paragraph at 9");
  Document one = Document::from_text("x");
  auto removed = one.remove_block(kBody, BlockPath{0});
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->para()->text, "x");
  ASSERT_EQ(one.body.size(), 1u);
  EXPECT_TRUE(one.body[0]->para()->text.empty());
  Document before_table = Document::from_text("x\ny");
  ASSERT_TRUE(before_table.insert_block(kBody, BlockPath{1}, table_of(1, 1)));
  ASSERT_TRUE(before_table.remove_block(kBody, BlockPath{2}));
  EXPECT_TRUE(before_table.body.back()->is_para());
  EXPECT_EQ(before_table.body.size(), 3u);
  ASSERT_TRUE(d.replace_story_blocks(kBody, {}));
  EXPECT_EQ(d.body.size(), 1u);
  EXPECT_FALSE(d.replace_story_blocks(StoryRef::part(4), {}));
}

TEST(BlockEdits, NestingLimit) {
  Document d;
  d.body = BlockList{make_block(fixtures::nested_tables(22))};
  std::vector<std::uint32_t> inside22{0};
  for (int i = 0; i < 21; ++i)
    inside22.insert(inside22.end(), {0, 0, 0});
  inside22.insert(inside22.end(), {0, 0, 0});
  auto deep = d.insert_block(kBody, BlockPath(inside22), fixtures::nested_tables(3));
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().text(), "tables can't nest more than 24 deep");
  std::vector<std::uint32_t> inside21(inside22.begin(), inside22.end() - 3);
  EXPECT_TRUE(d.insert_block(kBody, BlockPath(inside21), fixtures::nested_tables(3)));
}

TEST(FormatRange, MarkRules) {
  Document d = Document::from_text("abc\ndef");
  ASSERT_TRUE(d.format_range(at({0}, 1), at({0}, 3), [](CharProps& c) { c.bold = true; }));
  EXPECT_FALSE(d.body[0]->para()->mark.bold);
  d.body.block_mut(1).para()->mark.style = "Emphasis";
  ASSERT_TRUE(d.format_range(at({1}, 0), at({1}, 3), [](CharProps& c) {
    c.link = "http://x";
    c.style = "Hyperlink";
  }));
  const Paragraph& p = *d.body[1]->para();
  EXPECT_EQ(p.runs[0].props.link, "http://x");
  EXPECT_FALSE(p.mark.link);
  EXPECT_EQ(p.mark.style, "Emphasis");
  Document empty;
  ASSERT_TRUE(empty.format_range(at({0}, 0), at({0}, 0), [](CharProps& c) { c.italic = true; }));
  EXPECT_EQ(empty.body[0]->para()->mark.italic, true);
}

TEST(UpdateParagraphs, SelectionEndingAtStartSkipsLast) {
  Document d = Document::from_text("a\nb\nc");
  ASSERT_TRUE(
      d.update_selected_paragraphs(at({0}, 0), at({2}, 0), [](ParaProps& p) { p.align = Align::Right; }));
  EXPECT_EQ(d.body[0]->para()->props.align, Align::Right);
  EXPECT_EQ(d.body[1]->para()->props.align, Align::Right);
  EXPECT_FALSE(d.body[2]->para()->props.align);
}

}  // namespace
}  // namespace scrivlane_doc
