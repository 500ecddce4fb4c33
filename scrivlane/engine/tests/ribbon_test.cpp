#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "scrivlane/engine/registry.h"
#include "scrivlane/engine/ribbon.h"

namespace scrivlane_engine {
namespace {

CommandRegistry ribbon_registry() {
  auto none = [](EditSession&, const json::Value&) -> CmdOutput { return json::Value(); };
  CommandRegistry r;
  for (std::string id :
       {"file.save", "edit.undo", "edit.redo", "format.bold", "format.italic", "review.track"})
    (void)r.add({.name = id, .run = none});
  return r;
}

std::vector<std::string> names(const std::vector<RibbonTab>& tabs) {
  std::vector<std::string> out;
  for (const RibbonTab& t : tabs)
    out.push_back(t.name);
  return out;
}

TEST(Ribbon, FreshLayoutAndHideShowRoundTrip) {
  RibbonLayout layout;
  EXPECT_EQ(names(default_tabs()),
            (std::vector<std::string>{"Home", "Insert", "Draw", "Design", "Layout", "References", "Mailings",
                                      "Review", "View", "Developer", "Zotero", "Help"}));
  EXPECT_EQ(effective_qat(layout), (std::vector<std::string>{"file.save", "edit.undo", "edit.redo"}));
  ASSERT_TRUE(set_tab_hidden(layout, "Home", true));
  EXPECT_TRUE(layout.tabs[0].hidden);
  ASSERT_TRUE(set_tab_hidden(layout, "Home", false));
  EXPECT_TRUE(layout.tabs.empty());
}

TEST(Ribbon, TabOperationsRefuseWithTheirTexts) {
  const CommandRegistry registry = ribbon_registry();
  RibbonLayout layout;
  struct Case {
    std::string_view what;
    CmdResult<> result;
    std::string_view error;
  };
  auto as_void = [](auto r) -> CmdResult<> {
    if (!r)
      return std::unexpected(r.error());
    return {};
  };
  const Case cases[] = {
      {"hide File", set_tab_hidden(layout, "File", true), "no tab `File`"},
      {"remove Review", remove_item(layout, "Review", std::nullopt, std::nullopt),
       "`Review` is a built-in tab: hide it instead"},
      {"rename Review", as_void(rename_item(layout, "Review", std::nullopt, "Mine")),
       "`Review` is a built-in tab and keeps its name"},
      {"blank tab name", as_void(add_tab(layout, "   ", std::nullopt)), "a tab needs a name"},
      {"after missing", as_void(add_tab(layout, "X", "Nope")), "no tab `Nope`"},
      {"blank group", as_void(add_group(layout, "Home", "\t")), "a group needs a name"},
      {"unknown command first", as_void(add_command(layout, registry, "Nope", "G", "no.such", std::nullopt)),
       "unknown command `no.such`"},
      {"no group", as_void(add_command(layout, registry, "Home", "G", "format.bold", std::nullopt)),
       "tab `Home` has no custom group `G`"},
      {"empty new name", as_void(rename_item(layout, "Home", std::nullopt, " ")), "the new name is empty"},
      {"qat move missing", qat_move(layout, "format.bold", 1),
       "`format.bold` isn't on the Quick Access Toolbar"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.result);
    EXPECT_EQ(c.result.error().text, c.error);
  }
  EXPECT_EQ(layout, RibbonLayout{});
}

TEST(Ribbon, NewTabsAndGroupsGetUniqueCleanNames) {
  RibbonLayout layout;
  EXPECT_EQ(add_tab(layout, std::nullopt, std::nullopt).value(), "New Tab");
  EXPECT_EQ(layout.tabs.back().name, "New Tab");
  ASSERT_EQ(layout.tabs.back().groups.size(), 1u);
  EXPECT_EQ(layout.tabs.back().groups[0].name, "New Group");
  EXPECT_EQ(add_tab(layout, std::nullopt, std::nullopt).value(), "New Tab 2");
  EXPECT_EQ(add_tab(layout, "home", "Home").value(), "home 2");
  EXPECT_EQ(layout.tabs[1].name, "home 2");
  EXPECT_EQ(add_tab(layout, std::string(70, 'x'), std::nullopt).value(), std::string(64, 'x'));
  EXPECT_EQ(add_group(layout, "Home", "new group").value(), "new group");
  EXPECT_EQ(add_group(layout, "Home", "NEW GROUP").value(), "NEW GROUP 2");

  auto taken = rename_item(layout, "New Tab", std::nullopt, "chart design");
  ASSERT_FALSE(taken);
  EXPECT_EQ(taken.error().text, "there is already a tab named `chart design`");
  EXPECT_EQ(rename_item(layout, "Home", "new group", "New Group").value(), "New Group");
  auto clash = rename_item(layout, "Home", "New Group", "new group 2");
  ASSERT_FALSE(clash);
  EXPECT_EQ(clash.error().text, "`Home` already has a group named `new group 2`");
}

TEST(Ribbon, CommandsAndMoves) {
  const CommandRegistry registry = ribbon_registry();
  RibbonLayout layout;
  ASSERT_TRUE(add_group(layout, "Home", "Mine"));
  EXPECT_TRUE(add_command(layout, registry, "Home", "Mine", "format.bold", std::nullopt).value());
  EXPECT_FALSE(add_command(layout, registry, "Home", "Mine", "format.bold", std::nullopt).value());
  EXPECT_TRUE(add_command(layout, registry, "Home", "Mine", "review.track", std::nullopt).value());
  EXPECT_TRUE(add_command(layout, registry, "Home", "Mine", "format.italic", "format.bold").value());
  EXPECT_EQ(layout.tabs[0].groups[0].commands,
            (std::vector<std::string>{"format.bold", "format.italic", "review.track"}));
  auto missing = remove_item(layout, "Home", "Mine", "edit.undo");
  EXPECT_EQ(missing.error().text, "`Mine` doesn't have `edit.undo`");

  ASSERT_TRUE(move_item(layout, "Home", std::nullopt, std::nullopt, -5));
  EXPECT_EQ(layout.tabs[0].name, "Home");
  ASSERT_TRUE(
      move_item(layout, "Home", std::nullopt, std::nullopt, std::numeric_limits<std::int64_t>::max()));
  EXPECT_EQ(layout.tabs.back().name, "Home");

  std::vector<std::string> ids = {"a", "b", "c"};
  move_by(ids, 0, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "c", "a"}));
  move_by(ids, 7, 1);
  EXPECT_EQ(ids, (std::vector<std::string>{"b", "c", "a"}));
}

