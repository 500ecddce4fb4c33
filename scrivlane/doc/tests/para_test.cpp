#include <gtest/gtest.h>

#include "scrivlane/doc/para.h"
#include "scrivlane/doc/tests/doc_fixtures.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

const std::string kObj(utf8::kObjectChar);

CharProps bold() {
  CharProps p;
  p.bold = true;
  return p;
}

TEST(ParagraphBuild, NewAndWithText) {
  Paragraph a, b;
  EXPECT_TRUE(a.runs.empty());
  EXPECT_TRUE(a.mark.is_empty());
  EXPECT_NE(a.rev, b.rev);
  EXPECT_EQ(a, b);

  CharProps p = bold();
  Paragraph empty = Paragraph::with_text("", p);
  EXPECT_TRUE(empty.runs.empty());
  EXPECT_EQ(empty.mark, p);

  Paragraph ab = Paragraph::with_text("a" + kObj + "b", p);
  EXPECT_EQ(ab.text, "ab");
  ASSERT_EQ(ab.runs.size(), 1u);
  EXPECT_EQ(ab.runs[0].len, 2u);
  EXPECT_EQ(Paragraph::with_style(Paragraph(), "Heading1").props.style, "Heading1");
}

// Text from outside is checked once where it enters: ill-formed UTF-8 becomes U+FFFD, so the
// model never holds text its JSON form could not carry, and decoding never turns an overlong
// form into a different character.
TEST(ParagraphBuild, IllFormedTextIsReplacedWhereItEnters) {
  const std::string r = "\xEF\xBF\xBD";
  struct Case {
    std::string in, kept;
  };
  const Case cases[] = {
      {"a\xED\xA0\x80"
       "b",
       "a" + r + r + r + "b"},              // a surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},  // past U+10FFFF
      {"\xF5\xFF", r + r},                  // bytes that never start a character
      {"..\xC0\xAF"
       "x",
       ".." + r + r + "x"},  // an overlong "/"
      {"cut \xE2\x82", "cut " + r},
      {"fine \xE2\x82\xAC", "fine \xE2\x82\xAC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    EXPECT_EQ(Paragraph::with_text(c.in, {}).text, c.kept);
    Paragraph p = Paragraph::with_text("<>", {});
    ASSERT_TRUE(p.insert_text(1, c.in, {}));
    EXPECT_EQ(p.text, "<" + c.kept + ">");
    EXPECT_TRUE(base::utf8::valid(p.text));
  }
  std::size_t len = 0;
  EXPECT_EQ(utf8::decode("\xC0\xAF", 0, len), U'\uFFFD');
  EXPECT_EQ(len, 1u);
  EXPECT_EQ(utf8::decode("\xED\xA0\x80", 0, len), U'\uFFFD');
}

TEST(ParagraphBuild, CopyKeepsStampAndEditsRenewIt) {
  Paragraph p = Paragraph::with_text("abc", {});
  Paragraph copy = p;
  EXPECT_EQ(copy, p);
  EXPECT_EQ(copy.rev, p.rev);
  const std::uint64_t before = next_change_stamp();
  ASSERT_TRUE(copy.insert_text(1, "x", {}));
  EXPECT_GT(copy.rev, before);
}

TEST(ParagraphBuild, RunSplitMattersUntilNormalised) {
  Paragraph one = Paragraph::with_text("abcd", {});
  Paragraph two = one;
  two.runs = {scrivlane_doc::Run{2, {}}, scrivlane_doc::Run{2, {}}};
  EXPECT_NE(one, two);
  two.normalize_runs();
  EXPECT_EQ(one, two);
}

TEST(ParagraphInsert, TextCases) {
  Paragraph p = Paragraph::with_text("h\xC3\xA9llo", {});  // é is two bytes
  const std::uint64_t rev = p.rev;
  EXPECT_EQ(p.insert_text(0, "", {}), 0u);
  EXPECT_EQ(p.insert_text(0, kObj + kObj, {}), 0u);
  EXPECT_EQ(p.rev, rev);
  auto bad = p.insert_text(2, "x", {});
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text(), "offset 2 is not a character boundary in the paragraph");
  EXPECT_FALSE(p.insert_text(99, "x", {}));
  EXPECT_EQ(p.insert_text(1, "a" + kObj + "b", {}), 2u);
  EXPECT_EQ(p.text, "hab\xC3\xA9llo");
  ASSERT_TRUE(p.insert_text(p.text.size(), "!", {}));
  EXPECT_EQ(p.runs.size(), 1u);
  ASSERT_TRUE(p.insert_text(2, "B", bold()));
  ASSERT_EQ(p.runs.size(), 3u);
  EXPECT_EQ(p.runs[1].props, bold());
  fixtures::check_paragraph(p);
}

