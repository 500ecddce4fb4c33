#include <gtest/gtest.h>

#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/tests/sheet.h"
#include "core/kit/ui/tests/view_window.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/bindings.h"
#include "lib/widgets/checkbox.h"
#include "lib/widgets/kbd.h"
#include "lib/widgets/scrollbar.h"
#include "lib/widgets/slider.h"
#include "lib/widgets/tab_bar.h"
#include "lib/widgets/text_input.h"
#include "lib/widgets/theme.h"

namespace {

struct Controls : core_ui_test::ViewWindow {
  Controls() : ViewWindow(-1) {}
  void open(ui::RootBuilder root, ui::Size size = {320, 200}) {
    open_window(size, std::move(root));
    window->draw(true);
  }
  void press(ui::Point p) {
    window->dispatch_mouse_move({p, std::nullopt, {}});
    window->dispatch_mouse_down({ui::MouseButton::Left, p, {}, 1});
    window->draw(true);
  }
  void drag_to(ui::Point p) {
    window->dispatch_mouse_move({p, ui::MouseButton::Left, {}});
    window->draw(true);
  }
  void release(ui::Point p) {
    window->dispatch_mouse_up({ui::MouseButton::Left, p, {}, 1});
    window->draw(true);
  }
};

TEST(Slider, ValuesClampAndSnapToSteps) {
  widgets::SliderState s(0, 100, 5, 12);
  EXPECT_EQ(s.value(), 10);
  EXPECT_TRUE(s.set(250));
  EXPECT_EQ(s.value(), 100);
  EXPECT_FALSE(s.set(std::numeric_limits<float>::quiet_NaN()));
  EXPECT_FALSE(s.set(99));  // snaps back to 100: no change
}

TEST_F(Controls, SliderFollowsPressDragAndKeysAndTellsEachValue) {
  auto state = app.new_entity<widgets::SliderState>(
      [](ui::Context<widgets::SliderState>&) { return widgets::SliderState(0, 100, 1, 50); });
  std::vector<float> values;
  auto sub = app.subscribe<widgets::SliderChanged>(
      state, [&](auto, const widgets::SliderChanged& e, ui::App&) { values.push_back(e.value); });
  // The slider spans x 10..310: the thumb's middle runs over 18..302.
  open([state](ui::Window&, ui::App&) {
    return ui::div().p(10).flex_col().w(320).child(widgets::slider("volume", state).name("Volume"));
  });
  press({89, 20});
  EXPECT_EQ(state.read(app).value(), 25);
  drag_to({231, 80});
  EXPECT_EQ(state.read(app).value(), 75);
  drag_to({400, 80});
  EXPECT_EQ(state.read(app).value(), 100);
  release({400, 80});
  drag_to({89, 20});
  EXPECT_EQ(state.read(app).value(), 100);  // released: no more drag
  window->dispatch_key_down({ui::Keystroke{{}, "left", std::nullopt, std::nullopt}});
  EXPECT_EQ(state.read(app).value(), 99);
  window->dispatch_key_down({ui::Keystroke{{}, "home", std::nullopt, std::nullopt}});
  EXPECT_EQ(state.read(app).value(), 0);
  EXPECT_EQ(values, (std::vector<float>{25, 75, 100, 99, 0}));
}

TEST_F(Controls, DraggingTheThumbScrollsTheContent) {
  ui::ScrollHandle handle;
  open([handle](ui::Window&, ui::App&) {
    auto content =
        ui::div().id("content").flex_col().flex_1().h_full().overflow_y_scroll().track_scroll(handle);
    for (int i = 0; i < 40; ++i)
      content.child(ui::div().h(20).flex_none().child(ui::text("row " + std::to_string(i))));
    return ui::div()
        .size_full()
        .flex_row()
        .child(std::move(content))
        .child(widgets::scrollbar("bar", handle));
  });
  ASSERT_GT(handle.max_offset().y, 0);
  const float max = handle.max_offset().y;
  // Track 200 high, view 200 of 800: a thumb 50 high at the top, under x 315.
  press({315, 25});
  drag_to({315, 100});
  release({315, 100});
  EXPECT_NEAR(handle.offset().y, -max * 75 / 150, 1);
  // A press on the track below the thumb pages down (nine tenths of the view), the next stops at the end.
  press({315, 190});
  release({315, 190});
  EXPECT_NEAR(handle.offset().y, -(max / 2 + 180), 1);
  press({315, 190});
  release({315, 190});
  EXPECT_NEAR(handle.offset().y, -max, 1);
}

TEST_F(Controls, TabBarTellsTheClickedIndexAndKeyShortcutsReadAsShown) {
  std::size_t clicked = 99;
  open([&clicked](ui::Window& w, ui::App&) {
    return ui::div()
        .flex_col()
        .child(widgets::tab_bar("tabs")
                   .item({ui::AnyElement(ui::text("Chat")), 500})
                   .item({ui::AnyElement(ui::text("Files")), 500})
                   .selected(0)
                   .on_click([&clicked](std::size_t i, ui::Window&, ui::App&) { clicked = i; }))
        .child(widgets::kbd_for_action(w, widgets::input::SelectAll()));
  });
  press({70, 16});
  release({70, 16});
  EXPECT_EQ(clicked, 1u);
  ui::KeyBinding b;
  b.keystrokes = {*ui::Keystroke::parse("ctrl-k"), *ui::Keystroke::parse("ctrl-shift-s")};
  EXPECT_EQ(widgets::shortcut_text(b), "Ctrl+K Ctrl+Shift+S");
}

TEST(ControlsScreenshot, TabBarSliderAndScrollbar) {
  using namespace core_ui_test;
  Sheet sheet{"more", {260, 60}, {}, {normal(), hover({60, 24}), focused()}};
  sheet.cases.push_back({"tabs", [](ui::Window&, ui::App&) {
                           return ui::AnyElement(widgets::tab_bar("tabs")
                                                     .item({ui::AnyElement(ui::text("Chat")), 500})
                                                     .item({ui::AnyElement(ui::text("Files")), 500})
                                                     .item({ui::AnyElement(ui::text("Notes")), 500})
                                                     .selected(0)
                                                     .on_click([](std::size_t, ui::Window&, ui::App&) {}));
                         }});
  sheet.cases.push_back(
      {"slider", [](ui::Window& w, ui::App&) {
         auto state = w.use_keyed_state<widgets::SliderState>(
             "s", [](ui::Context<widgets::SliderState>&) { return widgets::SliderState(0, 10, 1, 3); });
         return ui::AnyElement(ui::div().flex_col().w(240).child(widgets::slider("slider", state)));
       }});
  sheet.cases.push_back(
      {"scrollbar", [](ui::Window& w, ui::App& app) {
         auto& handle = w.element_state<ui::ScrollHandle>(1, [] { return ui::ScrollHandle(); });
         auto content = ui::div().flex_col().w(200).h(44).overflow_y_scroll().track_scroll(handle).text_color(
             widgets::theme(app).color(widgets::ThemeColor::Foreground));
         for (int i = 0; i < 6; ++i)
           content.child(ui::div().h(16).flex_none().child(ui::text("row")));
         return ui::AnyElement(
             ui::div().flex_row().h(44).child(std::move(content)).child(widgets::scrollbar("bar", handle)));
       }});
  for (Look look : {Look::Light, Look::Dark, Look::HighContrast})
    check_sheet(sheet, look);
}

}  // namespace

