#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "core/kit/ui/motion.h"
#include "core/kit/ui/sidebar.h"
#include "core/kit/ui/slider.h"
#include "core/kit/ui/tests/sheet.h"
#include "core/kit/ui/tests/view_window.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui;
using namespace std::chrono_literals;

TEST(FoldMemory, RemembersByKeyOfFortyCharacters) {
  EXPECT_FALSE(sidebar::remembered_fold("never toggled"));
  sidebar::remember_fold("Týmy a kanály", true);
  EXPECT_TRUE(sidebar::remembered_fold("Týmy a kanály"));
  EXPECT_TRUE(sidebar::remembered_fold("Týmy_a-kanály"));  // same key
  EXPECT_FALSE(sidebar::remembered_fold("Tymy a kanaly"));
  const std::string forty(40, 'x');
  sidebar::remember_fold(forty + "one", true);
  EXPECT_TRUE(sidebar::remembered_fold(forty + "two"));
  sidebar::remember_fold(forty, false);
  EXPECT_FALSE(sidebar::remembered_fold(forty + "one"));
}

struct SidebarWindow : core_ui_test::ViewWindow {
  void open() {
    open_window({600, 400}, [this](ui::Window& w, ui::App& a) -> ui::AnyElement {
      return ui::div().size_full().flex_row().child(build(w, a));
    });
    frame();
  }
  void frame() { window->draw(true); }
  float group_width() const {
    for (const auto& n : window->accessible_tree().nodes())
      if (n.info.role == ui::Role::Group)
        return n.bounds.size.width;
    return -1;
  }
};

TEST_F(SidebarWindow, FoldsWithTheMotionAndClipsOnlyWhileMoving) {
  bool folded = false;
  std::vector<ui::FocusHandle> entries(3, ui::FocusHandle().tab_stop());
  for (auto& e : entries)
    e = ui::FocusHandle().tab_stop();
  build = [&](ui::Window& w, ui::App& a) {
    sidebar::Sidebar s;
    s.id = "rail";
    s.folded = folded;
    s.width = 260;
    for (std::size_t i = 0; i < entries.size(); ++i)
      s.children.push_back(ui::div()
                               .id(ui::ElementId("entry", static_cast<std::int64_t>(i)))
                               .h(20)
                               .track_focus(entries[i])
                               .child(ui::text("Entry")));
    return s.render(w, a);
  };
  open();
  EXPECT_FLOAT_EQ(group_width(), 260);
  folded = true;
  frame();
  dispatcher->advance_clock(90ms);
  frame();
  const float midway = group_width();
  EXPECT_LT(midway, 260);
  EXPECT_GT(midway, 56);
  dispatcher->advance_clock(100ms);
  frame();
  EXPECT_FLOAT_EQ(group_width(), 56);
  // The arrow keys stay in the list.
  entries[2].focus(*window);
  frame();
  window->dispatch_key_down({*ui::Keystroke::parse("down")});
  EXPECT_TRUE(entries[2].is_focused(*window));
  window->dispatch_key_down({*ui::Keystroke::parse("home")});
  EXPECT_TRUE(entries[0].is_focused(*window));
}

TEST_F(SidebarWindow, SectionsFoldByClickAndKeysAndTellTheCaller) {
  std::vector<bool> told;
  std::optional<bool> given;
  build = [&](ui::Window& w, ui::App& a) {
    sidebar::Section s;
    s.key = "chats-section";
    s.title = "Chaty";
    s.count = 3;
    s.folded = given;
    s.on_toggle = std::make_shared<const std::function<void(bool, ui::Window&, ui::App&)>>(
        [&told](bool f, ui::Window&, ui::App&) { told.push_back(f); });
    s.rows.push_back(ui::div().role(ui::Role::Button).accessible_name("Row").h(20));
    return s.render(w, a);
  };
  open();
  ASSERT_TRUE(node("Row"));
  const auto at = node("Chaty")->bounds.center();
  window->dispatch_mouse_move({at, std::nullopt, {}});
  window->dispatch_mouse_down({ui::MouseButton::Left, at, {}, 1});
  window->dispatch_mouse_up({ui::MouseButton::Left, at, {}, 1});
  frame();
  EXPECT_FALSE(node("Row"));
  EXPECT_TRUE(sidebar::remembered_fold("chats-section"));
  given = true;  // the caller's flag wins for drawing
  frame();
  EXPECT_FALSE(node("Row"));
  EXPECT_EQ(told, std::vector<bool>{true});
}

TEST_F(SidebarWindow, SeparatorsDrawOnlyTheirLine) {
  build = [](ui::Window& w, ui::App& a) {
    sidebar::Section s;
    s.key = "line";
    s.title = "Hidden";
    s.separator = true;
    return s.render(w, a);
  };
  open();
  EXPECT_FALSE(node("Hidden"));
}

TEST_F(SidebarWindow, SliderReportsTheUsersValuesAndFollowsTheCaller) {
  float stored = 40;
  std::vector<float> told;
  build = [&](ui::Window& w, ui::App& a) {
    slide::Slide s;
    s.id = "settings-transparency";
    s.name = "transparency";
    s.value = stored;
    s.on_change = std::make_shared<const slide::ChangeFn>([&](float v, ui::Window&, ui::App&) {
      told.push_back(v);
      stored = v;
    });
    return ui::div().w(320).p(10).child(s.render(w, a));
  };
  open();
  window->dispatch_key_down({*ui::Keystroke::parse("tab")});
  frame();
  window->dispatch_key_down({*ui::Keystroke::parse("right")});
  frame();
  EXPECT_EQ(told, std::vector<float>{41});
  stored = 41.4f;  // within half a step: left alone
  frame();
  window->dispatch_key_down({*ui::Keystroke::parse("right")});
  EXPECT_EQ(told.back(), 42);
  stored = 0;  // a reset from elsewhere moves the thumb
  frame();
  window->dispatch_key_down({*ui::Keystroke::parse("right")});
  EXPECT_EQ(told.back(), 1);
}

}  // namespace

namespace {

TEST(SidebarScreenshot, SidebarWithSectionsAndSliderInEachLook) {
  using namespace core_ui_test;
  motion::motion_state().system = 0;
  Sheet sheet{"sidebar", {300, 240}, {}, {normal(), hover({60, 58})}};
  sheet.cases.push_back({"sidebar", [](ui::Window& w, ui::App& a) {
                           const auto colours = looks::chrome_colours();
                           auto section = [&](const char* key, const char* title, bool folded,
                                              std::uint64_t count) {
                             sidebar::Section s;
                             s.key = key;
                             s.title = title;
                             s.count = count;
                             s.folded = folded;
                             s.title_colour = colours.text_soft;
                             s.row_colour = looks::main_text_hsla();
                             s.rows.push_back(ui::div().h(24).px(12).child(ui::text("Obecné")));
                             s.rows.push_back(ui::div().h(24).px(12).child(ui::text("Vývoj")));
                             return s.render(w, a);
                           };
                           sidebar::Sidebar s;
                           s.id = "sheet-rail";
                           s.width = 180;
                           s.children.push_back(section("teams", "Týmy", false, 2));
                           s.children.push_back(section("chats", "Chaty", true, 5));
                           slide::Slide slider;
                           slider.id = "sheet-slider";
                           slider.value = 40;
                           return ui::div()
                               .h(220)
                               .flex_row()
                               .gap(8)
                               .child(s.render(w, a))
                               .child(ui::div().w(90).child(slider.render(w, a)));
                         }});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
  motion::motion_state().system = -1;
}

}  // namespace