TEST(ParagraphInsert, ObjectAtStart) {
  Paragraph p = Paragraph::with_text("ab", {});
  ASSERT_TRUE(p.insert_object(0, BookmarkStart{"m"}, bold()));
  EXPECT_EQ(p.text, kObj + "ab");
  ASSERT_EQ(p.objects.size(), 1u);
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[0].len, 3u);
  fixtures::check_paragraph(p);
  EXPECT_FALSE(p.insert_object(1, FieldEnd{}, {}));
  EXPECT_EQ(p.objects.size(), 1u);
}

TEST(ParagraphDelete, RangesAndObjects) {
  Paragraph p = Paragraph::with_text("abcdefg", {});
  Paragraph q = p;
  ASSERT_TRUE(p.delete_range(5, 2));
  ASSERT_TRUE(q.delete_range(2, 5));
  EXPECT_EQ(p, q);
  const std::uint64_t rev = p.rev;
  ASSERT_TRUE(p.delete_range(1, 1));
  EXPECT_EQ(p.rev, rev);

  Paragraph objs = Paragraph::with_text("xy", {});
  ASSERT_TRUE(objs.insert_object(1, BookmarkStart{"a"}, {}));
  ASSERT_TRUE(objs.insert_object(4, BookmarkEnd{"a"}, {}));
  ASSERT_TRUE(objs.insert_object(objs.text.size(), FieldEnd{}, {}));
  ASSERT_TRUE(objs.delete_range(1, 7));
  ASSERT_EQ(objs.objects.size(), 1u);
  EXPECT_TRUE(objs.objects[0].is<FieldEnd>());
  fixtures::check_paragraph(objs);
}

TEST(ParagraphDelete, WholeTextLeavesFormattingOnMark) {
  CharProps mark;
  mark.ins = 9;
  mark.fmtChange = PropChange<CharProps>{2, {}};
  Paragraph p = Paragraph::with_text("bold", bold());
  p.mark = mark;
  ASSERT_TRUE(p.delete_range(0, 4));
  EXPECT_TRUE(p.runs.empty());
  EXPECT_EQ(p.mark.bold, true);
  EXPECT_EQ(p.mark.ins, 9u);
  EXPECT_TRUE(p.mark.fmtChange);
}

TEST(ParagraphDelete, KeepingPlaceholders) {
  Paragraph p = Paragraph::with_text("abcd", {});
  ASSERT_TRUE(p.insert_object(2, ControlStart{ContentControl{}}, {}));  // ab<obj>cd
  ASSERT_TRUE(p.delete_range_keeping(0, p.text.size(), {2, 2, 99}));
  EXPECT_EQ(p.text, kObj);
  EXPECT_EQ(p.objects.size(), 1u);
}

TEST(ParagraphSplit, AtStartEndAndSection) {
  Paragraph p = Paragraph::with_text("abc", bold());
  p.mark.italic = true;
  auto tail = p.split_off(0);
  ASSERT_TRUE(tail);
  EXPECT_TRUE(p.text.empty());
  EXPECT_TRUE(p.runs.empty());
  EXPECT_EQ(tail->text, "abc");
  EXPECT_EQ(tail->mark, p.mark);

  CharProps link;
  link.link = "http://x";
  link.style = "Hyperlink";
  Paragraph l = Paragraph::with_text("go", link);
  l.section = SectionProps{};
  auto end = l.split_off(2);
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->text.empty());
  EXPECT_FALSE(end->mark.link);
  EXPECT_FALSE(end->mark.style);
  EXPECT_TRUE(end->section);
  EXPECT_FALSE(l.section);
  EXPECT_GT(l.rev, end->rev);
}

TEST(ParagraphSplit, MiddleCutsRunAndMovesObjects) {
  Paragraph p = Paragraph::with_text("ab", bold());
  ASSERT_TRUE(p.insert_object(1, FieldEnd{}, bold()));
  ASSERT_TRUE(p.insert_text(p.text.size(), "cd", {}));
  auto tail = p.split_off(4);
  ASSERT_TRUE(tail);
  EXPECT_EQ(p.text, "a" + kObj);
  EXPECT_EQ(tail->text, "bcd");
  EXPECT_EQ(p.objects.size(), 1u);
  EXPECT_TRUE(tail->objects.empty());
  fixtures::check_paragraph(p);
  fixtures::check_paragraph(*tail);
  EXPECT_EQ(tail->mark.bold, true);
}

TEST(ParagraphAppend, MergesSeamAndTakesSection) {
  Paragraph a = Paragraph::with_text("ab", bold());
  Paragraph b = Paragraph::with_text("cd", bold());
  b.section = SectionProps{};
  b.props.align = Align::Center;
  a.append(b);
  EXPECT_EQ(a.text, "abcd");
  EXPECT_EQ(a.runs.size(), 1u);
  EXPECT_TRUE(a.section);
  EXPECT_FALSE(a.props.align);
}

