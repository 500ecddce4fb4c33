#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kit/ui/motion.h"
#include "core/kit/ui/tabs.h"
#include "core/kit/ui/tests/sheet.h"
#include "core/kit/ui/tests/view_window.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui;
using tabs::TabEntry;
using tabs::Tabs;
using tabs::TabsLook;

struct Strips : core_ui_test::ViewWindow {
  std::optional<std::size_t> selected = 0;
  std::vector<std::size_t> chosen;
  std::vector<std::size_t> closed;
  TabsLook kind = TabsLook::Strip;
  bool closable = false;
  std::size_t count = 3;

  Strips() : ViewWindow(0) {}

  void open(ui::Size size = {600, 100}) {
    open_window(size, [this](ui::Window& w, ui::App& a) -> ui::AnyElement {
      std::vector<TabEntry> entries;
      for (std::size_t i = 0; i < count; ++i) {
        TabEntry e("Tab " + std::to_string(i));
        if (closable)
          e.on_close = std::make_shared<const tabs::WindowFn>(
              [this, i](ui::Window&, ui::App&) { closed.push_back(i); });
        entries.push_back(std::move(e));
      }
      auto strip = Tabs::make("space", selected, std::move(entries),
                              [this](std::size_t i, ui::Window&, ui::App&) { chosen.push_back(i); });
      strip.look = kind;
      return ui::div().w_full().flex_col().child(strip.render(w, a));
    });
    frame();
  }
  void frame() {
    window->draw(true);
    window->draw(true);
  }
  const ui::AccessibleNode* node(std::string_view name, ui::Role role = ui::Role::Tab) const {
    for (const auto& n : window->accessible_tree().nodes())
      if (n.info.role == role && n.info.name == name)
        return &n;
    return nullptr;
  }
  void press(ui::MouseButton b, ui::Point p) {
    window->dispatch_mouse_move({p, std::nullopt, {}});
    window->dispatch_mouse_down({b, p, {}, 1});
    window->dispatch_mouse_up({b, p, {}, 1});
    frame();
  }
};

TEST_F(Strips, ClicksChooseTabsAlsoTheSelectedOne) {
  open();
  press(ui::MouseButton::Left, node("Tab 2")->bounds.center());
  press(ui::MouseButton::Left, node("Tab 0")->bounds.center());
  EXPECT_EQ(chosen, (std::vector<std::size_t>{2, 0}));
  EXPECT_TRUE(node("Tab 0")->info.selected);
}

TEST_F(Strips, SelectionPastTheEndIsNone) {
  selected = 7;
  open();
  for (const char* name : {"Tab 0", "Tab 1", "Tab 2"})
    EXPECT_FALSE(node(name)->info.selected) << name;
}

TEST_F(Strips, SpreadTabsShareTheWidth) {
  kind = TabsLook::Spread;
  open();
  EXPECT_FLOAT_EQ(node("Tab 1")->bounds.size.width, 192);
  EXPECT_FLOAT_EQ(node("Tab 1")->bounds.size.height, 54);
}

TEST_F(Strips, TabsGrowWithTheZoom) {
  looks::look_state().zoom = 150;
  open();
  EXPECT_FLOAT_EQ(node("Tab 0")->bounds.size.height, 42);
}

TEST_F(Strips, ArrowsMoveTheFocusAlongTheStrip) {
  open();
  press(ui::MouseButton::Left, node("Tab 2")->bounds.center());
  window->dispatch_key_down({*ui::Keystroke::parse("right")});
  frame();
  window->dispatch_key_down({*ui::Keystroke::parse("home")});
  frame();
  const auto focused = window->focused_accessible();
  ASSERT_NE(focused, ui::AccessibleTree::kNone);
  EXPECT_EQ(window->accessible_tree()[focused].info.name, "Tab 0");
}

TEST_F(Strips, ClosableTabsCloseByButtonMiddleClickAndDelete) {
  closable = true;
  selected = 0;
  open();
  EXPECT_TRUE(node("Zavřít Tab 0", ui::Role::Button));   // the selected tab shows its button
  EXPECT_FALSE(node("Zavřít Tab 1", ui::Role::Button));  // the others only under the pointer
  window->dispatch_mouse_move({node("Tab 1")->bounds.center(), std::nullopt, {}});
  frame();
  const auto* close1 = node("Zavřít Tab 1", ui::Role::Button);
  ASSERT_TRUE(close1);
  press(ui::MouseButton::Left, close1->bounds.center());
  EXPECT_EQ(closed, std::vector<std::size_t>{1});
  EXPECT_TRUE(chosen.empty());  // pressing the button does not choose the tab
  press(ui::MouseButton::Middle, node("Tab 2")->bounds.center());
  EXPECT_EQ(closed, (std::vector<std::size_t>{1, 2}));
  press(ui::MouseButton::Left, node("Tab 0")->bounds.center());
  window->dispatch_key_down({*ui::Keystroke::parse("shift-delete")});
  window->dispatch_key_down({*ui::Keystroke::parse("delete")});
  EXPECT_EQ(closed, (std::vector<std::size_t>{1, 2, 0}));
}

