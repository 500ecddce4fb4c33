#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "scrivlane/engine/cmd_json.h"
#include "scrivlane/engine/commands.h"
#include "scrivlane/engine/edit_primitives.h"
#include "scrivlane/engine/revision_marks.h"
#include "scrivlane/engine/session.h"
#include "scrivlane/engine/timestamp.h"

namespace scrivlane_engine {
namespace {

using scrivlane_doc::CharProps;
using scrivlane_doc::Document;
using scrivlane_doc::Paragraph;
using scrivlane_doc::Pos;
using scrivlane_doc::StoryRef;

std::vector<std::string> paragraphs(const Document& d) {
  std::vector<std::string> out;
  for (const auto& path : d.paragraph_paths(StoryRef::body()))
    out.push_back(d.paragraph_at(StoryRef::body(), path)->text);
  return out;
}

const Paragraph& para(const EditSession& s, std::uint32_t i) {
  return *s.doc.paragraph_at(StoryRef::body(), {i});
}

TEST(CoreCommands, TypingByNameUndoesToAnEqualDocumentAndRedoes) {
  EditSession s(Document::from_text("Hello"), core_registry());
  const Document original = s.doc;
  ASSERT_TRUE(s.run_json("edit.select", R"({"anchor":{"story":"body","path":[0],"off":5}})"));
  auto typed = s.run_json("edit.typeText", R"({"text":" world\rNext"})");
  ASSERT_TRUE(typed) << typed.error().text;
  EXPECT_EQ(paragraphs(s.doc), (std::vector<std::string>{"Hello world", "Next"}));
  EXPECT_EQ(json::write(*typed),
            R"({"anchor":{"story":"body","path":[1],"off":4},"focus":{"story":"body","path":[1],"off":4}})");
  const Document edited = s.doc;
  ASSERT_TRUE(s.run_json("edit.undo", ""));
  EXPECT_EQ(s.doc, original);
  ASSERT_TRUE(s.run_json("edit.redo", ""));
  EXPECT_EQ(s.doc, edited);
  auto bad = s.run_json("edit.select", R"({"anchor":{"story":"body","path":[7],"off":0}})");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text, "no text at that position");
  EXPECT_EQ(s.doc, edited);
}

TEST(InsertText, SegmentsSplitAndLineBreaks) {
  struct Case {
    std::string text;
    bool typed;
    std::vector<std::string> paras;
  };
  const Case cases[] = {
      {"a\r\rb", true, {"a", "", "b"}},
      {"a\r\nb", true, {"a", "\nb"}},
      {"x\vy", false, {"x\ny"}},
      {"p\xE2\x80\xA9q", true, {"p", "q"}},
      {"", true, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EditSession s(Document(), nullptr);
    auto out = cmd::insert_text(s, c.text, c.typed);
    ASSERT_TRUE(out) << out.error().text;
    EXPECT_EQ(paragraphs(s.doc), c.paras);
    EXPECT_EQ(out->changed, !c.text.empty());
    EXPECT_EQ(s.selection.focus, out->caret);
  }
}

TEST(InsertText, DirectionFollowsTheFirstLettersOfAnUndecidedParagraph) {
  EditSession arabic(Document(), nullptr);
  ASSERT_TRUE(cmd::insert_text(arabic, "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", true));  // مرحبا
  EXPECT_EQ(para(arabic, 0).props.bidi, std::optional<bool>(true));
  EditSession latin(Document::from_text("Hi "), nullptr);
  latin.collapse_to(Pos::in_body(0, 3));
  ASSERT_TRUE(cmd::insert_text(latin, "\xD9\x85\xD8\xB1", true));
  EXPECT_EQ(para(latin, 0).props.bidi, std::nullopt);
  EXPECT_TRUE(
      text_starts_rtl("\xE2\x80\x8F"
                      "abc"));
  EXPECT_FALSE(text_starts_rtl("12 abc"));
}

TEST(SplitParagraph, LeavesListsAndTakesTheNextStyle) {
  struct Case {
    std::string name;
    std::optional<std::string> style;
    std::uint8_t level;
    std::optional<scrivlane_doc::NumRef> numbering;
    std::optional<std::string> style_after;
    std::optional<float> indent_after;
  };
  const Case cases[] = {
      {"level 2 steps up", std::nullopt, 2, scrivlane_doc::NumRef{5, 1}, std::nullopt, 36.0f},
      {"list paragraph leaves", "ListParagraph", 0, std::nullopt, std::nullopt, std::nullopt},
      {"other style stops the list", "Quote", 0, scrivlane_doc::NumRef{0, 0}, "Quote", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paragraph p;
    p.props.style = c.style;
    p.props.numbering = scrivlane_doc::NumRef{5, c.level};
    p.props.indentLeft = 36;
    p.props.indentRight = 12;
    EditSession s(Document::from_blocks({scrivlane_doc::Block(p)}), nullptr);
    auto at = cmd::split_paragraph_at(s, Pos::in_body(0, 0), true);
    ASSERT_TRUE(at);
    EXPECT_EQ(*at, Pos::in_body(0, 0));
    EXPECT_EQ(paragraphs(s.doc).size(), 1u);
    const Paragraph& after = para(s, 0);
    EXPECT_EQ(after.props.numbering, c.numbering);
    EXPECT_EQ(after.props.style, c.style_after);
    EXPECT_EQ(after.props.indentLeft, c.indent_after);
    EXPECT_EQ(after.props.indentRight, std::optional<float>(12));
  }

  Paragraph heading = Paragraph::with_text("Title", CharProps{});
  heading.props.style = "Heading1";
  heading.props.numbering = scrivlane_doc::NumRef{3, 0};
  heading.mark.bold = true;
  EditSession s(Document::from_blocks({scrivlane_doc::Block(heading)}), nullptr);
  ASSERT_NE(s.doc.styles->get("Heading1"), nullptr);
  const auto next = s.doc.styles->get("Heading1")->next;
  auto at = cmd::split_paragraph_at(s, Pos::in_body(0, 5), true);
  ASSERT_TRUE(at);
  EXPECT_EQ(*at, Pos::in_body(1, 0));
  if (next && *next != "Heading1") {
    EXPECT_EQ(para(s, 1).props.style, next);
    EXPECT_EQ(para(s, 1).props.numbering, std::nullopt);
    EXPECT_EQ(para(s, 1).mark, CharProps{});
  }
  EXPECT_EQ(cmd::split_paragraph_at(s, Pos::in_body(9, 0), true).error().text, "no paragraph at caret");
}

TEST(TrackedDeletion, OwnInsertionsGoOthersAreMarked) {
  EditSession s(Document::from_text("base"), nullptr);
  s.doc.settings.mut().trackChanges = true;
  s.author = "Ana";
  s.collapse_to(Pos::in_body(0, 4));
  ASSERT_TRUE(cmd::insert_text(s, " mine", true));
  EXPECT_EQ(para(s, 0).text, "base mine");
  ASSERT_EQ(s.doc.revisions->size(), 1u);
  // Deleting everything: Ana's own text goes, the older text is marked deleted.
  s.selection = {Pos::in_body(0, 0), Pos::in_body(0, 9)};
  auto del = cmd::delete_selection(s);
  ASSERT_TRUE(del);
  EXPECT_TRUE(del->deleted);
  EXPECT_EQ(para(s, 0).text, "base");
  ASSERT_EQ(para(s, 0).runs.size(), 1u);
  ASSERT_TRUE(para(s, 0).runs[0].props.del);
  EXPECT_EQ((*s.doc.revisions)[*para(s, 0).runs[0].props.del].kind, scrivlane_doc::RevisionKind::Delete);
  // Nothing live is left: a second deletion changes nothing.
  s.selection = {Pos::in_body(0, 0), Pos::in_body(0, 4)};
  EXPECT_FALSE(cmd::range_has_live_content(s, Pos::in_body(0, 0), Pos::in_body(0, 4)));
  EXPECT_FALSE(cmd::delete_selection(s)->deleted);
}

TEST(TrackedDeletion, ParagraphMarksAreMarkedOrJoined) {
  EditSession other(Document::from_text("one\ntwo"), nullptr);
  other.doc.settings.mut().trackChanges = true;
  other.selection = {Pos::in_body(0, 3), Pos::in_body(1, 0)};
  ASSERT_TRUE(cmd::delete_selection(other));
  EXPECT_EQ(paragraphs(other.doc).size(), 2u);
  EXPECT_TRUE(para(other, 0).mark.del);

  EditSession own(Document::from_text("one"), nullptr);
  own.doc.settings.mut().trackChanges = true;
  own.collapse_to(Pos::in_body(0, 3));
  ASSERT_TRUE(cmd::insert_text(own, "\rtwo", true));
  ASSERT_EQ(paragraphs(own.doc).size(), 2u);
  EXPECT_TRUE(para(own, 0).mark.ins);
  own.selection = {Pos::in_body(0, 3), Pos::in_body(1, 0)};
  ASSERT_TRUE(cmd::delete_selection(own));
  EXPECT_EQ(paragraphs(own.doc), (std::vector<std::string>{"onetwo"}));
}

TEST(Revisions, OneRecordPerAuthorKindAndSecond) {
  EditSession s(Document(), nullptr);
  s.author = "Ana";
  const auto a = s.revision_index(scrivlane_doc::RevisionKind::Insert);
  const auto b = s.revision_index(scrivlane_doc::RevisionKind::Insert);
  const auto d = s.revision_index(scrivlane_doc::RevisionKind::Delete);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, d);
  s.pending_tracked_cut = PendingTrackedCut{a};
  EXPECT_NE(s.revision_index(scrivlane_doc::RevisionKind::Insert), a);
  struct Stamp {
    std::uint64_t seconds;
    std::string_view text;
  };
  for (const Stamp& t :
       {Stamp{0, "1970-01-01T00:00:00Z"}, Stamp{86399, "1970-01-01T23:59:59Z"},
        Stamp{951782400, "2000-02-29T00:00:00Z"}, Stamp{253402300799, "9999-12-31T23:59:59Z"},
        Stamp{253402300800, "10000-01-01T00:00:00Z"}}) {
    SCOPED_TRACE(t.seconds);
    EXPECT_EQ(format_utc_timestamp(t.seconds), t.text);
  }
  EXPECT_FALSE(format_utc_timestamp(UINT64_MAX).empty());
}

TEST(PastedContent, RenumbersRevisionsListsAndMedia) {
  Paragraph p = Paragraph::with_text("ab", CharProps{});
  p.runs[0].props.ins = 2;
  p.insert_run(1, 1, CharProps{});
  p.runs.back().props.del = 3;
  p.props.numbering = scrivlane_doc::NumRef{4, 1};
  PasteIdMap map{{{4, 9}}, 3, 5, {}};
  renumber_pasted(p, map);
  EXPECT_EQ(p.props.numbering, (scrivlane_doc::NumRef{9, 1}));
  EXPECT_EQ(p.runs.front().props.ins, std::optional<std::uint32_t>(7));
  EXPECT_EQ(p.runs.back().props.del, std::nullopt);
  Paragraph q;
  q.props.numbering = scrivlane_doc::NumRef{6, 0};
  renumber_pasted(q, map);
  EXPECT_EQ(q.props.numbering, (scrivlane_doc::NumRef{0, 0}));

  Paragraph bold = Paragraph::with_text("x", CharProps{});
  bold.runs[0].props.bold = true;
  CharProps copied;
  copied.italic = true;
  copied.bold = false;
  merge_pasted_formatting(bold, {}, copied);
  EXPECT_EQ(bold.runs[0].props.bold, std::optional<bool>(true));
  EXPECT_EQ(bold.runs[0].props.italic, std::optional<bool>(true));

  Paragraph quote;
  quote.props.style = "Quote";
  quote.props.indentLeft = 10;
  unquote_paragraph(quote, 0, 0);
  EXPECT_EQ(quote.props.style, std::nullopt);
  EXPECT_EQ(quote.props.indentLeft, std::optional<float>(10));
  EXPECT_EQ(quote.props.indentRight, std::optional<float>(0));
  // Only a quotation is turned back into body text; other pasted paragraphs keep their indents.
  Paragraph body;
  body.props.style = "Normal";
  const std::uint64_t stamp = body.rev;
  unquote_paragraph(body, 20, 20);
  EXPECT_EQ(body.props.style, std::optional<std::string>("Normal"));
  EXPECT_EQ(body.props.indentLeft, std::nullopt);
  EXPECT_EQ(body.rev, stamp);

  scrivlane_doc::StyleSheet source, target;
  source.styles.push_back({.id = "h1", .name = "heading 1"});
  target.styles.push_back({.id = "Heading1", .name = "Heading 1"});
  EXPECT_EQ(map_pasted_style("h1", {}, source, target), std::optional<std::string>("Heading1"));
  EXPECT_EQ(map_pasted_style("h1", {{"h1", "Mine"}}, source, target), std::optional<std::string>("Mine"));
  EXPECT_EQ(map_pasted_style("zz", {}, source, target), std::nullopt);
}

}  // namespace
}  // namespace scrivlane_engine
