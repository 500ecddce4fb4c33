#include <gtest/gtest.h>

#include <limits>

#include "zel/app/ui/probes.h"

namespace zel_app_test {
namespace {

TEST(HeightProbe, RedrawsOncePerChangeOfHeight) {
  auto height = std::make_shared<float>(std::numeric_limits<float>::quiet_NaN());
  int redraws = 0;
  const auto redraw = [&] { ++redraws; };
  const float frames[] = {120, 120, 120, 96, 96};
  for (float measured : frames)
    zel_app::ui::height_probe_step(height, measured, redraw);
  EXPECT_EQ(*height, 96);
  EXPECT_EQ(redraws, 2);
}

TEST(CalendarProbe, FollowsTheTopAlwaysAndTheWidthOnlyPastHalfAPixel) {
  struct Case {
    float top, width;
    int zoom;
    float top_after, width_after;
    bool notified;
  };
  // The width starts at 800 (zoom 100).
  const Case cases[] = {
      {30, 800.4f, 100, 30, 800, false},
      {45, 1200, 150, 30, 800, false},
      {45, 1201, 150, 30, 800.666f, true},
      {10, 700, 100, 10, 700, true},
  };
  auto top = std::make_shared<float>(0);
  auto width = std::make_shared<float>(800);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    bool notified = false;
    zel_app::ui::calendar_probe_step(top, width, c.top, c.width, c.zoom, [&] { notified = true; });
    EXPECT_FLOAT_EQ(*top, c.top_after);
    EXPECT_NEAR(*width, c.width_after, 0.001);
    EXPECT_EQ(notified, c.notified);
  }
}

}  // namespace
}  // namespace zel_app_test
