#include <gtest/gtest.h>

#include "scrivlane/engine/para_edits.h"

namespace scrivlane_engine {
namespace {

using scrivlane_doc::Border;
using scrivlane_doc::CharProps;
using scrivlane_doc::ParaProps;
using scrivlane_doc::TabStop;

std::vector<float> positions(const ParaProps& p) {
  std::vector<float> out;
  for (const TabStop& t : p.tabs.value_or(std::vector<TabStop>{}))
    out.push_back(t.pos);
  return out;
}

TEST(ParaEdits, ListsAndStyles) {
  ParaProps normal;
  normal.style = "Normal";
  normal.numbering = scrivlane_doc::NumRef{2, 3};
  normal.indentLeft = 36;
  list_on(normal, 7);
  EXPECT_EQ(normal.numbering, (scrivlane_doc::NumRef{7, 3}));
  EXPECT_EQ(normal.style, std::optional<std::string>("ListParagraph"));
  EXPECT_EQ(normal.indentLeft, std::nullopt);
  ParaProps plain;
  list_on(plain, 7);
  EXPECT_EQ(plain.numbering, (scrivlane_doc::NumRef{7, 0}));
  list_off(plain, false);
  EXPECT_EQ(plain.numbering, (scrivlane_doc::NumRef{0, 0}));
  EXPECT_EQ(plain.style, std::nullopt);

  ParaProps numbered;
  numbered.numbering = scrivlane_doc::NumRef{4, 0};
  set_para_style(numbered, "Quote", false);
  EXPECT_TRUE(numbered.numbering);
  set_para_style(numbered, "Heading 2", false);
  EXPECT_EQ(numbered.numbering, std::nullopt);
}

TEST(ParaEdits, TabStopsAgainstInheritedOnes) {
  scrivlane_doc::StyleSheet sheet = scrivlane_doc::StyleSheet::builtin();
  sheet.styles.push_back({.id = "Tabbed", .name = "Tabbed"});
  sheet.styles.back().para.tabs = std::vector<TabStop>{{36}, {72}};
  ParaProps p;
  p.style = "Tabbed";
  struct Case {
    std::string name;
    bool clear_all;
    std::vector<float> clear;
    std::vector<TabStop> set;
    std::vector<float> result;
  };
  const Case cases[] = {
      {"clear 72.3", false, {72.3f}, {}, {72.3f}},
      {"clear 100", false, {100}, {}, {}},
      {"set 36.2", false, {}, {{36.2f}}, {36.2f}},
      {"clear all", true, {}, {}, {36, 72}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParaProps q = p;
    edit_tab_stops(q, sheet, std::nullopt, c.clear_all, c.clear, c.set);
    EXPECT_EQ(positions(q), c.result);
  }
  std::vector<TabStop> many;
  for (int i = 70; i > 0; --i)
    many.push_back({static_cast<float>(i)});
  ParaProps q = p;
  edit_tab_stops(q, sheet, std::nullopt, false, {}, many);
  ASSERT_EQ(q.tabs->size(), 64u);
  EXPECT_EQ(q.tabs->back().pos, 64);
}

TEST(ParaEdits, BordersAlignmentAndSpacing) {
  const Border line{scrivlane_doc::BorderStyle::Single, 0.5f, std::nullopt, 1};
  ParaProps p;
  toggle_border_sides(p, "top", line);
  ASSERT_TRUE(p.borders);
  EXPECT_TRUE(p.borders->top);
  toggle_border_sides(p, "top", line);
  EXPECT_EQ(p.borders, std::nullopt);
  toggle_border_sides(p, "outside", Border{scrivlane_doc::BorderStyle::Single, 0, std::nullopt, 0});
  EXPECT_EQ(p.borders, std::nullopt);
  toggle_border_sides(p, "all", line);
  EXPECT_TRUE(p.borders->inside_v);
  toggle_border_sides(p, "sideways", Border{});
  EXPECT_TRUE(p.borders->inside_v);

  struct Align {
    std::optional<bool> bidi;
    bool default_rtl;
    std::uint8_t on_page;
    scrivlane_doc::Align stored;
  };
  for (const Align& a :
       {Align{true, false, 0, scrivlane_doc::Align::Right}, Align{true, false, 2, scrivlane_doc::Align::Left},
        Align{true, false, 1, scrivlane_doc::Align::Center},
        Align{false, true, 0, scrivlane_doc::Align::Left},
        Align{std::nullopt, true, 0, scrivlane_doc::Align::Right},
        Align{std::nullopt, false, 255, scrivlane_doc::Align::Left}}) {
    ParaProps q;
    q.bidi = a.bidi;
    set_alignment(q, a.on_page, a.default_rtl);
    EXPECT_EQ(q.align, a.stored) << int(a.on_page);
  }
  ParaProps s;
  space_before(s, false, true);
  EXPECT_EQ(s.spaceBefore, std::optional<float>(12));
  EXPECT_EQ(s.spaceBeforeAuto, std::optional<bool>(false));
  space_after(s, true, false);
  EXPECT_EQ(s.spaceAfter, std::optional<float>(0));
}

TEST(RunEdits, PaintingAndClearing) {
  CharProps run;
  run.bold = true;
  run.link = "https://a";
  run.style = "Emphasis";
  run.lang = "de-DE";
  run.ins = 3;
  CharProps copied;
  copied.italic = true;
  copied.link = "https://b";
  paint_char_props(run, copied);
  EXPECT_EQ(run.italic, std::optional<bool>(true));
  EXPECT_EQ(run.link, std::optional<std::string>("https://a"));
  EXPECT_EQ(run.ins, std::optional<std::uint32_t>(3));
  run.style = "Emphasis";
  run.lang = "de-DE";
  clear_char_formatting(run);
  EXPECT_EQ(run.italic, std::nullopt);
  EXPECT_EQ(run.ins, std::optional<std::uint32_t>(3));
  EXPECT_EQ(run.lang, std::optional<std::string>("de-DE"));
  EXPECT_EQ(run.style, std::optional<std::string>("Emphasis"));
  ParaProps p;
  p.style = "Quote";
  p.spaceAfter = 4;
  p.numbering = scrivlane_doc::NumRef{1, 0};
  clear_para_formatting(p);
  EXPECT_EQ(p.spaceAfter, std::nullopt);
  EXPECT_EQ(p.style, std::optional<std::string>("Quote"));
  EXPECT_TRUE(p.numbering);
}

TEST(ParaEdits, PlainSettersAndPainting) {
  ParaProps p;
  p.style = "Quote";
  set_direction(p, true);
  EXPECT_EQ(p.bidi, std::optional<bool>(true));
  set_line_spacing(p, {scrivlane_doc::LineRule::Exactly, 14});
  EXPECT_EQ(p.lineSpacing, (scrivlane_doc::LineSpacing{scrivlane_doc::LineRule::Exactly, 14}));
  clear_style(p);
  EXPECT_EQ(p.style, std::nullopt);
  ParaProps copied;
  copied.indentLeft = 12;
  paint_para_props(p, copied);
  EXPECT_EQ(p, copied);

  CharProps run;
  run.style = "Emphasis";
  set_char_style(run, "Strong");
  EXPECT_EQ(run.style, std::optional<std::string>("Strong"));
  clear_style(run);
  EXPECT_EQ(run.style, std::nullopt);
}

TEST(ParaEdits, UpdateFromStyleKeepsOnlyWhatTheStyleDoesNotGive) {
  CharProps style;
  style.bold = true;
  style.size = 14;
  style.font = "Arial";
  CharProps run;
  run.style = "Heading1Char";
  run.bold = true;
  run.size = 11;
  run.font = "Arial";
  run.italic = true;
  run.link = "r1";
  run.ins = 2;
  update_from_style(run, style);
  CharProps expected;
  expected.style = "Heading1Char";
  expected.size = 11;
  expected.italic = true;
  expected.link = "r1";
  expected.ins = 2;
  EXPECT_EQ(run, expected);
}

}  // namespace
}  // namespace scrivlane_engine
