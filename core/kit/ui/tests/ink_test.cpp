#include "core/kit/ui/ink.h"

#include <gtest/gtest.h>

#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/element.h"
#include "lib/ui/executor.h"
#include "lib/ui/tests/gui.h"

namespace {

TEST(InkPainting, KeepsTheInsideOfEachTriangle) {
  struct Case {
    float d0, d1, d2;
    std::size_t corners;
  };
  const Case cases[] = {{1, 1, 1, 3}, {1, 1, -1, 4}, {1, -1, -1, 3}, {-1, -1, -1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.d0 << " " << c.d1 << " " << c.d2);
    core_pen::InkTriangle t{0, 0, 10, 0, 0, 10, c.d0, c.d1, c.d2};
    EXPECT_EQ(core_ui::looks::inside_part(t).size(), c.corners);
  }
  // The edge lies where the distance is 0: halfway between 1 and -1.
  const auto part = core_ui::looks::inside_part({0, 0, 10, 0, 0, 10, 1, -1, -1});
  EXPECT_FLOAT_EQ(part[1].x, 5);
  EXPECT_FLOAT_EQ(part[2].y, 5);
}

TEST(InkPainting, ScaledByTheZoomAtTheOriginAndSkippedWhenInvisible) {
  core_ui_test::LookScope look{false, false};
  core_ui::looks::look_state().zoom = 150;
  ui_test::gui_app();
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  std::vector<core_pen::InkTriangle> ink;
  core_pen::stroke({{0, 0, 1}, {20, 0, 1}}, {2, 2, 0}, 0.5f, ink);
  float alpha = 1;
  ui::WindowOptions o;
  o.headless = true;
  auto* window = app.window(ui::open_window(app, o, [&](ui::Window&, ui::App&) {
    return ui::canvas(nullptr,
                      [&](const ui::Bounds&, ui::Window& w, ui::App&) {
                        core_ui::looks::paint_triangles(w, {100, 50}, ui::hsla(0.5f, 0.5f, 0.5f, alpha), ink);
                      })
        .size_full();
  }));
  window->draw(true);
  float right = 0;
  std::size_t paths = 0;
  for (const auto& cmd : window->display_list().cmds) {
    if (const auto* p = std::get_if<ui::PathCmd>(&cmd)) {
      ++paths;
      for (const auto& pt : p->points)
        right = std::max(right, pt.x);
    }
  }
  EXPECT_GT(paths, 0u);
  EXPECT_NEAR(right, 100 + (20 + 1) * 1.5f, 0.1f);  // the cap reaches the half-width past the end
  alpha = 0;
  window->draw(true);
  EXPECT_EQ(window->display_list().template count<ui::PathCmd>(), 0u);
}

TEST(InkPainting, ASpanPaintsOnlyItsPartOfThePolyline) {
  core_ui_test::LookScope look{false, false};
  ui_test::gui_app();
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  // An L: 10 px right, then 10 px down; 20 px long.
  const std::vector<ui::Point> line = {{0, 0}, {10, 0}, {10, 0}, {10, 10}};
  float from = 0, to = 0, opacity = 1;
  ui::WindowOptions o;
  o.headless = true;
  auto* window = app.window(ui::open_window(app, o, [&](ui::Window&, ui::App&) {
    return ui::canvas(nullptr,
                      [&](const ui::Bounds&, ui::Window& w, ui::App&) {
                        core_ui::looks::paint_ink_span(w, {100, 50}, line, from, to,
                                                       {2, ui::hsla(0, 0, 0, 1), opacity});
                      })
        .size_full();
  }));
  struct Reach {
    std::size_t paths = 0;
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  };
  const auto painted = [&](float f, float t, float op = 1) {
    from = f, to = t, opacity = op;
    window->draw(true);
    Reach r;
    for (const auto& cmd : window->display_list().cmds)
      if (const auto* p = std::get_if<ui::PathCmd>(&cmd)) {
        ++r.paths;
        for (const auto& pt : p->points) {
          r.left = std::min(r.left, pt.x), r.right = std::max(r.right, pt.x);
          r.top = std::min(r.top, pt.y), r.bottom = std::max(r.bottom, pt.y);
        }
      }
    return r;
  };
  EXPECT_EQ(painted(5, 5).paths, 0u);
  EXPECT_EQ(painted(25, 30).paths, 0u);  // past the end of the line
  EXPECT_EQ(painted(0, 20, 0).paths, 0u);
  // From halfway along the first leg to halfway down the second, round ends 1 px past.
  const Reach middle = painted(5, 15);
  EXPECT_GT(middle.paths, 0u);
  EXPECT_NEAR(middle.left, 100 + 5 - 1, 0.6f);
  EXPECT_NEAR(middle.bottom, 50 + 5 + 1, 0.6f);
  EXPECT_NEAR(middle.right, 100 + 10 + 1, 0.6f);
  // The first leg alone never reaches down the second.
  EXPECT_LT(painted(0, 8).bottom, 50 + 1.6f);
}

}  // namespace
