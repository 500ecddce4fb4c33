#include "core/kit/shell/notifications.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "core/i18n/i18n.h"
#include "lib/widgets/theme.h"
#include "lib/widgets/window_root.h"

namespace {

TEST(NotificationWidth, FitsTheWindowUpTo382) {
  struct Case {
    float window, margin, width;
  };
  for (const Case& c :
       {Case{300, 16, 268}, Case{1000, 16, 382}, Case{414, 16, 382}, Case{20, 16, 1}, Case{0, 0, 1}}) {
    SCOPED_TRACE(c.window);
    EXPECT_EQ(core_shell::notification_width(c.window, c.margin), c.width);
  }
}

struct Notifications : ::testing::Test {
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "core_shell_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QGuiApplication(argc, argv);
    (void)app;
  }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  Notifications() { widgets::init(app); }

  ui::Window& open(ui::Size size) {
    ui::WindowOptions options;
    options.headless = true;
    options.size = size;
    auto* w = app.window(ui::open_window(app, options, [](ui::Window&, ui::App&) {
      return ui::AnyElement(widgets::window_root(ui::AnyElement(ui::div().size_full())));
    }));
    w->draw(true);
    return *w;
  }
  std::string shown(ui::Window& w) {
    w.draw(true);
    std::string all;
    for (const auto& c : w.display_list().cmds)
      if (auto* run = std::get_if<ui::TextCmd>(&c))
        all += run->text->text() + "|";
    return all;
  }
};

TEST_F(Notifications, EachTakesTheWidthOfItsWindowAndShowsItsText) {
  auto& narrow = open({300, 200});
  core_shell::show_notification(narrow, app, "You're up to date");
  EXPECT_EQ(widgets::theme(app).notification_width, 268);
  EXPECT_NE(shown(narrow).find("You're up to date|"), std::string::npos) << shown(narrow);

  auto& wide = open({1000, 600});
  // No catalogue has this id: it is shown as it is, as an error.
  core_shell::show_error_notification_tr(wide, app, "Couldn't check for updates");
  EXPECT_EQ(widgets::theme(app).notification_width, 382);
  const auto listed = widgets::notifications(wide, app);
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].text, "Couldn't check for updates");
  EXPECT_TRUE(listed[0].error);

  core_shell::show_notification_tr(wide, app, "This build can't update itself");
  EXPECT_FALSE(widgets::notifications(wide, app).back().error);
  EXPECT_NE(shown(wide).find("This build can't update itself|"), std::string::npos) << shown(wide);
}

}  // namespace
