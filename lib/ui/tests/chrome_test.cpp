#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "lib/ui/chrome.h"
#include "lib/ui/element.h"
#include "lib/ui/tests/gui.h"

namespace {

using ui::DesktopChromeSupport;
using ui::RecordingDesktopChrome;
using ui::TaskbarBadge;
using ui::WindowBackground;
using Call = RecordingDesktopChrome::Call;

constexpr DesktopChromeSupport kNoCompositor{};
constexpr DesktopChromeSupport kCompositor{true, false, true};
constexpr DesktopChromeSupport kBlurringCompositor{true, true, true};

TEST(Chrome, BackgroundResolvesAgainstWhatTheDesktopShows) {
  const std::tuple<WindowBackground, DesktopChromeSupport, WindowBackground> cases[] = {
      {WindowBackground::Opaque, kBlurringCompositor, WindowBackground::Opaque},
      {WindowBackground::Transparent, kNoCompositor, WindowBackground::Opaque},
      {WindowBackground::Blurred, kNoCompositor, WindowBackground::Opaque},
      {WindowBackground::Transparent, kCompositor, WindowBackground::Transparent},
      {WindowBackground::Blurred, kCompositor, WindowBackground::Transparent},
      {WindowBackground::Transparent, kBlurringCompositor, WindowBackground::Transparent},
      {WindowBackground::Blurred, kBlurringCompositor, WindowBackground::Blurred},
      // Blur offered without a compositor cannot show.
      {WindowBackground::Blurred, DesktopChromeSupport{false, true, false}, WindowBackground::Opaque},
  };
  for (const auto& [asked, support, got] : cases) {
    EXPECT_EQ(ui::resolve_background(asked, support), got)
        << static_cast<int>(asked) << " compositing " << support.compositing << " blur " << support.blur;
  }
}

TEST(Chrome, BadgeText) {
  const std::pair<TaskbarBadge, const char*> cases[] = {
      {TaskbarBadge::none(), ""},
      {TaskbarBadge::of_count(0), ""},
      {TaskbarBadge::of_count(7), "7"},
      {TaskbarBadge::of_count(1234), "1234"},
      {TaskbarBadge::of_count(18446744073709551615ull), "18446744073709551615"},
      {TaskbarBadge::dot(), "\u2022"},
  };
  for (const auto& [badge, text] : cases)
    EXPECT_EQ(badge.text(), text);
  EXPECT_FALSE(TaskbarBadge::of_count(0).visible());
  EXPECT_TRUE(TaskbarBadge::dot().visible());
}

struct ChromeWindow : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  std::shared_ptr<RecordingDesktopChrome> chrome = std::make_shared<RecordingDesktopChrome>(kCompositor);

  ChromeWindow() { ui::set_desktop_chrome(app, chrome); }
  ui::Window& open(WindowBackground background = WindowBackground::Opaque) {
    ui::WindowOptions o;
    o.headless = true;
    o.background = background;
    auto* w =
        app.window(ui::open_window(app, o, [](ui::Window&, ui::App&) { return ui::div().size_full(); }));
    w->draw(true);
    return *w;
  }
};

TEST_F(ChromeWindow, SwitchesTheBackgroundOfAnOpenWindow) {
  ui::Window& w = open();
  EXPECT_TRUE(chrome->records().empty());  // an opaque window needs nothing of the desktop
  EXPECT_FALSE(w.is_see_through());

  chrome->set_support(kBlurringCompositor);
  for (auto bg : {WindowBackground::Transparent, WindowBackground::Blurred, WindowBackground::Opaque}) {
    w.set_background(bg);
    EXPECT_EQ(w.background(), bg);
    EXPECT_EQ(w.applied_background(), bg);
    EXPECT_EQ(w.is_see_through(), bg != WindowBackground::Opaque);
    EXPECT_TRUE(w.dirty());  // the root redraws with or without its own background
    w.draw();
  }
  ASSERT_EQ(chrome->records().size(), 3u);
  EXPECT_EQ(chrome->records()[1].call, Call::Background);
  EXPECT_EQ(chrome->records()[1].window, &w);
  EXPECT_EQ(chrome->records()[1].background, WindowBackground::Blurred);
}

TEST_F(ChromeWindow, FallsBackWhenTheDesktopCannotShowIt) {
  chrome->set_support(kNoCompositor);
  ui::Window& w = open(WindowBackground::Blurred);
  // Asked and got are kept apart, so the app can read back what it got.
  EXPECT_EQ(w.background(), WindowBackground::Blurred);
  EXPECT_EQ(w.applied_background(), WindowBackground::Opaque);
  EXPECT_FALSE(w.is_see_through());
  ASSERT_EQ(chrome->records().size(), 1u);
  EXPECT_EQ(chrome->records()[0].background, WindowBackground::Opaque);

  chrome->set_support(kCompositor);  // a compositor that does not blur
  w.set_background(WindowBackground::Blurred);
  EXPECT_EQ(w.applied_background(), WindowBackground::Transparent);
  EXPECT_TRUE(w.is_see_through());
}

TEST_F(ChromeWindow, FlashesOnlyAWindowThatIsNotActive) {
  ui::Window& w = open();
  w.set_active(true);
  w.flash();
  EXPECT_TRUE(chrome->records().empty());
  w.set_active(false);
  w.flash();
  ASSERT_EQ(chrome->records().size(), 1u);
  EXPECT_EQ(chrome->records()[0].call, Call::Flash);
  EXPECT_EQ(chrome->records()[0].window, &w);
}

TEST_F(ChromeWindow, SetsAndClearsTheBadge) {
  ui::Window& w = open();
  w.set_badge(TaskbarBadge::of_count(3));
  EXPECT_EQ(w.badge().text(), "3");
  w.set_badge(TaskbarBadge::dot());
  EXPECT_EQ(w.badge(), TaskbarBadge::dot());
  // A count of 0 written by hand clears it like of_count(0).
  w.set_badge(TaskbarBadge{TaskbarBadge::Kind::Count, 0});
  EXPECT_FALSE(w.badge().visible());
  const auto& r = chrome->records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].call, Call::Badge);
  EXPECT_EQ(r[0].badge, TaskbarBadge::of_count(3));
  EXPECT_EQ(r[1].badge, TaskbarBadge::dot());
  EXPECT_EQ(r[2].badge, TaskbarBadge::none());
}

TEST(Chrome, PlatformChromeOffscreenShowsNothingSeeThrough) {
  ui_test::gui_app();  // the offscreen platform: no compositor, no blur
  auto chrome = ui::make_platform_desktop_chrome();
  const auto support = chrome->support();
  EXPECT_FALSE(support.compositing);
  EXPECT_FALSE(support.blur);
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::WindowOptions o;
  o.headless = true;
  o.background = WindowBackground::Transparent;
  auto* w = app.window(ui::open_window(app, o, [](ui::Window&, ui::App&) { return ui::div(); }));
  EXPECT_EQ(w->applied_background(), WindowBackground::Opaque);
  w->set_badge(TaskbarBadge::of_count(2));  // with or without a session bus: no failure
  EXPECT_EQ(w->badge().text(), "2");
}

}  // namespace
