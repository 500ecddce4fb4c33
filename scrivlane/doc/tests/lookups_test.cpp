#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scrivlane/doc/lookups.h"

namespace scrivlane_doc {
namespace {

Style para_style(std::string id, std::optional<std::string> based_on, ParaProps props) {
  Style s;
  s.id = id;
  s.name = std::move(id);
  s.basedOn = std::move(based_on);
  s.para = std::move(props);
  return s;
}

TEST(IndentsAfterNumbering, CountFromTheNumberingStyleOn) {
  ParaProps numbered;
  numbered.numbering = NumRef{1, 0};
  struct Case {
    std::string_view name;
    ParaProps normal, list, body;
    ChainIndents want;
  };
  auto props = [](auto set) {
    ParaProps p;
    set(p);
    return p;
  };
  const Case cases[] = {
      {"char indent of zero",
       {},
       numbered,
       props([](ParaProps& p) { p.indentLeftChars = 0; }),
       {false, false}},
      {"left in points", {}, numbered, props([](ParaProps& p) { p.indentLeft = 0; }), {true, false}},
      {"left in characters", {}, numbered, props([](ParaProps& p) { p.indentLeftChars = 2; }), {true, false}},
      {"first line",
       {},
       numbered,
       props([](ParaProps& p) {
         p.indentFirst = -18;
         p.indentFirstChars = 0;
       }),
       {false, true}},
      {"first in characters",
       {},
       numbered,
       props([](ParaProps& p) { p.indentFirstChars = 1; }),
       {false, true}},
      {"before the numbering style",
       props([](ParaProps& p) {
         p.indentLeft = 10;
         p.indentFirst = 5;
       }),
       numbered,
       {},
       {false, false}},
      {"on the numbering style itself",
       {},
       props([](ParaProps& p) {
         p.numbering = NumRef{1, 0};
         p.indentLeft = 36;
       }),
       {},
       {true, false}},
      {"no numbering style", {}, {}, props([](ParaProps& p) { p.indentLeft = 36; }), {false, false}},
      {"numbering on the most derived style wins",
       {},
       props([](ParaProps& p) { p.indentLeft = 36; }),
       props([](ParaProps& p) { p.numbering = NumRef{}; }),
       {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleSheet sheet = StyleSheet::empty();
    sheet.styles.push_back(para_style("Normal", std::nullopt, c.normal));
    sheet.styles.push_back(para_style("ListStyle", "Normal", c.list));
    sheet.styles.push_back(para_style("Body", "ListStyle", c.body));
    EXPECT_EQ(indents_after_numbering(sheet, "Body"), c.want);
  }
  EXPECT_EQ(indents_after_numbering(StyleSheet::empty(), "Normal"), (ChainIndents{false, false}));
}

TEST(FieldFormData, OnlyFieldsWithFormText) {
  const std::string box =
      R"(<w:ffData><w:name w:val="Box"/><w:checkBox><w:checked/></w:checkBox></w:ffData>)";
  Field with_form;
  with_form.instr = " FORMCHECKBOX ";
  with_form.form = box;
  Field without_form = with_form;
  without_form.form.clear();
  Opaque opaque;
  opaque.xml = box;
  struct Case {
    std::string_view name;
    InlineObject object;
    std::optional<FormFieldData> data;
  };
  const Case cases[] = {
      {"form text", with_form, FormCheckBox{"Box", std::nullopt, true}},
      {"empty form text", without_form, std::nullopt},
      {"not a field", opaque, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(field_form_data(c.object), c.data);
  }
}

TEST(UnreferencedTextBoxes, TakenInIdOrder) {
  auto part = [](StoryKind kind) { return Part{kind, {}, {}}; };
  auto story_map = [&] {
    return std::map<std::uint32_t, Part>{{1, part(StoryKind::Header)},  {3, part(StoryKind::TextBox)},
                                         {4, part(StoryKind::TextBox)}, {5, part(StoryKind::TextBox)},
                                         {6, part(StoryKind::Comment)}, {9, part(StoryKind::TextBox)}};
  };
  struct Case {
    std::string_view name;
    std::vector<std::optional<std::uint32_t>> referenced;
    std::vector<std::uint32_t> taken, left;
  };
  const Case cases[] = {
      {"3 and 5 referenced", {3, 5, 9}, {4}, {1, 3, 5, 6, 9}},
      {"nothing referenced", {}, {3, 4, 5, 9}, {1, 6}},
      {"unset entries match nothing", {std::nullopt, 4}, {3, 5, 9}, {1, 4, 6}},
      {"other kinds are no text boxes", {1, 6}, {3, 4, 5, 9}, {1, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto parts = story_map();
    std::vector<std::uint32_t> taken, left;
    for (const auto& [id, p] : take_unreferenced_text_boxes(parts, c.referenced)) {
      EXPECT_EQ(p.kind, StoryKind::TextBox);
      taken.push_back(id);
    }
    for (const auto& [id, p] : parts)
      left.push_back(id);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(left, c.left);
  }
}

}  // namespace
}  // namespace scrivlane_doc
