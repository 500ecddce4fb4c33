// The view state's JSON values, the capture groups of find-and-replace patterns and the orders of
// lists shown by name.

#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "scrivlane/engine/json_form/edit_helpers.h"
#include "scrivlane/engine/json_form/pattern.h"
#include "scrivlane/engine/json_form/view_state.h"

namespace scrivlane_engine::json_form {
namespace {

using namespace scrivlane_doc;

std::vector<std::string> keys_of(const json::Value& v) {
  std::vector<std::string> out;
  for (const auto& [k, _] : *v.as_object())
    out.push_back(k);
  return out;
}

TEST(ViewStateValue, ThirtyThreeKeysWithTheOutlineInside) {
  ViewState state;
  state.zoom = 120;
  state.mode = ViewMode::Outline;
  state.outline.showLevel = 2;
  state.outline.collapsed = {{3, 18'446'744'073'709'551'615ull}};
  const json::Value v = view_state_value(state);
  const auto keys = keys_of(v);
  ASSERT_EQ(keys.size(), 33u);
  EXPECT_EQ(keys.front(), "zoom");
  EXPECT_EQ(keys[27], "draw");
  EXPECT_EQ(keys[30], "outline");
  EXPECT_EQ(keys.back(), "fullScreen");
  EXPECT_EQ(json::write(v), "{\"zoom\":120.0,\"mode\":\"outline\"," + json::write(v).substr(31));
  EXPECT_EQ(json::write(outline_value(state.outline)),
            "{\"collapsed\":[[3,18446744073709551615]],\"showLevel\":2,\"firstLineOnly\":false,"
            "\"hideFormatting\":false}");
  EXPECT_EQ(json::write(outline_value({})),
            "{\"collapsed\":[],\"showLevel\":0,\"firstLineOnly\":false,\"hideFormatting\":false}");
  EXPECT_EQ(json::write(measure_unit_value(MeasureUnit::Picas)), "\"picas\"");
}

TEST(ViewStateValue, CollapsedHeadingsAreHashedAndOrdered) {
  // Reference values: CPython's bytes hash is SipHash-1-3, with keys zero under PYTHONHASHSEED=0.
  EXPECT_EQ(heading_hash(""), 3476900567878811119ull);
  EXPECT_EQ(heading_hash("Heading"), 15656863709231324225ull);
  EXPECT_EQ(heading_hash("0123456789abcdef"), 4385730782170763467ull);
  BlockList body;
  for (const char* text : {"a", "b", "c", "d", "e", "f", "g", "Seven"})
    body.push_back(make_block(Paragraph::with_text(text, {})));
  const auto collapsed = collapsed_headings(body, {7, 3, 99});
  ASSERT_EQ(collapsed.size(), 2u);
  EXPECT_EQ(collapsed[0], (std::pair<std::uint64_t, std::uint64_t>{3, heading_hash("d")}));
  EXPECT_EQ(collapsed[1], (std::pair<std::uint64_t, std::uint64_t>{7, heading_hash("Seven")}));
}

TEST(CaptureGroups, ByNumberAndByName) {
  auto pattern = Pattern::compile("(?<word>\\p{L}+)(x)?(y?)");
  ASSERT_TRUE(pattern) << pattern.error();
  const std::string subject = "12 héllo!";
  const auto match = pattern->find(subject);
  ASSERT_TRUE(match);
  EXPECT_EQ(match->start(), 3u);
  EXPECT_EQ(match->capture_group_text(0), "héllo");
  EXPECT_EQ(match->capture_group_text(1), "héllo");
  EXPECT_EQ(match->capture_group_text(2), std::nullopt) << "an optional group that took no part";
  EXPECT_EQ(match->capture_group_text(3), "") << "an empty group that took part";
  EXPECT_EQ(match->capture_group_text(4), std::nullopt) << "no such group";
  EXPECT_EQ(match->capture_group_index("word"), 1u);
  EXPECT_EQ(match->capture_group_index("Word"), std::nullopt);

  // Groups after the last one that took part are absent too.
  const auto tail = Pattern::compile("(a)|(b)(c)")->find("a");
  ASSERT_TRUE(tail);
  EXPECT_EQ(tail->capture_group_text(1), "a");
  EXPECT_EQ(tail->capture_group_text(3), std::nullopt);

  // Look-behind sees the text before the search start.
  const auto behind = Pattern::compile("(?<=a)b")->find("ab", 1);
  ASSERT_TRUE(behind);
  EXPECT_EQ(behind->start(), 1u);
}

TEST(CaptureGroups, BadAndHostilePatterns) {
  const auto bad = Pattern::compile("(unclosed");
  ASSERT_FALSE(bad);
  EXPECT_TRUE(bad.error().starts_with("bad pattern: ")) << bad.error();
  EXPECT_FALSE(Pattern::compile(std::string(1'025, 'a')));
  EXPECT_TRUE(Pattern::compile(std::string(1'024, 'a')));
  // Catastrophic backtracking gives up on the match limit instead of hanging.
  const auto slow = Pattern::compile("(a+)+$");
  EXPECT_FALSE(slow->find(std::string(40, 'a') + "!"));
  EXPECT_FALSE(Pattern::compile("a")->find("a\xff"));
  EXPECT_TRUE(Pattern::compile("A", true)->find("a"));
}

TEST(NameOrders, AutoCorrectTemplatesAndFolders) {
  std::vector<std::string> typed = {"abd", "Abd", "abc"};
  autocorrect_entry_order(typed, [](const std::string& s) -> std::string_view { return s; });
  EXPECT_EQ(typed, (std::vector<std::string>{"abc", "Abd", "abd"}));

  struct Entry {
    std::string name, path;
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> templates = {
      {"Zeta", "/t/z"}, {"Report", "/t/b/r"}, {"alpha", "/t/a"}, {"Report", "/t/a/r"}};
  template_entry_order(
      templates, [](const Entry& e) -> std::string_view { return e.name; },
      [](const Entry& e) -> std::string_view { return e.path; });
  EXPECT_EQ(templates, (std::vector<Entry>{
                           {"alpha", "/t/a"}, {"Report", "/t/a/r"}, {"Report", "/t/b/r"}, {"Zeta", "/t/z"}}));

  std::vector<std::string> folders = {"/b//x", "C:\\a", "/b/x", "/a/y", "/a", "a"};
  template_folder_order(folders, [](const std::string& s) -> std::string_view { return s; });
  EXPECT_EQ(folders, (std::vector<std::string>{"/a", "/a/y", "/b//x", "/b/x", "C:\\a", "a"}))
      << "doubled separators compare equal and keep their order";
  EXPECT_FALSE(path_before("/a\\b", "/a/b"));
  EXPECT_FALSE(path_before("/a/b", "/a\\b"));
}

}  // namespace
}  // namespace scrivlane_engine::json_form
