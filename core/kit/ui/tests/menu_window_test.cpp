#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWindow>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/dropdown.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/tests/xvfb.h"
#include "lib/ui/detail/platform.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/widgets/button.h"
#include "lib/widgets/theme.h"
#include "lib/widgets/window_root.h"

// Context menus and dropdowns on a real window of an X server of its own,
// driven by key and pointer events through the platform.
namespace {

using namespace std::chrono_literals;
using core_ui::popup::menu::PopupMenu;

TEST(MenuWindow, ContextMenuAndDropdownByPointerAndKeysOnARealWindow) {
  core_ui_test::Server server;
  if (!server.start())
    GTEST_SKIP() << "Xvfb is not installed or did not start; this test needs an X server";
  core_ui::motion::motion_state().reduced = true;
  {
    core_ui_test::QtOnServer qt(server, "menu_window_test");
    ui::App app(ui::qt_dispatcher());
    widgets::init(app);
    core_ui::looks::apply_looks(app);
    std::vector<std::string> ran;
    auto run = [&ran](std::string what) {
      return [&ran, what](const ui::ClickEvent&, ui::Window&, ui::App&) { ran.push_back(what); };
    };
    auto sub = app.new_entity<PopupMenu>([&](ui::Context<PopupMenu>& cx) {
      return core_ui::popup::menu::popup_menu(cx.app()).item("Deep", run("Deep"));
    });
    ui::FocusHandle field = ui::FocusHandle().tab_stop();
    ui::WindowOptions o;
    o.title = "menus";
    o.size = {800, 320};  // a menu at x 100 has the 500 px it may grow to: submenus open to the right
    o.position = ui::Point{50, 50};
    const auto handle = ui::open_window(app, o, [&](ui::Window& w, ui::App& a) {
      auto area = core_ui::popup::context::with_context_menu(
          ui::div().id("area").h(200).track_focus(field),
          [&](PopupMenu m, ui::Window&, ui::Context<PopupMenu>&) {
            return std::move(m).item("Copy", run("Copy")).submenu("More", sub);
          });
      auto dropdown = core_ui::popup::dropdown::dropdown_menu(
          widgets::button("options").label("Options"), ui::Corner::TopLeft,
          [&](PopupMenu m, ui::Window&, ui::Context<PopupMenu>&) {
            return std::move(m).item("Rename", run("Rename")).item("Archive", run("Archive"));
          });
      return widgets::window_root(
          ui::div().flex_col().gap(8).p(10).child(std::move(dropdown).render(w, a)).child(std::move(area)));
    });
    ui::Window* window = app.window(handle);
    auto* qw = dynamic_cast<QWindow*>(window->platform());
    ASSERT_NE(qw, nullptr);
    ASSERT_TRUE(core_ui_test::wait_for([&] { return qw->isExposed(); }));
    qw->requestActivate();
    core_ui_test::wait_for([&] { return qw->isActive(); });
    auto settle = [&] { core_ui_test::settle(*window, 2); };
    auto shows = [&](std::string_view text) { return core_ui_test::shows(*window, text); };
    auto key = [&](Qt::Key k) {
      QTest::keyClick(qw, k);
      settle();
    };
    settle();
    field.focus(*window);
    settle();

    // A right click opens the menu at the pointer; arrows go into the submenu and back; Enter chooses.
    QTest::mouseClick(qw, Qt::RightButton, {}, QPoint(100, 150));
    settle();
    ASSERT_TRUE(shows("Copy"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_TRUE(shows("Deep"));
    key(Qt::Key_Right);
    key(Qt::Key_Left);
    key(Qt::Key_Up);
    key(Qt::Key_Return);
    EXPECT_EQ(ran, std::vector<std::string>{"Copy"});
    EXPECT_FALSE(shows("Copy"));
    EXPECT_TRUE(field.is_focused(*window));
    // Into the submenu and chosen there.
    QTest::mouseClick(qw, Qt::RightButton, {}, QPoint(100, 150));
    settle();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_EQ(ran, (std::vector<std::string>{"Copy", "Deep"}));
    EXPECT_FALSE(shows("Copy"));
    // Escape, and a click outside, dismiss; the focus comes back.
    QTest::mouseClick(qw, Qt::RightButton, {}, QPoint(100, 150));
    settle();
    key(Qt::Key_Escape);
    EXPECT_FALSE(shows("Copy"));
    EXPECT_TRUE(field.is_focused(*window));
    QTest::mouseClick(qw, Qt::RightButton, {}, QPoint(100, 150));
    settle();
    ASSERT_TRUE(shows("Copy"));
    QTest::mouseClick(qw, Qt::LeftButton, {}, QPoint(700, 300));
    settle();
    EXPECT_FALSE(shows("Copy"));

    // The dropdown from the keyboard: Tab to its button, open, choose the second row.
    window->blur();
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    ASSERT_TRUE(shows("Rename"));
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(ran.back(), "Archive");
    EXPECT_FALSE(shows("Rename"));
  }
  core_ui::motion::motion_state().reduced = false;
}

}  // namespace
