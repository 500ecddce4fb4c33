#include <gtest/gtest.h>

#include "scrivlane/doc/shapes.h"

namespace scrivlane_doc {
namespace {

TEST(Outlines, RoundedRectangleAndArrows) {
  auto pts = preset_outline_points(ShapeKind::RoundedRectangle, 100, 50, std::nullopt);
  ASSERT_TRUE(pts);
  ASSERT_EQ(pts->size(), 28u);
  EXPECT_NEAR((*pts)[0][0], 1, 1e-5);
  EXPECT_NEAR((*pts)[0][1], 0.84, 1e-5);
  EXPECT_NEAR((*pts)[6][0], 0.92, 1e-5);
  EXPECT_NEAR((*pts)[6][1], 1, 1e-5);
  auto capped = preset_outline_points(ShapeKind::RoundedRectangle, 100, 50, 80000u);
  EXPECT_NEAR((*capped)[0][1], 0.5, 1e-5);
  auto zero = preset_outline_points(ShapeKind::RoundedRectangle, 0, 0, std::nullopt);
  EXPECT_NEAR((*zero)[0][0], 1, 1e-6);
  EXPECT_FALSE(preset_outline_points(ShapeKind::Rectangle, 10, 10, std::nullopt));
  EXPECT_EQ(preset_outline_points(ShapeKind::Heart, 10, 10, std::nullopt)->size(), 40u);
  auto arrow = arrow_outline_points(ShapeKind::Arrow, 200, 50);
  EXPECT_FLOAT_EQ(arrow[1][0], 0.875f);
  EXPECT_FLOAT_EQ(arrow_outline_points(ShapeKind::Arrow, 10, 50)[1][0], 0.0f);
}

TEST(Sites, PlacementAndNearest) {
  EXPECT_FALSE(connection_point(ShapeKind::Rectangle, {0, 0, 100, 100}, 0, false, false, 4));
  auto turned = connection_point(ShapeKind::Rectangle, {0, 0, 100, 100}, 90, false, false, 0);
  ASSERT_TRUE(turned);
  EXPECT_NEAR((*turned)[0], 100, 1e-3);
  EXPECT_NEAR((*turned)[1], 50, 1e-3);
  auto flipped = connection_point(ShapeKind::Rectangle, {0, 0, 100, 100}, 0, false, true, 0);
  EXPECT_NEAR((*flipped)[0], 50, 1e-3);
  EXPECT_NEAR((*flipped)[1], 100, 1e-3);
  auto nearest = nearest_connection_point(ShapeKind::Rectangle, {0, 0, 100, 100}, 0, false, false, {98, 52});
  ASSERT_TRUE(nearest);
  EXPECT_EQ(std::get<1>(*nearest), 3u);
  EXPECT_EQ(connector_path(ShapeKind::ElbowConnector, 10, 20)->size(), 4u);
  EXPECT_FALSE(connector_path(ShapeKind::Star, 1, 1));
}

InlineObject glued_group(std::uint32_t from_site, std::uint32_t to_site, bool reversed) {
  Group g;
  g.w = g.ch_w = 1000;
  g.h = g.ch_h = 1000;
  auto shape = [](std::uint32_t id, float x, float y) {
    Shape s;
    s.w = s.h = 100;
    s.extra.id = id;
    GroupChild c;
    c.x = x;
    c.y = y;
    c.obj = InlineObject(s);
    return c;
  };
  g.children = {shape(1, 0, 0), shape(2, 200, 200)};
  Shape connector;
  connector.kind = ShapeKind::StraightConnector;
  connector.extra.start = ConnEnd{reversed ? 2u : 1u, reversed ? to_site : from_site};
  connector.extra.end = ConnEnd{reversed ? 1u : 2u, reversed ? from_site : to_site};
  GroupChild c;
  c.obj = InlineObject(connector);
  g.children.push_back(c);
  return g;
}

TEST(Connectors, RerouteGluedEnds) {
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed);
    InlineObject g = glued_group(3, 1, reversed);
    EXPECT_TRUE(reroute_connectors(g));
    const GroupChild& c = g.get_if<Group>()->children[2];
    const Shape& s = *c.obj->get_if<Shape>();
    EXPECT_NEAR(c.x, 100, 1e-3);
    EXPECT_NEAR(c.y, 50, 1e-3);
    EXPECT_NEAR(s.w, 100, 1e-3);
    EXPECT_NEAR(s.h, 200, 1e-3);
    EXPECT_EQ(s.float_.flipH, reversed);
    EXPECT_EQ(s.float_.flipV, reversed);
    EXPECT_FALSE(reroute_connectors(g));
  }
  InlineObject not_group = Shape{};
  EXPECT_FALSE(reroute_connectors(not_group));
}

TEST(Polygons, HullAndSimplify) {
  std::vector<PointI> pts = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}, {5, 0}, {10, 5}, {5, 10}, {0, 5}};
  auto hull = convex_hull(pts);
  EXPECT_EQ(hull.size(), 4u);
  auto reduced = simplify_polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 3);
  EXPECT_EQ(reduced, (std::vector<PointI>{{10, 0}, {10, 10}, {0, 10}}));
}

}  // namespace
}  // namespace scrivlane_doc
