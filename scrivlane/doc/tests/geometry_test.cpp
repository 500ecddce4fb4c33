#include <gtest/gtest.h>

#include <cmath>

#include "scrivlane/doc/geometry.h"

namespace scrivlane_doc {
namespace {

TEST(Effects, ShadowAnglesAndGlow) {
  struct Case {
    float angle, expected;
  };
  const Case cases[] = {{-90, 270}, {720, 0}, {NAN, 45}, {1e9f, 280}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    ShapeEffects e;
    e.shadow = Shadow{Rgb{}, 0, 0, 0, c.angle, false};
    EXPECT_FLOAT_EQ(e.normalize().shadow->angle, c.expected);
  }
  ShapeEffects g;
  g.glow = Glow{Rgb{}, 0, 0};
  EXPECT_FALSE(g.normalize().glow);
  g.glow->size = NAN;
  EXPECT_FALSE(g.normalize().glow);
  g.glow->size = 500;
  EXPECT_EQ(g.normalize().glow->size, 150.0f);
}

TEST(Effects, ExtentAndOffset) {
  ShapeEffects e;
  e.shadow = Shadow::preset("offsetBottomRight");
  auto extent = e.effect_extent();
  EXPECT_FLOAT_EQ(extent[0], 0);
  EXPECT_FLOAT_EQ(extent[1], 0);
  EXPECT_FLOAT_EQ(extent[2], 4.12f);
  EXPECT_FLOAT_EQ(extent[3], 4.12f);
  EXPECT_FALSE(Shadow::preset("OffsetBottom"));
  Shadow s{Rgb{}, 0, 0, 3, 90, false};
  EXPECT_NEAR(s.offset_vector()[0], 0, 1e-5);
  EXPECT_NEAR(s.offset_vector()[1], 3, 1e-5);
  s = Shadow{Rgb{}, 0, 0, 2, NAN, false};
  EXPECT_NEAR(s.offset_vector()[0], 1.41421, 1e-4);
  s = Shadow{Rgb{}, 0, 0, 500, 180, false};
  EXPECT_NEAR(s.offset_vector()[0], -200, 1e-3);
}

TEST(Fills, GradientsAndStops) {
  EXPECT_FALSE(normalize_text_fill(TextFill{TextFillGradient{}}));
  Gradient one;
  one.stops = {GradStop{40, Rgb{1, 2, 3}, 20}};
  auto solid = normalize_fill(ShapeFill{FillGradient{std::make_shared<const Gradient>(one)}});
  ASSERT_TRUE(solid);
  EXPECT_EQ(std::get<FillSolid>(*solid).color, (Rgb{1, 2, 3}));
  std::vector<GradStop> twelve;
  for (int i = 0; i < 12; ++i)
    twelve.push_back(GradStop{static_cast<float>(100 - i), Rgb{}, 0});
  auto kept = normalize_grad_stops(twelve);
  ASSERT_EQ(kept.size(), 10u);
  EXPECT_EQ(kept.front().pos, 91.0f);
}

TEST(Freeforms, DropsBadPointsAndLimits) {
  Freeform f;
  f.paths = {FreePath{{{NAN, 1}, {2, INFINITY}}, false}};
  EXPECT_TRUE(std::move(f).normalize().paths.empty());
  Freeform big;
  FreePath p;
  for (int i = 0; i < 6000; ++i)
    p.pts.push_back({static_cast<float>(i), 0});
  big.paths = {p};
  EXPECT_EQ(std::move(big).normalize().paths[0].pts.size(), 5000u);
}

TEST(Warp, AdjustValues) {
  TextWarp w;
  set_adjust_value(w, "adj1", 1);
  set_adjust_value(w, "adj1", 2);
  ASSERT_EQ(w.adj.size(), 1u);
  EXPECT_EQ(w.adj[0].second, 2);
  set_adjust_value(w, "a-b", 1);
  set_adjust_value(w, "abcdefghijklmnopq", 1);
  EXPECT_EQ(w.adj.size(), 1u);
  for (int i = 0; i < 10; ++i)
    set_adjust_value(w, "n" + std::to_string(i), i);
  EXPECT_EQ(w.adj.size(), 8u);
}

TEST(Blur, Bands) {
  auto one = blur_steps(0, 0.2f, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_FLOAT_EQ(one[0].first, 0.1f);
  auto bands = blur_steps(0, 30, 1);
  ASSERT_EQ(bands.size(), 12u);
  EXPECT_FLOAT_EQ(bands[0].first, 28.75f);
  EXPECT_NEAR(bands[0].second, 1.0 / 12, 1e-6);
  EXPECT_FLOAT_EQ(bands[11].first, 1.25f);
  EXPECT_FLOAT_EQ(bands[11].second, 1.0f);
  EXPECT_TRUE(blur_steps(0, 1, 0).empty());
}

TEST(Boxes, WatermarkAndRotation) {
  Watermark w;
  w.text = "DRAFT";
  auto [width, height] = w.text_size(612, 792);
  EXPECT_FLOAT_EQ(width, 306);
  EXPECT_NEAR(height, 111.27, 0.01);
  w.diagonal = true;
  auto [dw, dh] = w.text_size(612, 792);
  EXPECT_NEAR(dw, 500.45, 0.01);
  EXPECT_NEAR(dh, 181.98, 0.01);
  Float f;
  f.rot = 90;
  auto [gx, gy] = rotated_extent(f, 100, 10);
  EXPECT_NEAR(gx, -45, 1e-3);
  EXPECT_NEAR(gy, 45, 1e-3);
}

TEST(Colours, HslAndTransforms) {
  EXPECT_EQ(hsl_to_rgb(0, 0, 0.5), 0x808080u);
  EXPECT_EQ(apply_colour_transform(0x000000, "tint", 0.5), 0x808080u);
  EXPECT_EQ(apply_colour_transform(0x0000FF, "shade", 0.5), 0x000080u);
  EXPECT_EQ(apply_colour_transform(0x123456, "unknown", 0.5), 0x123456u);
  EXPECT_EQ(apply_colour_transform(0xFFFFFF, "lumMod", 0.5), 0x808080u);
  EXPECT_EQ(parse_wrap_side(" BothSides "), WrapSide::BothSides);
  EXPECT_EQ(parse_pen_kind("Pencil"), PenKind::Pencil);
  EXPECT_FALSE(parse_pen_kind(" pen"));
}

TEST(AltText, StoredWhereEachObjectKeepsIt) {
  InlineObject shape = Shape{};
  EXPECT_TRUE(set_alt_text(shape, "desc"));
  EXPECT_EQ(shape.get_if<Shape>()->float_.alt.text, "desc");
  InlineObject mark = BookmarkStart{"b"};
  EXPECT_FALSE(set_alt_text(mark, "x"));
}

}  // namespace
}  // namespace scrivlane_doc
