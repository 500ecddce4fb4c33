#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "scrivlane/doc/objects.h"

namespace scrivlane_doc {
namespace {

Freeform drawing(std::vector<FreePath> paths, float w = 0, float h = 0) {
  Freeform f;
  f.w = w;
  f.h = h;
  f.paths = std::move(paths);
  return f;
}

TEST(Ink, StrokeTakesTheOpacityOfThePen) {
  struct Case {
    PenKind pen;
    float alpha;
  };
  const Case cases[] = {{PenKind::Pen, 1.0f}, {PenKind::Pencil, 0.85f}, {PenKind::Highlighter, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.pen));
    const Freeform f = Freeform::from_stroke(c.pen, 100, 50, {{1, 2}, {3, 4}});
    EXPECT_EQ(f.alpha, c.alpha);
    EXPECT_EQ(f.ink, c.pen);
    EXPECT_FALSE(f.order);
    EXPECT_EQ(f.w, 100);
    EXPECT_EQ(f.h, 50);
    ASSERT_EQ(f.paths.size(), 1u);
    EXPECT_EQ(f.paths[0], (FreePath{{{1, 2}, {3, 4}}, false}));
  }
  // The stroke passes through the model's normalisation.
  const Freeform bad = Freeform::from_stroke(PenKind::Pen, -3, std::numeric_limits<float>::quiet_NaN(),
                                             {{std::numeric_limits<float>::infinity(), 0}, {1, 1}});
  EXPECT_EQ(bad.w, 0);
  EXPECT_EQ(bad.h, 0);
  EXPECT_EQ(bad.paths[0].pts.size(), 1u);
}

TEST(Ink, PlacesPathsInTheBox) {
  const Freeform f = drawing({FreePath{{{5, 5}, {0, 50}}, true}}, 100, 50);
  const auto placed = f.placed_paths(10, 20, 200, 100);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0], (FreePath{{{20, 30}, {10, 120}}, true}));
  // A drawing without a width keeps its x coordinates unscaled.
  const auto unscaled = drawing({FreePath{{{5, 5}}, false}}, 0, 50).placed_paths(10, 20, 200, 100);
  EXPECT_EQ(unscaled[0].pts[0], (std::array<float, 2>{15, 30}));
  // A scale that overflows counts as 1.
  const auto huge = drawing({FreePath{{{1, 1}}, false}}, 1e-30f, 1).placed_paths(0, 0, 1e30f, 1);
  EXPECT_EQ(huge[0].pts[0], (std::array<float, 2>{1, 1}));
}

TEST(Ink, PlacingStopsAtTheLimits) {
  FreePath empty;
  FreePath many;
  for (int i = 0; i < 6000; ++i)
    many.pts.push_back({static_cast<float>(i), 0});
  std::vector<FreePath> paths(300, FreePath{{{0, 0}}, false});
  paths[0] = empty;
  paths[1] = many;
  const auto placed = drawing(paths).placed_paths(0, 0, 1, 1);
  ASSERT_EQ(placed.size(), 256u);
  EXPECT_TRUE(placed[0].pts.empty());
  EXPECT_EQ(placed[1].pts.size(), 5000u);
}

TEST(Ink, DistanceToTheInk) {
  struct Case {
    std::string_view name;
    std::vector<FreePath> paths;
    float px, py;
    std::optional<float> distance;
  };
  const FreePath corner{{{0, 0}, {10, 0}, {0, 10}}, false};
  FreePath closed_corner = corner;
  closed_corner.closed = true;
  const Case cases[] = {
      {"open segment", {FreePath{{{0, 0}, {10, 0}}, false}}, 0, 5, 5.0f},
      {"past the end", {FreePath{{{0, 0}, {10, 0}}, false}}, 13, 4, 5.0f},
      {"single point", {FreePath{{{3, 4}}, false}}, 0, 0, 5.0f},
      {"closed", {closed_corner}, -2, 5, 2.0f},
      {"open", {corner}, -2, 5, 7.0f / std::sqrt(2.0f)},
      {"closed with two points", {FreePath{{{0, 0}, {10, 0}}, true}}, 5, 3, 3.0f},
      {"repeated point", {FreePath{{{2, 0}, {2, 0}}, false}}, 2, 3, 3.0f},
      {"nearest of two paths", {FreePath{{{0, 10}}, false}, FreePath{{{0, 1}}, false}}, 0, 0, 1.0f},
      {"no points", {FreePath{}}, 0, 0, std::nullopt},
      {"no paths", {}, 0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = drawing(c.paths).distance_to(0, 0, 1, 1, c.px, c.py);
    ASSERT_EQ(d.has_value(), c.distance.has_value());
    if (d) {
      EXPECT_NEAR(*d, *c.distance, 1e-4);
    }
  }
  EXPECT_FALSE(drawing({FreePath{{{0, 0}}, false}})
                   .distance_to(0, 0, 1, 1, std::numeric_limits<float>::quiet_NaN(), 0));
}

}  // namespace
}  // namespace scrivlane_doc
