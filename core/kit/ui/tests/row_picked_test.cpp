#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "core/kit/ui/motion.h"
#include "core/kit/ui/row.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"
#include "lib/widgets/theme.h"

namespace {

using namespace core_ui;
using namespace std::chrono_literals;

constexpr float kPickedWash = 0.09f;  // the light look's selected wash

// Rows whose picked state the test switches between frames; no pointer ever moves, so every
// translucent fill is the picked background.
struct Picked : ::testing::Test {
  core_ui_test::LookScope look{false, false};
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};
  ui::Window* window = nullptr;
  std::function<ui::AnyElement(ui::Window&, ui::App&)> build;
  Picked() { motion::motion_state().system = 1; }
  ~Picked() override {
    motion::motion_state().system = -1;
    motion::motion_state().reduced = false;
  }
  void open() {
    ui_test::gui_app();
    widgets::init(app);
    ui::WindowOptions o;
    o.headless = true;
    o.size = {300, 200};
    window = app.window(ui::open_window(app, o, [this](ui::Window& w, ui::App& a) { return build(w, a); }));
    window->draw(true);
  }
  void after(std::chrono::milliseconds time) {
    dispatcher->advance_clock(time);
    window->draw(true);
  }
  // The strongest translucent fill inside the band of rows [top, top + 20).
  float wash_at(float top) const {
    float best = 0;
    const ui::Bounds area{{0, top}, {200, 20}};
    for (const auto& c : window->display_list().cmds)
      if (auto* q = std::get_if<ui::QuadCmd>(&c);
          q && q->background.a < 0.5f && area.contains(q->bounds.center()))
        best = std::max(best, q->background.a);
    return best;
  }
  static ui::AnyElement row(const char* id, std::optional<bool> picked, ui::Window& w, ui::App& a) {
    auto r = row::Row::make(id).child(ui::text("Obecné"));
    if (picked)
      r = std::move(r).with_main_text_mode(*picked);
    r.hover.reset();  // no pointer washes: only the picked background is painted
    r.press.reset();
    r.style.h(ui::px(20));
    return std::move(r).render(w, a);
  }
};

TEST_F(Picked, APickedRowFadesItsBackgroundInAndOut) {
  bool picked = true;
  build = [&](ui::Window& w, ui::App& a) { return ui::div().w(200).child(row("row", picked, w, a)); };
  open();
  const float start = wash_at(0);
  EXPECT_LT(start, kPickedWash);  // fades in even on its first frame
  after(40ms);
  EXPECT_GT(wash_at(0), start);
  EXPECT_LT(wash_at(0), kPickedWash);
  after(60ms);
  EXPECT_NEAR(wash_at(0), kPickedWash, 1e-3);

  picked = false;
  window->draw(true);
  after(40ms);
  EXPECT_GT(wash_at(0), 0);  // still fading out
  EXPECT_LT(wash_at(0), kPickedWash);
  after(60ms);
  EXPECT_EQ(wash_at(0), 0);
}

TEST_F(Picked, WithoutMotionThePickedBackgroundShowsAtOnce) {
  motion::motion_state().reduced = true;
  build = [&](ui::Window& w, ui::App& a) { return ui::div().w(200).child(row("row", true, w, a)); };
  open();
  EXPECT_NEAR(wash_at(0), kPickedWash, 1e-3);
}

TEST_F(Picked, ARowWithoutAPickedStateNeverPaintsOne) {
  std::optional<bool> picked = true;
  build = [&](ui::Window& w, ui::App& a) { return ui::div().w(200).child(row("row", picked, w, a)); };
  open();
  after(200ms);
  ASSERT_NEAR(wash_at(0), kPickedWash, 1e-3);
  picked.reset();  // the stored value is still 1
  window->draw(true);
  EXPECT_EQ(wash_at(0), 0);
  after(200ms);
  EXPECT_EQ(wash_at(0), 0);
}

TEST_F(Picked, RowsOfOneIdShareThePickedValue) {
  bool twin = false;
  build = [&](ui::Window& w, ui::App& a) {
    auto list = ui::div().w(200).flex_col().child(row("same", true, w, a));
    if (twin)
      list.child(row("same", true, w, a));
    return list;
  };
  open();
  after(200ms);
  ASSERT_NEAR(wash_at(0), kPickedWash, 1e-3);
  // A second row under the same id finds the value already there: no fade of its own.
  twin = true;
  window->draw(true);
  EXPECT_NEAR(wash_at(20), kPickedWash, 1e-3);
}

}  // namespace
