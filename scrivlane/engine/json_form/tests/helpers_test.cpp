// The steps and small routines the editing commands hand their work to.

#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "scrivlane/engine/json_form/edit_helpers.h"
#include "scrivlane/engine/json_form/format_steps.h"

namespace scrivlane_engine::json_form {
namespace {

using namespace scrivlane_doc;

TEST(FormatSteps, CharacterSteps) {
  CharProps run;
  run.sizeCs = 9;
  set_size(run, 14);
  EXPECT_EQ(run.size, 14);
  EXPECT_EQ(run.sizeCs, 14);
  run.underlineColor = Rgb{1, 2, 3};
  set_underline_color(run, AutoColor{});
  EXPECT_FALSE(run.underlineColor);
  set_link(run, "https://x");
  run.bold = true;
  CharProps cleared = run;
  clear_formatting(cleared);
  EXPECT_EQ(cleared.link, "https://x");
  EXPECT_FALSE(cleared.style);
  EXPECT_FALSE(cleared.bold);
  CharProps reset = run;
  reset_char(reset);
  EXPECT_EQ(reset.style, "Hyperlink");
  EXPECT_FALSE(reset.bold);
  run.style = "hyperlink";
  remove_link(run);
  EXPECT_FALSE(run.link);
  EXPECT_EQ(run.style, "hyperlink");
}

TEST(FormatSteps, ParagraphSteps) {
  ParaProps p;
  hanging_indent(p);
  EXPECT_EQ(p.indentLeft, 36);
  EXPECT_EQ(p.indentFirst, -36);
  hanging_indent(p);
  EXPECT_EQ(p.indentLeft, 72);
  ParaProps q;
  q.indentLeft = 20;
  q.indentFirst = 5;
  remove_hanging(q);
  EXPECT_EQ(q.indentLeft, 0);
  EXPECT_EQ(q.indentFirst, 0);
  ParaProps r;
  r.indentRight = 7;
  set_indents(r, 2000, std::nullopt, -5000);
  EXPECT_EQ(r.indentLeft, 1584);
  EXPECT_EQ(r.indentFirst, -1584);
  EXPECT_EQ(r.indentRight, 7);
  EXPECT_FALSE(r.indentRightChars);
  set_spacing(r, -3, std::nullopt, std::nullopt, false);
  EXPECT_EQ(r.spaceBefore, 0);
  EXPECT_EQ(r.spaceAfterAuto, false);
  ParaProps heading;
  heading.style = "Heading1";
  heading.numbering = NumRef{3, 1};
  heading.dropCap = 2;
  heading.align = Align::Center;
  heading.outlineLevel = 0;
  reset_paragraph(heading);
  EXPECT_EQ(heading.style, "Heading1");
  EXPECT_EQ(heading.numbering, (NumRef{3, 1}));
  EXPECT_EQ(heading.dropCap, 2);
  EXPECT_FALSE(heading.align);
  EXPECT_FALSE(heading.outlineLevel);
  ParaProps bordered;
  bordered.borders = Borders{};
  bordered.borders->left = Border{};
  horizontal_line(bordered);
  EXPECT_FALSE(bordered.borders->left);
  EXPECT_EQ(bordered.borders->bottom, (Border{BorderStyle::Single, 1.5f, std::nullopt, 0}));
  ParaProps cap;
  drop_cap(cap, DropCapPosition::Margin, 3, 0, std::nullopt);
  EXPECT_EQ(cap.dropCap, 3);
  EXPECT_EQ(cap.dropCapMargin, true);
  EXPECT_FALSE(cap.dropCapDistance);
  drop_cap(cap, DropCapPosition::None, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_TRUE(cap.is_empty());
  add_space_before(cap, true, true);
  EXPECT_EQ(cap.spaceBefore, 0);
  EXPECT_EQ(cap.spaceBeforeAuto, false);
  remove_space_after(cap, false, false);
  EXPECT_EQ(cap.spaceAfter, 8);
}

TEST(FormatSteps, ColoursAndLowerCase) {
  EXPECT_EQ(colour_report(std::optional<DocColor>(Rgb{0xAB, 0x01, 0xFF})), "AB01FF");
  EXPECT_EQ(colour_report(std::optional<DocColor>(AutoColor{})), "auto");
  EXPECT_EQ(colour_report(std::optional<Rgb>()), "auto");
  const json::Value lower("#ab01ff"), upper("AB01FF"), automatic("Automatic"), bad("blue"), number(3);
  EXPECT_EQ(*parse_colour_argument(&lower), *parse_colour_argument(&upper));
  EXPECT_EQ(*parse_colour_argument(&automatic), DocColor{AutoColor{}});
  EXPECT_EQ(parse_colour_argument(&bad).error(), "color must be RRGGBB or auto");
  EXPECT_EQ(parse_colour_argument(&number).error(), "`color` (string) is required");
  const std::string word = "\xCE\x9F\xCE\xA3";  // ΟΣ
  EXPECT_EQ(lower_char(word, 2, 0x03A3, false), "\xCF\x82");
  EXPECT_EQ(lower_char("\xCE\xA3\xCE\x9F", 0, 0x03A3, false), "\xCF\x83");
  EXPECT_EQ(lower_char("I", 0, 'I', true), "\xC4\xB1");
  EXPECT_EQ(lower_char("I", 0, 'I', false), "i");
}

TEST(TableHelpers, GridColumnsBordersAndEdges) {
  Table t = Table::with_size(1, 3, 300);
  t.rows[0].props.gridBefore = 1;
  t.rows[0].cells[0].props.span = 0;
  t.rows[0].cells[1].props.span = 2;
  t.rows[0].cells[2].props.span = 70;
  EXPECT_EQ(selection_grid_columns(t, {0, 0}, {0, 1}), (std::pair<std::size_t, std::size_t>{1, 4}));
  EXPECT_EQ(selection_grid_columns(t, {0, 2}, {0, 2}), (std::pair<std::size_t, std::size_t>{4, 67}));
  std::optional<BorderCandidate> best;
  consider_border(best, {0, 1, 2.0f, 1}, 3);
  consider_border(best, {0, 2, 2.005f, 2}, 3);
  EXPECT_EQ(best->index, 2u);
  consider_border(best, {0, 3, 2.2f, 9}, 3);
  EXPECT_EQ(best->index, 2u);
  std::optional<BorderCandidate> reach;
  consider_border(reach, {0, 4, 3.0f, 0}, 3);
  consider_border(reach, {0, 5, 0.1f, 0}, 0.09f);
  EXPECT_EQ(reach->index, 4u);
  EXPECT_EQ(border_reach(std::nullopt), 3);
  EXPECT_EQ(border_reach(100), 24);
  TableProps left;
  left.indent = 1580;
  EXPECT_TRUE(move_table_left_edge(left, 10));
  EXPECT_EQ(left.indent, 1584);
  TableProps centred;
  centred.align = Align::Center;
  EXPECT_FALSE(move_table_left_edge(centred, 10));
  EXPECT_EQ(*style_part_underline(json::Value(true)), Underline::Single);
  EXPECT_EQ(style_part_underline(json::Value(1)).error(), "`underline` is a bool or a style name");
  EXPECT_TRUE(
      style_part_underline(json::Value("dashed")).error().starts_with("unknown underline unknown variant"));
  const std::vector<float> lines{0, 10, 20};
  const std::vector<bool> used{true, false, true};
  EXPECT_EQ(first_line_within(lines, used, 0, 9, 2), std::nullopt);
  EXPECT_EQ(nearest_line_within(lines, used, 0, 19, 2, 7), 2u);
  EXPECT_FALSE(row_overhangs({{0, 0, 10, 5, 20}}, 10.5f, 30, false, {}));
  EXPECT_TRUE(row_overhangs({{1, 0, 20, -1, 5}}, 0, 30, false, {}));
  EXPECT_FALSE(row_overhangs({{2, 0, 20, -1, 5}}, 0, 30, false, {}));
  const auto pos = cell_start_pos(BlockPath{3}, 2, 0);
  EXPECT_EQ(pos, (Pos{StoryRef::body(), BlockPath{3, 2, 0, 0}, 0}));
}

TEST(SessionHelpers, RecordingNamesAndReferences) {
  auto args = json::parse(R"({"mode":"x","password":"secret","inner":{"password":"kept"}})");
  EXPECT_EQ(json::write(arguments_for_recording(*args)), R"({"mode":"x","inner":{"password":"kept"}})");
  EXPECT_EQ(arguments_for_recording(json::Value("password")), json::Value("password"));
  std::uint32_t counter = 1;
  EXPECT_EQ(next_move_name(counter, {"move1", "move2"}), "move3");
  EXPECT_EQ(counter, 4u);
  counter = 1;
  EXPECT_EQ(next_move_name(counter, {"move2", "Move1"}), "move1");
  EXPECT_TRUE(same_extension("DOCX", "docx"));
  SectionProps s;
  s.headers.first = 4;
  s.headers.default_ = 5;
  drop_removed_references({4}, s);
  EXPECT_FALSE(s.headers.first);
  EXPECT_EQ(s.headers.default_, 5u);
  EXPECT_EQ(section_without_references(s).headers, HeaderSet{});
  std::vector<scrivlane_doc::Style> styles(2);
  styles[0].id = "h";
  styles[0].name = "Heading";
  styles[1].id = "t";
  styles[1].name = "Title\xC3\x89";
  EXPECT_FALSE(style_name_taken("h", "HEADING", styles));
  EXPECT_TRUE(style_name_taken("t", "heading", styles));
  EXPECT_FALSE(style_name_taken("h", "title\xC3\xA9", styles));
  const std::vector<std::string> names{"left", "topLeft"};
  EXPECT_EQ(find_name_ignoring_case(
                names, [](const std::string& s) { return std::string_view(s); }, "TOPLEFT"),
            1u);
  EXPECT_FALSE(find_name_ignoring_case(
      names, [](const std::string& s) { return std::string_view(s); }, "topleft "));
}

TEST(CaretHelpers, CodesParagraphsAndOvertype) {
  const auto code = code_before_caret("caf00E9", {6, 5, 4, 3});
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, (std::pair<std::size_t, std::string>{3, "\xC3\xA9"}));
  EXPECT_EQ(code_before_caret("xu+00e9", {6, 5, 4, 3})->first, 1u);
  EXPECT_EQ(code_before_caret("110000", {5, 4, 3, 2, 1, 0})->first, 1u);
  EXPECT_EQ(code_before_caret("D800", {3, 2, 1, 0})->second, "\xE0\xA0\x80");
  EXPECT_FALSE(code_before_caret("xyz", {}));
  const std::vector<BlockPath> paths{{2}, {3, 0, 0, 0}, {3, 1, 1, 0}, {4}};
  EXPECT_EQ(last_paragraph_inside(paths, BlockPath{3}), (BlockPath{3, 1, 1, 0}));
  EXPECT_FALSE(last_paragraph_inside({{3}}, BlockPath{3}));
  std::size_t next = 0;
  const std::vector<std::uint8_t> hidden{1, 0, 0, 0};
  const std::vector<bool> paragraph{true, false, true};
  EXPECT_EQ(next_shown_paragraph(next, 4, hidden, paragraph), 2u);
  EXPECT_FALSE(next_shown_paragraph(next, 4, hidden, paragraph));
  EXPECT_EQ(overtype_span_len("xyz", 2), 2u);
  EXPECT_EQ(overtype_span_len("a\xEF\xBF\xBC"
                              "b",
                              3),
            1u);
  EXPECT_EQ(overtype_span_len("\xE2\x82\xAC"
                              "a",
                              1),
            3u);
  EXPECT_EQ(overtype_span_len("", 2), 0u);
}

TEST(TextHelpers, EdgesOrdersAndArguments) {
  EXPECT_EQ(trim_trailing_closers("end.\xE2\x80\x9D)"), "end.");
  EXPECT_EQ(trim_trailing_closers("\")"), "");
  EXPECT_EQ(trim_leading_openers("\xE2\x80\x9Dx"), "\xE2\x80\x9Dx");
  EXPECT_EQ(trim_trailing_link_punctuation("http://a.b/(c)."), "http://a.b/(c");
  EXPECT_EQ(trim_trailing_link_punctuation("http://a.b/x-"), "http://a.b/x-");
  EXPECT_EQ(trim_leading_label_separators(": \xE2\x80\x93 Figure"), "Figure");
  EXPECT_EQ(trim_leading_label_separators("-1"), "1");
  EXPECT_TRUE(has_control_or_object_char("a\tb"));
  EXPECT_TRUE(has_control_or_object_char("\xC2\x85"));
  EXPECT_FALSE(has_control_or_object_char("plain text"));
  Paragraph p = Paragraph::with_text("ab", {});
  p.runs[0].props.symFont = "Symbol";
  EXPECT_FALSE(any_symbol_font_differs(p, 0, "ab", std::string("Symbol")));
  EXPECT_TRUE(any_symbol_font_differs(p, 0, "a", std::nullopt));
  p.mark.symFont = "Wingdings";
  EXPECT_TRUE(any_symbol_font_differs(p, 2, "c", std::string("Symbol")));
  std::vector<std::string> texts{"b", "B", "a"};
  std::stable_sort(texts.begin(), texts.end(), text_before_ignoring_case);
  EXPECT_EQ(texts, (std::vector<std::string>{"a", "B", "b"}));
  EXPECT_TRUE(entry_before("alpha", "/z", "Zeta", "/a"));
  EXPECT_TRUE(entry_before("Report", "/a//x", "Report", "/b/x"));
  std::vector<json::Value> issues;
  for (const char* kind : {"warning", "other", "error", "error"})
    issues.push_back(json::Value(json::Value::Object{{"kind", kind}}));
  issues[3]["n"] = 2;
  std::stable_sort(issues.begin(), issues.end(), issue_before);
  EXPECT_EQ(*issues[0].find("kind"), json::Value("error"));
  EXPECT_EQ(*issues[1].find("n"), json::Value(2));
  EXPECT_EQ(*issues[3].find("kind"), json::Value("other"));
  auto args = json::parse(R"({"focus":[20,30],"tile":5,"odd":["x",1,2,3,4]})");
  EXPECT_EQ(four_numbers_arg(*args, "focus", 50), (std::array<float, 4>{20, 30, 50, 50}));
  EXPECT_FALSE(four_numbers_arg(*args, "tile", 0));
  EXPECT_EQ(four_numbers_arg(*args, "odd", 9), (std::array<float, 4>{9, 1, 2, 3}));
  std::optional<std::pair<std::pair<float, std::size_t>, int>> border;
  keep_nearest_border(border, 3.0f, 1, 1);
  keep_nearest_border(border, 2.995f, 1, 2);
  EXPECT_EQ(border->second, 1);
  keep_nearest_border(border, 2.995f, 4, 3);
  EXPECT_EQ(border->second, 3);
  keep_nearest_border(border, 4.001f, 9, 4);
  EXPECT_EQ(border->second, 3);
}

}  // namespace
}  // namespace scrivlane_engine::json_form
