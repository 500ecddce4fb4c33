#include <gtest/gtest.h>

#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/button.h"
#include "lib/widgets/focus.h"
#include "lib/widgets/popover.h"
#include "lib/widgets/theme.h"
#include "lib/widgets/window_root.h"

namespace {

ui::Keystroke key(std::string name, ui::Modifiers m = {}) {
  return ui::Keystroke{m, std::move(name), std::nullopt, std::nullopt};
}

// A window with a button before a popover whose panel holds two buttons, and a button that opens a dialog.
struct Overlays : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::Window* window = nullptr;
  std::vector<std::string> pressed;
  int dismissed = 0;

  void SetUp() override {
    ui_test::gui_app();
    widgets::init(app);
    core_ui::looks::apply_looks(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = {480, 320};
    window = app.window(ui::open_window(app, o, [this](ui::Window&, ui::App&) {
      auto item = [this](const char* id) {
        return widgets::button(id).ghost().label(id).on_click(
            [this, id](const ui::ClickEvent&, ui::Window&, ui::App&) { pressed.push_back(id); });
      };
      return widgets::window_root(
          ui::div()
              .flex_row()
              .gap(8)
              .p(10)
              .child(item("before"))
              .child(widgets::popover("menu")
                         .trigger(widgets::button("trigger").label("Open"))
                         .content([item](ui::Window&, ui::App&) {
                           return ui::div().flex_col().child(item("first")).child(item("second"));
                         }))
              .child(widgets::button("ask").label("Ask").on_click(
                  [this](const ui::ClickEvent&, ui::Window& w, ui::App& a) {
                    widgets::open_dialog(
                        w, a,
                        {"Leave the space?", 360,
                         [](ui::Window&, ui::App&) {
                           return ui::AnyElement(ui::text("You can come back later."));
                         },
                         [this](ui::Window&, ui::App&) {
                           return ui::AnyElement(widgets::button("leave").danger().label("Leave").on_click(
                               [this](const ui::ClickEvent&, ui::Window&, ui::App&) {
                                 pressed.push_back("leave");
                               }));
                         },
                         [this](ui::Window&, ui::App&) { ++dismissed; }});
                  })));
    }));
    window->draw(true);
  }
  void press(ui::Keystroke k) {
    window->dispatch_key_down({std::move(k)});
    window->draw();
  }
  void click(ui::Point p) {
    window->dispatch_mouse_move({p, std::nullopt, {}});
    window->dispatch_mouse_down({ui::MouseButton::Left, p, {}, 1});
    window->dispatch_mouse_up({ui::MouseButton::Left, p, {}, 1});
    window->draw();
  }
  bool has_text(std::string_view text) {
    for (const auto& c : window->display_list().cmds)
      if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text->text() == text)
        return true;
    return false;
  }
};

TEST_F(Overlays, PopoverOpensByKeyboardIsNavigatedAndClosesByEscapeReturningFocus) {
  press(key("tab"));
  press(key("tab"));
  const auto trigger = window->focused();
  ASSERT_TRUE(trigger);
  ASSERT_FALSE(has_text("first"));
  press(key("enter"));
  ASSERT_TRUE(has_text("first"));
  // Keyboard inside the panel: Tab reaches its buttons, Enter presses them.
  press(key("tab"));
  press(key("enter"));
  EXPECT_EQ(pressed, (std::vector<std::string>{"first"}));
  press(key("escape"));
  EXPECT_FALSE(has_text("first"));
  EXPECT_EQ(window->focused(), trigger);
}

TEST_F(Overlays, PopoverClosesOnAPressOutside) {
  click({100, 26});  // the trigger, after "before"
  ASSERT_TRUE(has_text("first"));
  click({470, 310});
  app.batch([] {});
  window->draw(true);
  EXPECT_FALSE(has_text("first"));
}

TEST_F(Overlays, DialogKeepsTabInsideClosesByEscapeAndGivesFocusBack) {
  press(key("tab"));
  press(key("tab"));
  press(key("tab"));
  const auto ask_focus = window->focused();
  press(key("enter"));
  ASSERT_TRUE(has_text("Leave the space?"));
  ASSERT_TRUE(widgets::has_open_dialog(*window, app));
  // Tab cycles between the dialog's own controls only: close, leave, close, leave.
  for (int i = 0; i < 4; ++i)
    press(key("tab"));
  press(key("enter"));
  EXPECT_EQ(pressed, (std::vector<std::string>{"leave"}));
  press(key("escape"));
  app.batch([] {});
  window->draw(true);
  EXPECT_FALSE(widgets::has_open_dialog(*window, app));
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(window->focused(), ask_focus);
}

TEST_F(Overlays, DialogClosesOnAPressOnTheOverlay) {
  press(key("tab"));
  press(key("tab"));
  press(key("tab"));
  press(key("enter"));
  ASSERT_TRUE(widgets::has_open_dialog(*window, app));
  click({5, 310});
  app.batch([] {});
  window->draw(true);
  EXPECT_FALSE(widgets::has_open_dialog(*window, app));
  EXPECT_EQ(dismissed, 1);
}

TEST_F(Overlays, NotificationsStackAndAreDismissed) {
  widgets::push_notification(*window, app, {"Saved", false});
  widgets::push_notification(*window, app, {"Could not send", true});
  window->draw(true);
  EXPECT_TRUE(has_text("Saved"));
  EXPECT_TRUE(has_text("Could not send"));
  widgets::dismiss_notification(*window, app, 0);
  window->draw(true);
  EXPECT_FALSE(has_text("Saved"));
  EXPECT_EQ(widgets::notifications(*window, app).size(), 1u);
}

TEST(Notifications, LeaveByThemselvesAfterFiveSeconds) {
  ui_test::gui_app();
  auto dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  widgets::init(app);
  ui::WindowOptions o;
  o.headless = true;
  auto* window = app.window(ui::open_window(
      app, o, [](ui::Window&, ui::App&) { return ui::AnyElement(widgets::window_root(ui::div())); }));
  widgets::push_notification(*window, app, {"Saved", false});
  dispatcher->advance_clock(std::chrono::seconds(3));
  widgets::push_notification(*window, app, {"Kept", false, false});
  widgets::push_notification(*window, app, {"Later", false});
  widgets::dismiss_notification(*window, app, 1);  // "Kept" goes by hand; the timers still find their own
  dispatcher->advance_clock(std::chrono::seconds(3));
  auto texts = [&] {
    std::vector<std::string> out;
    for (const auto& n : widgets::notifications(*window, app))
      out.push_back(n.text);
    return out;
  };
  EXPECT_EQ(texts(), std::vector<std::string>{"Later"});
  dispatcher->advance_clock(std::chrono::seconds(3));
  EXPECT_TRUE(texts().empty());
}

}  // namespace