TEST(ParagraphNormalize, ShortLongAndMissingRuns) {
  Paragraph p = Paragraph::with_text("abcdef", {});
  p.runs = {scrivlane_doc::Run{2, bold()}};
  p.normalize_runs();
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_EQ(p.runs[0].len, 6u);
  p.runs = {scrivlane_doc::Run{4, {}}, scrivlane_doc::Run{40, bold()}};
  p.normalize_runs();
  ASSERT_EQ(p.runs.size(), 2u);
  EXPECT_EQ(p.runs[1].len, 2u);
  p.runs.clear();
  p.mark = bold();
  p.normalize_runs();
  ASSERT_EQ(p.runs.size(), 1u);
  EXPECT_EQ(p.runs[0].props, bold());
}

TEST(ParagraphFormat, SplitsIntoThreeAndMerges) {
  Paragraph p = Paragraph::with_text("abcdef", {});
  ASSERT_TRUE(p.format_range(4, 2, [](CharProps& c) { c.bold = true; }));
  ASSERT_EQ(p.runs.size(), 3u);
  EXPECT_EQ(p.runs[1].len, 2u);
  ASSERT_TRUE(p.format_range(0, 6, [](CharProps& c) { c.bold = true; }));
  EXPECT_EQ(p.runs.size(), 1u);
}

TEST(ParagraphQueries, PlainTextAndObjects) {
  Paragraph p;
  ASSERT_TRUE(p.insert_object(0, Field{"PAGE", "12", false, false, false, ""}, {}));
  ASSERT_TRUE(p.insert_object(3, Equation{"x^2", false, {}}, {}));
  ASSERT_TRUE(p.insert_object(6, BookmarkStart{"b"}, {}));
  ASSERT_TRUE(p.insert_object(9, PositionalTab{}, {}));
  EXPECT_EQ(p.plain_text(), "12x^2\t");
  EXPECT_EQ(p.object_at(1), nullptr);
  ASSERT_NE(p.object_at(3), nullptr);
  EXPECT_TRUE(p.object_at(3)->is<Equation>());
  p.objects.pop_back();  // fewer objects than placeholders
  EXPECT_EQ(p.object_at(9), nullptr);
  EXPECT_EQ(p.plain_text(), "12x^2");
}

TEST(ParagraphQueries, PropsAt) {
  Paragraph p = Paragraph::with_text("ab", bold());
  ASSERT_TRUE(p.insert_text(2, "cd", {}));
  EXPECT_EQ(p.props_at(2).bold, true);
  EXPECT_EQ(p.props_at(0).bold, true);
  EXPECT_FALSE(p.props_at(3).bold);
  Paragraph empty;
  empty.mark.italic = true;
  EXPECT_EQ(empty.props_at(0).italic, true);
}

TEST(ParagraphQueries, WordsAndSentences) {
  auto para = [](std::string_view t) { return Paragraph::with_text(t, {}); };
  EXPECT_EQ(para("ab cd").word_at(2), (ByteRange{0, 3}));
  EXPECT_EQ(para("ab cd").word_at(1), (ByteRange{0, 3}));
  EXPECT_EQ(para("a , b").word_at(2), (ByteRange{2, 4}));
  EXPECT_EQ(para("Hi. There! Ok").sentence_at(5), (ByteRange{4, 11}));
  EXPECT_EQ(para("Hi. There! Ok").sentence_at(0), (ByteRange{0, 4}));
  EXPECT_EQ(para("A.  B").sentence_at(2), (ByteRange{0, 4}));
  EXPECT_EQ(para("A.  B").sentence_at(3), (ByteRange{0, 5}));
  EXPECT_EQ(para("don't stop").next_word_stop(0), 6u);
  EXPECT_EQ(para("a, b").next_word_stop(1), 3u);
  EXPECT_EQ(para("ab cd").prev_word_start(5), 3u);
  EXPECT_EQ(count_words("a - b"), 2u);
  EXPECT_EQ(count_words("x" + kObj + "y"), 2u);
  EXPECT_EQ(count_words(""), 0u);
}

TEST(ParagraphQueries, CaretStops) {
  // Devanagari KA + vowel sign AA; e + combining acute.
  Paragraph deva = Paragraph::with_text("\xE0\xA4\x95\xE0\xA4\xBE", {});
  EXPECT_EQ(deva.backspace_stop(6), 3u);
  EXPECT_EQ(deva.next_caret_stop(0), 6u);
  Paragraph accent = Paragraph::with_text("e\xCC\x81x", {});
  EXPECT_EQ(accent.backspace_stop(3), 0u);
  EXPECT_EQ(accent.next_caret_stop(0), 3u);
  EXPECT_EQ(accent.prev_caret_stop(4), 3u);
  EXPECT_EQ(accent.next_caret_stop(2), 3u);  // inside a character: moved back first
}

}  // namespace
}  // namespace scrivlane_doc
