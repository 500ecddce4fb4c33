#include <gtest/gtest.h>

#include <chrono>

#include "core/kit/ui/motion.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"

namespace {

using namespace core_ui::motion;
using namespace std::chrono_literals;

// Sets the motion switches for one test and puts the defaults back after it.
struct MotionScope {
  MotionScope(bool system_on, bool reduced, std::uint32_t speed = 100) {
    motion_state().system = system_on ? 1 : 0;
    motion_state().reduced = reduced;
    motion_state().speed_percent = speed;
  }
  ~MotionScope() {
    motion_state().system = -1;
    motion_state().reduced = false;
    motion_state().speed_percent = 100;
  }
};

TEST(Motion, PresetDurations) {
  struct Case {
    const char* name;
    bool system_on, reduced;
    std::uint32_t speed;
    const MotionPreset& preset;
    ui::Duration duration;
  };
  const Case cases[] = {
      {"touch", true, false, 100, kTouch, 83ms},
      {"half speed, whole ms", true, false, 50, kTouch, 41ms},
      {"speed 0 ends at once", true, false, 0, kFold, 1ns},
      {"desktop says off", false, false, 100, kRise, 1ns},
      {"reduced motion", true, true, 100, kSlide, 1ns},
      {"double speed", true, false, 200, kPop, 240ms},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MotionScope scope(c.system_on, c.reduced, c.speed);
    EXPECT_EQ(motion_animation(c.preset).duration, c.duration);
    EXPECT_EQ(motion_transition(c.preset).duration, c.duration);
  }
  MotionScope scope(true, false);
  EXPECT_TRUE(motion_animation(kSweep).repeat);
  EXPECT_FALSE(motion_transition(kSweep).repeat);
  EXPECT_FALSE(motion_animation(kLeave).repeat);
}

TEST(Motion, CometSwingsAlongTheTrack) {
  EXPECT_NEAR(comet_span(98, 0).from, 0, 1e-4);
  EXPECT_NEAR(comet_span(98, 0).to, 29.4f, 1e-4);
  EXPECT_NEAR(comet_span(98, 0.5f).from, 68.6f, 1e-4);
  EXPECT_NEAR(comet_span(98, 0.5f).to, 98, 1e-4);
}

struct MotionWindow : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::Window* window = nullptr;
  void open(ui::RootBuilder root) {
    ui_test::gui_app();
    ui::WindowOptions o;
    o.headless = true;
    o.size = {200, 100};
    window = app.window(ui::open_window(app, o, std::move(root)));
    window->draw(true);
  }
  std::vector<ui::PathCmd> paths() const {
    std::vector<ui::PathCmd> out;
    for (const auto& c : window->display_list().cmds)
      if (auto* p = std::get_if<ui::PathCmd>(&c))
        out.push_back(*p);
    return out;
  }
};

TEST_F(MotionWindow, StillLoadingBarRestsAtTheRightEnd) {
  MotionScope scope(false, false);
  open([](ui::Window&, ui::App&) { return ui::div().child(loading_bar("bar", 100, {0, 0, 0, 1})); });
  const auto p = paths();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_FLOAT_EQ(p[0].points[0].x, 1);
  EXPECT_FLOAT_EQ(p[0].points[1].x, 99);
  EXPECT_FLOAT_EQ(p[0].points[0].y, 4);
  EXPECT_NEAR(p[0].color.a, 0.18f, 1e-6);
  EXPECT_NEAR(p[1].points[0].x, 1 + 68.6f, 1e-3);
  EXPECT_NEAR(p[1].points[1].x, 99, 1e-3);
  EXPECT_FLOAT_EQ(p[1].stroke_width, 2);
}

TEST_F(MotionWindow, LoadingBarSweepsFromTheLeftWhenMoving) {
  MotionScope scope(true, false);
  open([](ui::Window&, ui::App&) { return ui::div().child(loading_bar("bar", 100, {0, 0, 0, 1})); });
  const auto p = paths();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[1].points[0].x, 1, 1e-3);
  EXPECT_NEAR(p[1].points[1].x, 1 + 29.4f, 1e-3);
  EXPECT_TRUE(window->animation_requested());
}

TEST_F(MotionWindow, RiseFadesInAndIsPlainWithMotionOff) {
  {
    MotionScope scope(false, false);
    auto e = with_animation(ui::div().w(10).h(10), "rise", kRise, 12);
    EXPECT_NE(dynamic_cast<ui::Div*>(e.get()), nullptr);
  }
  MotionScope scope(true, false);
  auto e = with_animation(ui::div().w(10).h(10), "rise", kRise, 12);
  EXPECT_EQ(dynamic_cast<ui::Div*>(e.get()), nullptr);
}

TEST_F(MotionWindow, AnimatedValueMovesTowardANewTarget) {
  MotionScope scope(true, false);
  float target = 0;
  float seen = -1;
  open([&](ui::Window& w, ui::App&) {
    seen = animated_value(w, "picked", target, kSlide);
    return ui::div();
  });
  EXPECT_FLOAT_EQ(seen, 0);
  target = 1;
  window->draw(true);
  EXPECT_FLOAT_EQ(seen, 0);
  dispatcher->advance_clock(90ms);
  window->draw(true);
  EXPECT_NEAR(seen, 0.5f, 1e-3);  // ease-in-out at half time
  dispatcher->advance_clock(100ms);
  window->draw(true);
  EXPECT_FLOAT_EQ(seen, 1);
  {
    MotionScope off(true, true);
    target = 0;
    window->draw(true);
    EXPECT_FLOAT_EQ(seen, 0);
  }
}

}  // namespace
