#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <thread>

#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/tests/xvfb.h"
#include "lib/ui/detail/platform.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/widgets/button.h"
#include "lib/widgets/popover.h"
#include "lib/widgets/theme.h"
#include "lib/widgets/window_root.h"

// The popover and the dialog on a real window of an X server of its own,
// driven by key and pointer events through the platform.
namespace {

using namespace std::chrono_literals;
using core_ui_test::Server;
using core_ui_test::wait_for;

TEST(OverlayWindow, PopoverAndDialogByKeyboardEscapeAndPressOutsideOnARealWindow) {
  Server server;
  if (!server.start())
    GTEST_SKIP() << "Xvfb is not installed or did not start; this test needs an X server";
  {
    core_ui_test::QtOnServer qt(server, "overlay_window_test");
    ui::App app(ui::qt_dispatcher());
    widgets::init(app);
    core_ui::looks::apply_looks(app);
    std::vector<std::string> pressed;
    ui::WindowOptions o;
    o.title = "overlays";
    o.size = {480, 320};
    o.position = ui::Point{50, 50};
    const auto handle = ui::open_window(app, o, [&](ui::Window&, ui::App&) {
      auto item = [&](const char* id) {
        return widgets::button(id).ghost().label(id).on_click(
            [&pressed, id](const ui::ClickEvent&, ui::Window&, ui::App&) { pressed.push_back(id); });
      };
      return widgets::window_root(
          ui::div()
              .flex_row()
              .gap(8)
              .p(10)
              .child(widgets::popover("menu")
                         .trigger(widgets::button("trigger").label("Open"))
                         .content([item](ui::Window&, ui::App&) {
                           return ui::div().flex_col().child(item("first")).child(item("second"));
                         }))
              .child(widgets::button("ask").label("Ask").on_click([](const ui::ClickEvent&, ui::Window& w,
                                                                     ui::App& a) {
                widgets::open_dialog(w, a,
                                     {"Leave?",
                                      300,
                                      [](ui::Window&, ui::App&) { return ui::AnyElement(ui::text("Sure?")); },
                                      {},
                                      {}});
              })));
    });
    ui::Window* window = app.window(handle);
    auto* qw = dynamic_cast<QWindow*>(window->platform());
    ASSERT_NE(qw, nullptr);
    ASSERT_TRUE(wait_for([&] { return qw->isExposed(); }));
    qw->requestActivate();
    wait_for([&] { return qw->isActive(); });
    auto settle = [&] { core_ui_test::settle(*window, 1); };
    auto shows = [&](std::string_view text) { return core_ui_test::shows(*window, text); };
    settle();
    auto key = [&](Qt::Key k) {
      QTest::keyClick(qw, k);
      settle();
    };
    // Tab to the trigger, open it, Tab into the panel and press its second button.
    key(Qt::Key_Tab);
    const auto trigger = window->focused();
    ASSERT_TRUE(trigger);
    key(Qt::Key_Return);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    EXPECT_EQ(pressed, (std::vector<std::string>{"second"}));
    key(Qt::Key_Escape);
    EXPECT_EQ(window->focused(), trigger);
    // Opened by the pointer, closed by a press outside.
    QTest::mouseClick(qw, Qt::LeftButton, {}, QPoint(40, 26));
    settle();
    EXPECT_TRUE(shows("first"));
    QTest::mouseClick(qw, Qt::LeftButton, {}, QPoint(400, 300));
    settle();
    settle();
    EXPECT_FALSE(shows("first"));
    // The dialog: Tab to "Ask", open, Escape, focus back on "Ask".
    window->blur();
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    const auto ask = window->focused();
    key(Qt::Key_Return);
    ASSERT_TRUE(widgets::has_open_dialog(*window, app));
    key(Qt::Key_Escape);
    EXPECT_FALSE(widgets::has_open_dialog(*window, app));
    EXPECT_EQ(window->focused(), ask);
    // Open again and close by a press on the overlay.
    key(Qt::Key_Return);
    ASSERT_TRUE(widgets::has_open_dialog(*window, app));
    QTest::mouseClick(qw, Qt::LeftButton, {}, QPoint(10, 310));
    settle();
    EXPECT_FALSE(widgets::has_open_dialog(*window, app));
    EXPECT_EQ(window->focused(), ask);
  }
}

}  // namespace