TEST_F(Strips, SegmentedInHighContrastIsTheLibrarysBar) {
  core_ui_test::LookScope hc(true, true);
  kind = TabsLook::Segmented;
  open();
  EXPECT_EQ(window->accessible_tree().find(window->global_id_of(ui::ElementId("space-tabs"))),
            ui::AccessibleTree::kNone);
}

TEST(TabKeys, SwitchAndDeleteKeys) {
  std::vector<int> sides;
  int deleted = 0;
  auto on_side = std::make_shared<const std::function<void(int, ui::Window&, ui::App&)>>(
      [&](int s, ui::Window&, ui::App&) { sides.push_back(s); });
  auto on_delete = std::make_shared<const std::function<void(ui::Window&, ui::App&)>>(
      [&](ui::Window&, ui::App&) { ++deleted; });
  ui_test::gui_app();
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::WindowOptions o;
  o.headless = true;
  o.size = {100, 100};
  ui::FocusHandle focus = ui::FocusHandle().tab_stop();
  auto* window = app.window(ui::open_window(app, o, [&](ui::Window&, ui::App&) -> ui::AnyElement {
    return ui::div()
        .id("entry")
        .size_full()
        .track_focus(focus)
        .on_key_down(keys::switch_keys(on_side, 1))
        .on_key_down(keys::delete_key(on_delete));
  }));
  window->draw(true);
  focus.focus(*window);
  struct Case {
    const char* key;
    bool taken;
  };
  const Case cases[] = {{"right", true},       {"left", true},        {"delete", true},
                        {"shift-left", false}, {"ctrl-right", false}, {"alt-delete", false},
                        {"shift-home", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(window->dispatch_key_down({*ui::Keystroke::parse(c.key)}), c.taken);
  }
  EXPECT_EQ(sides, std::vector<int>{0});
  EXPECT_EQ(deleted, 1);
}

TEST_F(Strips, ChoiceTabsSelectTheFirstMatch) {
  ui_test::gui_app();
  widgets::init(app);
  std::vector<std::uint8_t> picked;
  std::uint8_t current = 9;
  ui::WindowOptions o;
  o.headless = true;
  o.size = {600, 100};
  window = app.window(ui::open_window(app, o, [&](ui::Window& w, ui::App& a) -> ui::AnyElement {
    return tabs::choice_tabs(
        "views", {{1, "Měsíc"}, {2, "Týden"}, {2, "Den"}}, current,
        [&](std::uint8_t v, ui::Window&, ui::App&) { picked.push_back(v); }, w, a);
  }));
  frame();
  EXPECT_TRUE(node("Měsíc")->info.selected);
  current = 2;
  frame();
  EXPECT_TRUE(node("Týden")->info.selected);
  EXPECT_FALSE(node("Den")->info.selected);
  press(ui::MouseButton::Left, node("Den")->bounds.center());
  EXPECT_EQ(picked, std::vector<std::uint8_t>{2});
}

TEST(TabsScreenshot, StripsInEachLook) {
  using namespace core_ui_test;
  motion::motion_state().system = 0;
  Sheet sheet{"tabs", {420, 64}, {}, {normal(), hover({140, 26})}};
  auto strip = [](TabsLook look, bool close, bool custom) {
    return [look, close, custom](ui::Window& w, ui::App& a) -> ui::AnyElement {
      std::vector<TabEntry> entries;
      for (const char* label : {"Příspěvky", "Soubory", "Poznámky"}) {
        TabEntry e(label);
        if (close)
          e.on_close = std::make_shared<const tabs::WindowFn>([](ui::Window&, ui::App&) {});
        entries.push_back(std::move(e));
      }
      entries[1].badge = "12";
      auto t = Tabs::make("s", 0, std::move(entries), nullptr);
      t.look = look;
      if (custom)
        t.colours = looks::CustomColours{looks::chrome_colours(), 0xFFFFFF, 0.2f};
      return ui::div().w(400).child(t.render(w, a));
    };
  };
  sheet.cases.push_back({"strip", strip(TabsLook::Strip, false, false)});
  sheet.cases.push_back({"closable", strip(TabsLook::Inline, true, false)});
  sheet.cases.push_back({"segmented", strip(TabsLook::Segmented, false, false)});
  sheet.cases.push_back({"custom spread", strip(TabsLook::Spread, false, true)});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
  motion::motion_state().system = -1;
}

}  // namespace
