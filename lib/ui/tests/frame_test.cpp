#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <string>
#include <vector>

#include "lib/ui/detail/damage.h"
#include "lib/ui/detail/painter.h"
#include "lib/ui/element.h"
#include "lib/ui/tests/gui.h"

namespace {

struct Pixels : ::testing::Test {
  static void SetUpTestSuite() { ui_test::gui_app(); }
  std::shared_ptr<ui::ManualDispatcher> dispatcher = std::make_shared<ui::ManualDispatcher>();
  ui::App app{dispatcher};

  ui::Window& open(ui::RootBuilder root, float scale = 1) {
    ui::WindowOptions o;
    o.headless = true;
    o.size = {300, 200};
    o.scale_factor = scale;
    auto* w = app.window(ui::open_window(app, o, std::move(root)));
    w->draw(true);
    return *w;
  }
  static ui::Bounds total(const std::vector<ui::Bounds>& rects) {
    ui::Bounds u = rects.empty() ? ui::Bounds{} : rects[0];
    for (const auto& b : rects) {
      const float l = std::min(u.left(), b.left()), t = std::min(u.top(), b.top());
      u = {{l, t}, {std::max(u.right(), b.right()) - l, std::max(u.bottom(), b.bottom()) - t}};
    }
    return u;
  }
};

ui::AnyElement rows(int count) {
  auto list = ui::div().flex_col().size_full().bg(ui::white());
  for (int i = 0; i < count; ++i) {
    list.child(ui::div()
                   .id(ui::ElementId("row", i))
                   .h(20)
                   .flex_shrink_0()
                   .px(4)
                   .hover([](auto& s) { s.bg(ui::rgb(0xdddddd)); })
                   .when(i % 3 == 1, [](auto& row) { row.opacity(0.5f); })  // faded groups paint apart
                   .child(ui::text("row " + std::to_string(i))));
  }
  return list;
}

// A hover change damages the rows whose look changed, not the window.
TEST_F(Pixels, HoverDamagesOnlyTheRowsThatChanged) {
  auto& w = open([](ui::Window&, ui::App&) { return rows(10); });
  EXPECT_EQ(total(w.damage()), (ui::Bounds{{0, 0}, {300, 200}}));  // the first frame is whole
  w.draw(true);
  EXPECT_TRUE(w.damage().empty());                      // drawn again alike: nothing
  w.dispatch_mouse_move(ui::MouseMoveEvent{{50, 45}});  // onto row 2
  w.draw();
  const ui::Bounds d = total(w.damage());
  EXPECT_GE(d.top(), 38);
  EXPECT_LE(d.bottom(), 62);
  w.dispatch_mouse_move(ui::MouseMoveEvent{{50, 105}});  // row 2 to row 5
  w.draw();
  for (const auto& b : w.damage())
    EXPECT_TRUE(b.intersects({{0, 40}, {300, 20}}) || b.intersects({{0, 100}, {300, 20}}));
  EXPECT_LT(total(w.damage()).size.height, 100);
}

// A frame where only the hovered elements changed paints the last frame's
// elements again without building them, draws what a whole frame would, and
// keeps every listener, focus stop and the cursor of the frame before working.
TEST_F(Pixels, HoverOnlyFramesPaintAgainWithoutBuilding) {
  int builds = 0, clicks = 0, keys = 0, hovers = 0;
  ui::FocusHandle focus;
  auto& w = open([&](ui::Window&, ui::App&) {
    ++builds;
    return ui::div()
        .flex_col()
        .size_full()
        .child(ui::div().h(120).flex_shrink_0().child(rows(6)))
        .child(ui::div()
                   .id("button")
                   .h(20)
                   .track_focus(focus)
                   .hover([](auto& s) { s.bg(ui::rgb(0xff0000)).cursor_pointer(); })
                   .on_click([&](const auto&, ui::Window&, ui::App&) { ++clicks; })
                   .on_key_down([&](const auto&, ui::Window&, ui::App&) { ++keys; })
                   .on_hover([&](bool, ui::Window&, ui::App&) { ++hovers; }));
  });
  focus.focus(w);
  w.draw(true);
  ASSERT_EQ(builds, 2);
  const auto repainted = [&](float y) {
    w.dispatch_mouse_move(ui::MouseMoveEvent{{50, y}});
    EXPECT_FALSE(w.dirty());
    w.draw();
    const std::vector<ui::Bounds> damage = w.damage();
    const ui::CursorStyle cursor = w.cursor_style();
    w.draw(true);  // a whole frame of the same state draws the same: nothing damaged
    EXPECT_TRUE(w.damage().empty()) << y;
    EXPECT_EQ(w.cursor_style(), cursor) << y;
    return damage;
  };
  for (const float y : {45.f, 65.f, 300.f, 5.f}) {  // row to row, out of the window, back in
    const int before = builds;
    EXPECT_FALSE(repainted(y).empty()) << y;
    EXPECT_EQ(builds, before + 1) << y;  // only the whole frame built
  }
  // The button's hover listener runs and the frame after it is whole.
  w.dispatch_mouse_move(ui::MouseMoveEvent{{50, 125}});
  EXPECT_EQ(hovers, 1);
  w.draw();
  EXPECT_EQ(w.cursor_style(), ui::CursorStyle::PointingHand);
  // Leaving the button for a row: a repaint, after which its listeners still answer.
  const int before = builds;
  w.dispatch_mouse_move(ui::MouseMoveEvent{{50, 25}});
  w.draw();
  EXPECT_EQ(builds, before);
  EXPECT_EQ(w.cursor_style(), ui::CursorStyle::Arrow);
  w.dispatch_key_down(ui::KeyDownEvent{*ui::Keystroke::parse("a")});
  EXPECT_EQ(keys, 1);
  EXPECT_TRUE(focus.is_focused(w));
  w.dispatch_mouse_move(ui::MouseMoveEvent{{50, 125}});
  w.draw();
  w.dispatch_mouse_down(ui::MouseDownEvent{ui::MouseButton::Left, {50, 125}, {}, 1});
  w.dispatch_mouse_up(ui::MouseUpEvent{ui::MouseButton::Left, {50, 125}, {}, 1});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(hovers, 3);
}

// Boxes that trade places in the paint order damage where they overlap.
TEST_F(Pixels, ReorderedOverlappingBoxesAreDamaged) {
  bool swapped = false;
  auto& w = open([&](ui::Window&, ui::App&) {
    auto a = ui::div().absolute().left(10).top(10).size(50).bg(ui::rgb(0xff0000));
    auto b = ui::div().absolute().left(30).top(30).size(50).bg(ui::rgb(0x0000ff));
    auto root = ui::div().size_full();
    if (swapped)
      return root.child(std::move(b)).child(std::move(a));
    return root.child(std::move(a)).child(std::move(b));
  });
  swapped = true;
  w.draw(true);
  ASSERT_FALSE(w.damage().empty());
  EXPECT_TRUE(total(w.damage()).intersects({{30, 30}, {30, 30}}));
}

// Frames rastered where damaged, in bands on several threads, give the pixels
// of the whole frame painted at once.
TEST_F(Pixels, DamagedBandedRasterGivesTheWholeFramesPixels) {
  // An opaque background covering the window stands for clearing it; one that
  // covers less, or not to whole pixels, does not.
  const std::vector<ui::RootBuilder> roots = {
      [](ui::Window&, ui::App&) { return rows(10); },
      [](ui::Window&, ui::App&) { return ui::AnyElement(ui::div().size_full().p(10).child(rows(10))); },
      [](ui::Window&, ui::App&) { return ui::AnyElement(ui::div().size_full().p(0.25f).child(rows(10))); },
  };
  for (std::size_t k = 0; k < roots.size() * 2; ++k) {
    const float scale = k % 2 ? 2.f : 1.f;
    SCOPED_TRACE(testing::Message() << "root " << k / 2 << ", scale " << scale);
    int hovered_row = 0;
    auto& w = open(roots[k / 2], scale);
    QImage kept(static_cast<int>(300 * scale), static_cast<int>(200 * scale),
                QImage::Format_ARGB32_Premultiplied);
    kept.fill(Qt::black);
    ui::detail::raster(kept, w.display_list(), scale, w.damage(), 0xffffffffu);
    for (int step = 0; step < 6; ++step) {
      hovered_row = (hovered_row + 3) % 10;
      w.dispatch_mouse_move(ui::MouseMoveEvent{{50, hovered_row * 20.f + 5}});
      w.draw();
      ui::detail::raster(kept, w.display_list(), scale, w.damage(), 0xffffffffu);
      QImage whole(kept.size(), QImage::Format_ARGB32_Premultiplied);
      whole.fill(Qt::white);
      {
        QPainter p(&whole);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        ui::detail::paint_display_list(p, w.display_list());
      }
      ASSERT_EQ(kept, whole) << "step " << step;
    }
  }
}

}  // namespace
