#include "lib/widgets/command_palette.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using widgets::PaletteItem;

TEST(PaletteMatching, EveryWordInTitleOrSecondLineIgnoringCaseAndAccents) {
  const std::vector<PaletteItem> items = {
      {"Zprávy", "Hlavní", ""},
      {"Jana Nováková", "Firma", ""},
      {"obecné", "Firma, Vývoj", ""},
      {"Settings", "Header › Profile, Ctrl+,", ""},
  };
  struct Case {
    const char* query;
    std::vector<std::size_t> want;
  };
  const Case cases[] = {
      {"", {0, 1, 2, 3}}, {"   ", {0, 1, 2, 3}}, {"zpravy", {0}},       {"ZPRÁVY", {0}}, {"firma", {1, 2}},
      {"nov jana", {1}},  {"firma vyvoj", {2}},  {"profile ctrl", {3}}, {"nic", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(widgets::palette_matches(c.query, items), c.want);
  }
}

ui::Keystroke key(std::string name, std::optional<std::string> ch = std::nullopt) {
  return ui::Keystroke{{}, std::move(name), std::move(ch), std::nullopt};
}

struct Palette : ::testing::Test {
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::Window* window = nullptr;
  std::optional<ui::Entity<widgets::CommandPaletteState>> state;
  std::vector<PaletteItem> items;
  std::vector<std::string> queries;
  std::vector<std::size_t> chosen;
  int dismissed = 0;
  bool header = false;

  void open() {
    ui_test::gui_app();
    widgets::init(app);
    state = app.new_entity<widgets::CommandPaletteState>(
        [this](ui::Context<widgets::CommandPaletteState>&) { return widgets::CommandPaletteState(app); });
    ui::WindowOptions o;
    o.headless = true;
    o.size = {560, 600};
    window = app.window(ui::open_window(app, o, [this](ui::Window&, ui::App&) {
      auto palette =
          widgets::command_palette(*state, items)
              .placeholder("Přejít na vlákno, kanál nebo osobu")
              .on_query_changed([this](const std::string& q, ui::Window&, ui::App&) { queries.push_back(q); })
              .on_chosen([this](std::size_t i, ui::Window&, ui::App&) { chosen.push_back(i); })
              .on_dismissed([this](ui::Window&, ui::App&) { ++dismissed; });
      if (header)
        palette.header([](ui::Window&, ui::App&) { return ui::AnyElement(ui::text("Přeposlat do:")); });
      return ui::div().w(560).p(8).child(std::move(palette));
    }));
    frame();
    state->read(app).focus(*window, app);
    frame();
  }
  void frame() {
    window->draw(true);
    dispatcher->run_until_parked();
    window->draw(true);
  }
  void press(std::string name, std::optional<std::string> ch = std::nullopt) {
    window->dispatch_key_down({key(std::move(name), std::move(ch))});
    frame();
  }
  void type(std::string_view text) {
    for (char c : text)
      press(std::string(1, c), std::string(1, c));
  }
  std::vector<std::string> shown() const {
    std::vector<std::string> out;
    for (const auto& n : window->accessible_tree().nodes())
      if (n.info.role == ui::Role::ListItem)
        out.push_back((n.info.selected ? "> " : "") + n.info.name);
    return out;
  }
};

TEST_F(Palette, NarrowsAsTheUserTypesAndTellsEachQuery) {
  items = {{"Uložené", "", ""}, {"obecné", "Firma", ""}, {"Jana Nováková", "Firma", ""}};
  open();
  EXPECT_TRUE(state->read(app).query().read(app).focus_handle().is_focused(*window));
  EXPECT_EQ(state->read(app).query().read(app).placeholder(), "Přejít na vlákno, kanál nebo osobu");
  EXPECT_EQ(shown(), (std::vector<std::string>{"> Uložené", "obecné Firma", "Jana Nováková Firma"}));
  type("fi");
  EXPECT_EQ(queries, (std::vector<std::string>{"f", "fi"}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"> obecné Firma", "Jana Nováková Firma"}));
  press("down");
  EXPECT_EQ(shown(), (std::vector<std::string>{"obecné Firma", "> Jana Nováková Firma"}));
  press("down");  // wraps to the first
  EXPECT_EQ(shown(), (std::vector<std::string>{"> obecné Firma", "Jana Nováková Firma"}));
  press("up");
  press("enter");
  EXPECT_EQ(chosen, std::vector<std::size_t>{2});  // the index in the items given
  // A new query starts at the first match again.
  type("x");
  press("enter");
  EXPECT_EQ(chosen, std::vector<std::size_t>{2});  // nothing matches "fix": nothing to choose
  EXPECT_TRUE(shown().empty());
  press("escape");
  EXPECT_EQ(dismissed, 1);
}

TEST_F(Palette, ClickChoosesAndTheHeaderShowsAboveTheQuery) {
  items = {{"Uložené", "", ""}, {"obecné", "Firma", ""}};
  header = true;
  open();
  const ui::AccessibleNode* second = nullptr;
  for (const auto& n : window->accessible_tree().nodes())
    if (n.info.role == ui::Role::ListItem && n.info.name == "obecné Firma")
      second = &n;
  ASSERT_TRUE(second);
  const ui::Point at = second->bounds.center();
  window->dispatch_mouse_move({at, std::nullopt, {}});
  window->dispatch_mouse_down({ui::MouseButton::Left, at, {}, 1});
  window->dispatch_mouse_up({ui::MouseButton::Left, at, {}, 1});
  frame();
  EXPECT_EQ(chosen, std::vector<std::size_t>{1});
  bool header_above = false;
  for (const auto& c : window->display_list().cmds)
    if (auto* t = std::get_if<ui::TextCmd>(&c); t && t->text->text() == "Přeposlat do:")
      header_above = t->origin.y < second->bounds.top();
  EXPECT_TRUE(header_above);
}

TEST_F(Palette, TheHighlightedRowStaysInViewOfALongList) {
  for (int i = 0; i < 40; ++i)
    items.push_back({"Kanál " + std::to_string(i), "", ""});
  open();
  for (int i = 0; i < 12; ++i)
    press("down");
  const auto rows = shown();
  EXPECT_NE(std::find(rows.begin(), rows.end(), "> Kanál 12"), rows.end());
  EXPECT_LE(rows.size(), widgets::CommandPalette::kVisibleRows + 1);
}

}  // namespace
