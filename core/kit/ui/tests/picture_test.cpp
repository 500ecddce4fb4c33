#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/kit/ui/picture.h"

namespace {

using core_ui::picture::Drag;
using core_ui::picture::PictureView;
using core_ui::picture::PictureZoom;

PictureZoom fitted(float pw, float ph, float vw, float vh, float max_scale = 1) {
  PictureZoom z;
  z.picture_width = pw;
  z.picture_height = ph;
  z.view_width = vw;
  z.view_height = vh;
  z.max_scale = max_scale;
  z.reset_to_fit();
  return z;
}

TEST(PictureZoom, FitsWholeCentredAndNeverEnlarged) {
  struct Case {
    const char* name;
    float pw, ph, vw, vh, max_scale;
    float scale, pan_x, pan_y;
  };
  const Case cases[] = {
      {"small picture: one pixel per pixel, centred", 100, 50, 400, 300, 1, 1, 150, 125},
      {"wide picture: fitted to the width", 800, 200, 400, 300, 1, 0.5f, 0, 100},
      {"tall picture: fitted to the height", 300, 600, 400, 300, 1, 0.5f, 125, 0},
      {"high density display", 100, 100, 400, 300, 0.5f, 0.5f, 175, 125},
      {"no area: shown at the device pixel", 0, 100, 400, 300, 1, 1, 200, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto z = fitted(c.pw, c.ph, c.vw, c.vh, c.max_scale);
    EXPECT_FLOAT_EQ(z.scale, c.scale);
    EXPECT_FLOAT_EQ(z.pan_x, c.pan_x);
    EXPECT_FLOAT_EQ(z.pan_y, c.pan_y);
    EXPECT_FALSE(z.zoomed_in());
  }
}

TEST(PictureZoom, ZoomKeepsThePointUnderThePointerWithinItsLimits) {
  auto z = fitted(2000, 1000, 400, 200);  // fit 0.2
  z.zoom_at({100, 100}, 1);
  EXPECT_FLOAT_EQ(z.scale, 1);
  // The picture point under (100, 100) was (500, 500); it is still there.
  EXPECT_FLOAT_EQ((100 - z.pan_x) / z.scale, 500);
  EXPECT_FLOAT_EQ((100 - z.pan_y) / z.scale, 500);
  EXPECT_TRUE(z.zoomed_in());
  z.zoom_at({100, 100}, 50);
  EXPECT_FLOAT_EQ(z.scale, 8);
  z.zoom_at({100, 100}, 0.001f);
  EXPECT_FLOAT_EQ(z.scale, 0.2f);
  EXPECT_FALSE(z.zoomed_in());
}

TEST(PictureZoom, PanningNeverShowsAnEmptyBand) {
  auto z = fitted(2000, 1000, 400, 200);
  z.zoom_at({0, 0}, 1);
  for (const auto& [dx, dy] : {std::pair{500.f, 500.f}, {-5000.f, -5000.f}, {30.f, -10.f}}) {
    z.pan_x += dx;
    z.pan_y += dy;
    z.clamp();
    EXPECT_LE(z.pan_x, 0);
    EXPECT_LE(z.pan_y, 0);
    EXPECT_GE(z.pan_x + 2000, 400);
    EXPECT_GE(z.pan_y + 1000, 200);
  }
}

TEST(PictureZoom, ClicksToggleBetweenFitAndDevicePixels) {
  auto large = fitted(2000, 1000, 400, 200);
  large.toggle_zoom({200, 100});
  EXPECT_FLOAT_EQ(large.scale, 1);
  large.toggle_zoom({200, 100});
  EXPECT_FLOAT_EQ(large.scale, 0.2f);
  auto small = fitted(100, 50, 400, 200);
  small.toggle_zoom({200, 100});
  EXPECT_FLOAT_EQ(small.scale, 1);  // already at one pixel per device pixel: stays fitted
  EXPECT_FALSE(small.zoomed_in());
}

TEST(PictureZoom, ResizingKeepsAZoomedCentreAndRefitsAFittedPicture) {
  auto z = fitted(2000, 1000, 400, 200);
  z.zoom_at({200, 100}, 1);
  const float centre_x = (200 - z.pan_x) / z.scale, centre_y = (100 - z.pan_y) / z.scale;
  z.refit(600, 400, 1);
  EXPECT_FLOAT_EQ(z.scale, 1);
  EXPECT_FLOAT_EQ((300 - z.pan_x) / z.scale, centre_x);
  EXPECT_FLOAT_EQ((200 - z.pan_y) / z.scale, centre_y);
  auto f = fitted(2000, 1000, 400, 200);
  f.refit(1000, 1000, 1);
  EXPECT_FLOAT_EQ(f.scale, 0.5f);
  EXPECT_FLOAT_EQ(f.pan_y, 250);
}

PictureView view_of(float pw, float ph) {
  PictureView v;
  v.bounds = ui::Bounds{{10, 20}, {400, 200}};
  v.zoom = fitted(pw, ph, 400, 200);
  return v;
}

TEST(PictureView, ShortDragsAreClicksAndLongOnesPan) {
  auto v = view_of(2000, 1000);
  // A move of 3 units and a release: a click on the picture zooms in about it.
  v.mouse_down({210, 120});
  v.mouse_move({213, 120}, true);
  EXPECT_EQ(v.drag, Drag::Pressed);
  EXPECT_FALSE(v.mouse_up({213, 120}));
  EXPECT_FLOAT_EQ(v.zoom->scale, 1);
  const float pan_x = v.zoom->pan_x;
  v.mouse_down({210, 120});
  v.mouse_move({214, 120}, true);
  EXPECT_EQ(v.drag, Drag::Dragging);
  EXPECT_FLOAT_EQ(v.zoom->pan_x, pan_x + 4);
  EXPECT_FALSE(v.mouse_up({214, 120}));
  EXPECT_FLOAT_EQ(v.zoom->scale, 1);  // a drag never toggles
  // The button let go outside: the next move ends the drag.
  v.mouse_down({210, 120});
  v.mouse_move({230, 120}, false);
  EXPECT_EQ(v.drag, Drag::Idle);
}

TEST(PictureView, ClicksBesideThePictureOrBeforeTheFitGoToTheOwner) {
  auto v = view_of(100, 100);  // drawn at (150..250, 50..150) of the view
  v.mouse_down({20, 30});
  EXPECT_TRUE(v.mouse_up({20, 30}));
  v.mouse_down({210, 120});
  EXPECT_FALSE(v.mouse_up({210, 120}));
  PictureView early;
  early.mouse_down({5, 5});
  EXPECT_TRUE(early.mouse_up({5, 5}));
}

TEST(PictureView, WheelZoomsWithCtrlAndPansOnlyWhenZoomedIn) {
  auto v = view_of(2000, 1000);
  ui::ScrollWheelEvent plain{{210, 120}, {0, -40}, true, {}};
  EXPECT_FALSE(v.wheel(plain));  // fitted: the list behind scrolls
  ui::ScrollWheelEvent ctrl{{210, 120}, {0, 400}, true, {}};
  ctrl.modifiers.control = true;
  EXPECT_TRUE(v.wheel(ctrl));
  EXPECT_NEAR(v.zoom->scale, 0.2f * std::numbers::e_v<float>, 1e-5);
  const float pan_x = v.zoom->pan_x, pan_y = v.zoom->pan_y;
  ui::ScrollWheelEvent lines{{210, 120}, {0, -1}, false, {}};
  lines.modifiers.shift = true;
  EXPECT_TRUE(v.wheel(lines));  // one line, 40 units, sideways with Shift
  EXPECT_FLOAT_EQ(v.zoom->pan_x, pan_x - 40);
  EXPECT_FLOAT_EQ(v.zoom->pan_y, pan_y);
  EXPECT_TRUE(v.pinch({210, 120}, 1));
  EXPECT_FALSE(v.pinch({210, 120}, -1));  // a factor of 0
}

}  // namespace
