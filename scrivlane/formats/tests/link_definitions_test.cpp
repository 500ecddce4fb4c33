#include <gtest/gtest.h>

#include "scrivlane/formats/link_definitions.h"
#include "scrivlane/formats/markdown_lines.h"

using namespace scrivlane_formats;

namespace {

// The lines that stay, and the definitions collected.
std::pair<std::vector<std::string>, LinkDefinitions> scan(std::vector<std::string> lines) {
  LinkDefinitionScan pass;
  std::vector<std::string> kept;
  for (const auto& line : lines) {
    if (pass.keep_line(line))
      kept.push_back(line);
  }
  return {kept, pass.definitions};
}

}  // namespace

TEST(LinkDefinitions, RemovedWhereADefinitionMayBegin) {
  auto [kept, defs] = scan({"[a]: /one", "[b]: /two \"Title\"", "# Heading", "[c]: /three", "", "[d]: <x y>",
                            "***", "[e]: /five", "text", "[f]: /six"});
  EXPECT_EQ(kept, (std::vector<std::string>{"# Heading", "", "***", "text", "[f]: /six"}));
  EXPECT_EQ(defs,
            (LinkDefinitions{{"a", "/one"}, {"b", "/two"}, {"c", "/three"}, {"d", "x y"}, {"e", "/five"}}));
}

TEST(LinkDefinitions, FirstDestinationOfALabelStays) {
  auto [kept, defs] = scan({"[Foo  Bar]: /first", "[foo bar]: /second"});
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(defs, (LinkDefinitions{{"foo bar", "/first"}}));
}

TEST(LinkDefinitions, FencedCodeKeepsItsLines) {
  auto [kept, defs] =
      scan({"```", "[a]: /in-code", "``", "~~~", "```` trailing", "    ```", "````", "[b]: /after"});
  EXPECT_EQ(kept.size(), 7u);
  EXPECT_EQ(defs, (LinkDefinitions{{"b", "/after"}}));
}

TEST(LinkDefinitions, ThematicBreaks) {
  for (std::string_view line : {"***", "- - -", "_ _ _"}) {
    LinkDefinitionScan pass;
    pass.may_start = false;
    pass.keep_line(line);
    EXPECT_TRUE(pass.may_start) << line;
  }
  for (std::string_view line : {"*-*", "**"}) {
    LinkDefinitionScan pass;
    pass.keep_line(line);
    EXPECT_FALSE(pass.may_start) << line;
  }
}

TEST(MarkdownLines, FencesHeadingsAndDefinitions) {
  EXPECT_EQ(markdown_fence_opener("````js")->run, 4u);
  EXPECT_FALSE(markdown_fence_opener("``` a ` b"));
  EXPECT_EQ(markdown_fence_opener("~~~ a ~ b")->marker, '~');
  EXPECT_FALSE(markdown_fence_opener("``"));
  EXPECT_EQ(markdown_atx_heading("### Title")->level, 3);
  EXPECT_TRUE(markdown_atx_heading("#"));
  EXPECT_FALSE(markdown_atx_heading("#hashtag"));
  EXPECT_FALSE(markdown_atx_heading("####### seven"));
  EXPECT_FALSE(markdown_link_definition("[^note]: /x"));
  EXPECT_FALSE(markdown_link_definition("[]: /x"));
  EXPECT_FALSE(markdown_link_definition("[a]: /x \"title"));
  EXPECT_FALSE(markdown_link_definition("[a]: /x y"));
  EXPECT_FALSE(markdown_link_definition("    [a]: /x"));
  EXPECT_EQ(markdown_link_definition("[a\\]b]: /x (t)")->label, "a\\]b");
}