TEST(Ribbon, QuickAccessToolbar) {
  const CommandRegistry registry = ribbon_registry();
  RibbonLayout layout;
  EXPECT_TRUE(qat_remove(layout, "edit.undo"));
  EXPECT_EQ(layout.qat, (std::vector<std::string>{"file.save", "edit.redo"}));
  EXPECT_FALSE(qat_remove(layout, "edit.undo"));
  EXPECT_TRUE(qat_add(layout, registry, "format.bold", "file.save").value());
  EXPECT_FALSE(qat_add(layout, registry, "format.bold", std::nullopt).value());
  EXPECT_EQ(layout.qat, (std::vector<std::string>{"file.save", "format.bold", "edit.redo"}));
  ASSERT_TRUE(qat_move(layout, "file.save", 10));
  EXPECT_EQ(layout.qat, (std::vector<std::string>{"format.bold", "edit.redo", "file.save"}));
}

TEST(Ribbon, ReadsItsJsonFormLeniently) {
  struct Case {
    std::string_view json;
    std::vector<std::string> tabs;  // empty: the default layout
    std::optional<std::vector<std::string>> qat;
  };
  const Case cases[] = {
      {R"({"tabs":[{"name":"review"}]})", {}, std::nullopt},
      {R"({"tabs":[{"name":"Help","custom":true}]})", {}, std::nullopt},
      {R"({"qat":[]})", {}, std::vector<std::string>{}},
      {R"({"qat":["a","a","",5,"b"]})", {}, std::vector<std::string>{"a", "b"}},
      {R"({"tabs":[{"name":"View"},{"name":"Home"},{"name":"Mine","custom":true}]})",
       // Missing built-in tabs go after the nearest earlier built-in tab that is present.
       {"View", "Developer", "Zotero", "Help", "Home", "Insert", "Draw", "Design", "Layout", "References",
        "Mailings", "Review", "Mine"},
       std::nullopt},
      {R"({"tabs":[{"name":"Mine","custom":"yes"}], "qat": "x"})", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    RibbonLayout layout = RibbonLayout::from_json(*json::parse(c.json));
    EXPECT_EQ(names(layout.tabs), c.tabs);
    EXPECT_EQ(layout.qat, c.qat);
  }
  RibbonLayout layout;
  ASSERT_TRUE(add_tab(layout, "Mine", std::nullopt));
  ASSERT_TRUE(set_tab_hidden(layout, "Help", true));
  const json::Value written = layout.to_json();
  EXPECT_EQ(RibbonLayout::from_json(written).tabs, layout.tabs);
  EXPECT_NE(json::write(written).find(R"({"name":"Help","hidden":true})"), std::string::npos);
}

}  // namespace
}  // namespace scrivlane_engine
