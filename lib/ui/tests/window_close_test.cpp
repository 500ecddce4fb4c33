#include <gtest/gtest.h>

#include <algorithm>

#include "lib/ui/element.h"
#include "lib/ui/tests/gui.h"

namespace {

struct Closing : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};

  ui::WindowHandle open(ui::WindowOptions o) {
    return ui::open_window(app, std::move(o), [](ui::Window&, ui::App&) { return ui::div().size_full(); });
  }
  static ui::WindowOptions headless() {
    ui::WindowOptions o;
    o.headless = true;
    return o;
  }
};

// The desktop's close is asked the same way (see the real-window tests).
TEST_F(Closing, TheUsersCloseAsksFirstAndEveryCloseIsToldOnce) {
  const auto h = open(headless());
  auto* w = app.window(h);
  std::vector<std::string> log;
  bool allow = false;
  w->on_should_close([&](ui::Window&, ui::App&) {
    log.push_back("asked");
    return allow;
  });
  w->on_should_close([&](ui::Window&, ui::App&) { return true; });
  w->on_closed([&](ui::Window&, ui::App&) { log.push_back("closed"); });
  EXPECT_FALSE(w->request_close());
  dispatcher->run_until_parked();
  ASSERT_NE(app.window(h), nullptr);
  allow = true;
  EXPECT_TRUE(w->request_close());
  dispatcher->run_until_parked();
  EXPECT_EQ(app.window(h), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"asked", "asked", "closed"}));

  // The program's own close is not asked, but told.
  const auto other = open(headless());
  log.clear();
  app.window(other)->on_should_close([&](ui::Window&, ui::App&) {
    log.push_back("asked");
    return false;
  });
  app.window(other)->on_closed([&](ui::Window&, ui::App&) { log.push_back("closed"); });
  app.remove_window(other);
  app.remove_window(other);
  dispatcher->run_until_parked();
  EXPECT_EQ(app.window(other), nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"closed"});
}

// Windows still open when the app quits are told they closed, once each.
TEST_F(Closing, QuittingClosesTheOpenWindowsAndTellsThem) {
  std::vector<std::string> log;
  for (const char* name : {"first", "second"})
    app.window(open(headless()))->on_closed([&log, name](ui::Window&, ui::App&) { log.push_back(name); });
  app.quit();
  dispatcher->run_until_parked();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(app.windows().empty());
}

}  // namespace