namespace {

// What assistive technology is told of the controls: their roles, marks, values and text.
TEST_F(Controls, ControlsTellAssistiveTechnologyTheirRolesValuesAndText) {
  auto volume = app.new_entity<widgets::SliderState>(
      [](ui::Context<widgets::SliderState>&) { return widgets::SliderState(0, 100, 5, 50); });
  auto plain = app.new_entity<widgets::InputState>([](ui::Context<widgets::InputState>&) {
    auto s = widgets::InputState::single_line();
    s.set_placeholder("Title");
    s.replace(std::nullopt, "Porada");
    return s;
  });
  auto secret = app.new_entity<widgets::InputState>([](ui::Context<widgets::InputState>&) {
    auto s = widgets::InputState::single_line();
    s.masked();
    s.set_placeholder("Password");
    s.replace(std::nullopt, "tajné");
    return s;
  });
  std::vector<float> values;
  auto sub = app.subscribe<widgets::SliderChanged>(
      volume, [&](auto, const widgets::SliderChanged& e, ui::App&) { values.push_back(e.value); });
  open(
      [&](ui::Window&, ui::App&) {
        return ui::div()
            .p(10)
            .flex_col()
            .w(320)
            .child(widgets::checkbox("invite").label("Send invites").checked(true))
            .child(widgets::slider("volume", volume).name("Volume"))
            .child(widgets::text_input(plain))
            .child(widgets::text_input(secret));
      },
      {320, 300});
  const ui::AccessibleTree& tree = window->accessible_tree();
  std::vector<const ui::AccessibleNode*> nodes;
  for (const auto& n : tree.nodes())
    nodes.push_back(&n);
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0]->info.role, ui::Role::CheckBox);
  EXPECT_EQ(nodes[0]->info.name, "Send invites");
  EXPECT_EQ(nodes[0]->info.toggled, true);
  EXPECT_EQ(nodes[1]->info.role, ui::Role::Slider);
  EXPECT_EQ(nodes[1]->info.name, "Volume");
  ASSERT_TRUE(nodes[1]->info.value);
  EXPECT_EQ(nodes[1]->info.value->current, 50);
  EXPECT_EQ(nodes[1]->info.value->step, 5);
  EXPECT_EQ(nodes[2]->info.role, ui::Role::TextField);
  EXPECT_EQ(nodes[2]->info.name, "Title");
  ASSERT_TRUE(nodes[2]->info.text);
  EXPECT_EQ(nodes[2]->info.text->value, "Porada");
  EXPECT_EQ(nodes[2]->info.text->caret, 6u);
  EXPECT_FALSE(nodes[2]->info.text->masked);
  ASSERT_TRUE(nodes[3]->info.text);
  EXPECT_TRUE(nodes[3]->info.text->masked);

  // A value set by a screen reader moves the slider as the user would, snapped to its step.
  EXPECT_TRUE(window->set_accessible_value(1, 72));
  EXPECT_EQ(volume.read(app).value(), 70);
  EXPECT_EQ(values, (std::vector<float>{70}));
  EXPECT_FALSE(window->set_accessible_value(0, 1));  // a check box takes no value
}

}  // namespace
