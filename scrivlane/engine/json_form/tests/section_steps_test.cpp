// Column and note settings applied to the sections a selection touches.

#include <gtest/gtest.h>

#include "scrivlane/engine/json_form/section_steps.h"
#include "scrivlane/engine/session.h"

namespace scrivlane_engine::json_form {
namespace {

using namespace scrivlane_doc;

// Five paragraphs; the first and the third close a section, so sections are {0}, {1, 2}, {3, 4}.
Document three_sections() {
  std::vector<Block> blocks;
  for (int i = 0; i < 5; ++i) {
    Paragraph p = Paragraph::with_text("p" + std::to_string(i), {});
    if (i == 0 || i == 2)
      p.section = SectionProps{};
    blocks.emplace_back(std::move(p));
  }
  return Document::from_blocks(blocks);
}

TEST(SectionSteps, ColumnsGoToEveryTouchedSection) {
  EditSession s(three_sections(), nullptr);
  s.selection = {Pos::in_body(3, 0), Pos::in_body(3, 0)};
  EXPECT_EQ(selected_section_indices(s), std::vector<std::size_t>{2});
  s.selection = {Pos::in_body(4, 1), Pos::in_body(0, 0)};
  EXPECT_EQ(selected_section_indices(s), (std::vector<std::size_t>{0, 1, 2}));

  ColumnsRequest request{3, 18, true, {{100, 10}, {100, 10}, {120, 0}}};
  const json::Value answer = apply_columns(s, request);
  for (const auto& [_, section] : s.doc.sections()) {
    EXPECT_EQ(section.columns.count, 3u);
    EXPECT_EQ(section.columns.widths.size(), 3u);
    EXPECT_TRUE(section.columns.separator);
  }
  ASSERT_TRUE(answer.find("columns"));
  EXPECT_EQ(answer.find("columns")->find("count")->as_u64(), 3u);
}

TEST(SectionSteps, CollapsedSelectionChangesOnlyTheCaretsSection) {
  EditSession s(three_sections(), nullptr);
  s.collapse_to(Pos::in_body(1, 0));
  apply_columns(s, {2, 36, false, {}});
  const auto sections = s.doc.sections();
  EXPECT_EQ(sections[0].second.columns.count, 1u);
  EXPECT_EQ(sections[1].second.columns.count, 2u);
  EXPECT_EQ(sections[2].second.columns.count, 1u);
}

TEST(SectionSteps, NotePropertiesChangeOnlyWhatTheRequestGives) {
  EditSession s(three_sections(), nullptr);
  s.collapse_to(Pos::in_body(4, 0));
  const Document before = s.doc;
  const json::Value unchanged = apply_note_props(s, NoteKind::Footnote, {});
  EXPECT_TRUE(s.doc.sections() == before.sections());
  EXPECT_TRUE(unchanged.is_object());
  NotePropsRequest request;
  request.numRestart = 1;
  request.numStart = 5;
  apply_note_props(s, NoteKind::Endnote, request);
  const SectionProps last = s.doc.sections().back().second;
  EXPECT_EQ(last.endnotePr.numRestart, NoteRestart::EachSect);
  EXPECT_EQ(last.endnotePr.numStart, 5u);
  EXPECT_FALSE(last.endnotePr.pos);
  EXPECT_FALSE(last.footnotePr.numStart);
}

}  // namespace
}  // namespace scrivlane_engine::json_form
