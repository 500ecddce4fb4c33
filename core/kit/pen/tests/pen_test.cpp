#include "core/kit/pen/pen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace core_pen;
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kFringe = 0.5f;

// Triangles of one fan: ceil((r + f) |sweep| 1.5) held to 3..32.
std::size_t fan_size(float r, float sweep) {
  return std::clamp<std::size_t>(static_cast<std::size_t>(std::ceil((r + kFringe) * std::abs(sweep) * 1.5f)),
                                 3, 32);
}

TEST(InkWidth, FollowsTheNibAngleAndThePressure) {
  const Nib app{0.8f, 2.3f, 28};
  const float s = std::sin(28 * kPi / 180), c = std::cos(28 * kPi / 180);
  EXPECT_NEAR(half_width(app, 1, {s, c}) * 2, 2.3f, 1e-5);
  EXPECT_NEAR(half_width(app, 1, {c, -s}) * 2, 0.8f, 1e-5);
  EXPECT_NEAR(half_width(app, 0.5f, {s, c}) * 2, 1.15f, 1e-5);
  const Nib even{3, 3, 63};
  for (Vec d : {Vec{1, 0}, Vec{0, 1}, Vec{0.6f, 0.8f}, Vec{0, 0}})
    EXPECT_FLOAT_EQ(half_width(even, 0.5f, d), 0.75f);
  EXPECT_FLOAT_EQ(half_width(app, 1, {0, 0}), 0.4f);  // no direction: the narrowest width
}

TEST(InkStroke, TrianglesPerSegmentJoinsAndCaps) {
  const Nib even{2, 2, 0};
  struct Case {
    std::string_view name;
    std::vector<InkPoint> points;
    std::size_t triangles;
  };
  const float r = 1;  // half-width of the even nib at full pressure
  const Case cases[] = {
      {"none", {}, 0},
      {"dot", {{5, 5, 1}}, fan_size(r, 2 * kPi)},
      {"coincident", {{5, 5, 1}, {5, 5, 1}}, 4 + 2 * fan_size(r, kPi)},
      {"straight", {{0, 0, 1}, {10, 0, 1}, {20, 0, 1}}, 8 + 2 * fan_size(r, kPi)},
      {"30 degrees",
       {{0, 0, 1}, {10, 0, 1}, {10 + 10 * std::cos(kPi / 6), 10 * std::sin(kPi / 6), 1}},
       8 + 2 * fan_size(r, kPi)},
      {"right angle", {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}}, 8 + fan_size(r, kPi / 2) + 2 * fan_size(r, kPi)},
      {"doubling back", {{0, 0, 1}, {10, 0, 1}, {0, 0, 1}}, 8 + 3 * fan_size(r, kPi)},
      {"no pressure at the end", {{0, 0, 1}, {10, 0, 0}}, 4 + fan_size(r, kPi)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<InkTriangle> out;
    stroke(c.points, even, kFringe, out);
    EXPECT_EQ(out.size(), c.triangles);
  }
}

TEST(InkStroke, BandEdgesCarryTheHalfWidthAndTheFringe) {
  const Nib even{4, 4, 0};
  std::vector<InkTriangle> out;
  stroke({{0, 0, 1}, {10, 0, 1}, {20, 0, 0.5f}}, even, kFringe, out);
  // The first segment's first triangle: left corner, centre, next left corner.
  const InkTriangle& t = out[0];
  EXPECT_FLOAT_EQ(t.x0, 0);
  EXPECT_FLOAT_EQ(std::abs(t.y0), 2 + kFringe);
  EXPECT_FLOAT_EQ(t.d0, -kFringe);
  EXPECT_FLOAT_EQ(t.d1, 2);
  // The last point at half pressure: half-width 1, its cross-section at the end.
  const InkTriangle& last = out[5];  // second segment: (C0, C1, L1)
  EXPECT_FLOAT_EQ(last.x1, 20);
  EXPECT_FLOAT_EQ(last.d1, 1);
  EXPECT_FLOAT_EQ(std::abs(last.y2), 1 + kFringe);
}

TEST(InkStroke, AReversalSweepsAHalfTurnOnTheOuterSide) {
  const Nib even{2, 2, 0};
  std::vector<InkTriangle> out;
  stroke({{0, 0, 1}, {10, 0, 1}, {0, 0, 1}}, even, kFringe, out);
  // The join fan follows the eight band triangles.
  const std::size_t steps = fan_size(1, kPi);
  const InkTriangle& first = out[8];
  const InkTriangle& last = out[8 + steps - 1];
  EXPECT_FLOAT_EQ(first.x0, 10);
  // Its outer corners start and end on opposite sides of the point, past its end.
  EXPECT_NEAR(first.y1, -last.y2, 1e-4);
  EXPECT_NEAR(std::abs(first.y1), 1 + kFringe, 1e-4);
  float furthest = 0;
  for (std::size_t i = 8; i < 8 + steps; ++i)
    furthest = std::max({furthest, out[i].x1, out[i].x2});
  EXPECT_NEAR(furthest, 10 + 1 + kFringe, 0.05f);
}

TEST(InkFan, NothingForZeroRadiusAndAtMostThirtyTwoTriangles) {
  std::vector<InkTriangle> out;
  arc_fan({0, 0}, {1, 0}, kPi, 0, 0, kFringe, out);
  EXPECT_TRUE(out.empty());
  arc_fan({0, 0}, {1, 0}, 2 * kPi, 500, 500, kFringe, out);
  EXPECT_EQ(out.size(), 32u);
  out.clear();
  arc_fan({0, 0}, {1, 0}, 0.01f, 0.1f, 0.1f, kFringe, out);
  EXPECT_EQ(out.size(), 3u);
  EXPECT_FLOAT_EQ(out[0].d0, 0.1f);
}

}  // namespace
