#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "scrivlane/doc/geometry.h"
#include "scrivlane/doc/wordart.h"

namespace scrivlane_doc {
namespace {

TEST(TextWarps, FromPresetNames) {
  ASSERT_EQ(text_warp_presets().size(), 41u);
  EXPECT_EQ(text_warp_presets().front(), "textNoShape");
  EXPECT_EQ(text_warp_presets().back(), "textCascadeDown");
  struct Case {
    std::string_view name;
    bool known;
  };
  const Case cases[] = {{"textArchUp", true},
                        {"textCascadeDown", true},
                        {"TextArchUp", false},
                        {"textWave3", false},
                        {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto warp = TextWarp::from_preset(c.name);
    ASSERT_EQ(warp.has_value(), c.known);
    if (warp) {
      EXPECT_EQ(*warp, (TextWarp{std::string(c.name), {}}));
    }
  }
}

TEST(TextWarps, NormalizesAdjustments) {
  TextWarp warp{"textWave1",
                {{"adj", 50000}, {"adj", 60000}, {"big", 300000000}, {"a b", 1}, {"low", -300000000}}};
  for (int i = 0; i < 6; ++i)
    warp.adj.emplace_back("n" + std::to_string(i), i);
  const auto n = warp.normalized();
  ASSERT_TRUE(n);
  EXPECT_EQ(n->preset, "textWave1");
  ASSERT_EQ(n->adj.size(), 8u);
  EXPECT_EQ(n->adj_value("adj"), 60000);
  EXPECT_EQ(n->adj_value("big"), 100000000);
  EXPECT_EQ(n->adj_value("low"), -100000000);
  EXPECT_FALSE(n->adj_value("a b"));
  EXPECT_EQ(n->adj_value("n4"), 4);
  EXPECT_FALSE(n->adj_value("n5"));  // a ninth name
  EXPECT_FALSE((TextWarp{"textWave3", {}}.normalized()));
  // The first of repeated names answers until the warp is normalised.
  EXPECT_EQ(warp.adj_value("adj"), 50000);
}

TEST(TextEffectStyles, BuildFromThePalette) {
  const Rgb kDark2{0x0E, 0x28, 0x41}, kAccent1{0x15, 0x60, 0x82}, kAccent2{0xE9, 0x71, 0x32};
  const Rgb kAccent4{0x0F, 0x9E, 0xD5}, kAccent5{0xA0, 0x2B, 0x93};
  const Rgb kMine{1, 2, 3};
  const std::vector<Rgb> two = {Rgb{9, 9, 9}, kMine};  // dark 1 and light 1 only
  const Shadow kShadow{Rgb{0, 0, 0}, 55, 3, 3, 45, false};
  const Glow kGlow{kAccent1, 6, 55};
  const Reflection kReflection{50, 50, 0, 0.5f};
  auto solid = [](Rgb c) { return TextFill{TextFillSolid{c, 0}}; };
  auto gradient = [](Rgb a, Rgb b) {
    return TextFill{TextFillGradient{{GradStop{0, a, 0}, GradStop{100, b, 0}}, 90}};
  };
  auto outline = [](Rgb c, float w) { return TextOutline{c, w, 0}; };
  struct Case {
    std::string_view style;
    TextEffects effects;
  };
  const Case cases[] = {
      {"solid", {solid(kAccent1), {}, {}, {}, {}}},
      {"outlined", {solid(kMine), outline(kAccent1, 1), {}, {}, {}}},
      {"hollow", {TextFill{TextFillNone{}}, outline(kDark2, 1), {}, {}, {}}},
      {"gradient", {gradient(kAccent1, kAccent4), {}, {}, {}, {}}},
      {"shadowed", {solid(kDark2), {}, kShadow, {}, {}}},
      {"glowing", {solid(kMine), outline(kAccent1, 0.5f), {}, kGlow, {}}},
      {"reflected", {solid(kAccent1), {}, {}, {}, kReflection}},
      {"sunset", {gradient(kAccent2, kAccent5), outline(kDark2, 0.5f), {}, {}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(TextEffects::preset(c.style, two), c.effects);
  }
  EXPECT_FALSE(TextEffects::preset("Solid", two));
  std::vector<Rgb> full(10, kMine);
  EXPECT_EQ(TextEffects::preset("sunset", full)->outline, outline(kMine, 0.5f));
}

TEST(TextEffectStyles, GradientStopsAreNormalised) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  std::vector<GradStop> stops = {GradStop{150, Rgb{1, 0, 0}, -5}, GradStop{50, Rgb{2, 0, 0}, kNan},
                                 GradStop{kNan, Rgb{3, 0, 0}, 200}, GradStop{50, Rgb{4, 0, 0}, 0}};
  for (int i = 0; i < 8; ++i)
    stops.push_back(GradStop{10, Rgb{9, 9, 9}, 0});
  const auto out = normalize_grad_stops(stops);
  ASSERT_EQ(out.size(), 10u);
  EXPECT_EQ(out.front(), (GradStop{0, Rgb{3, 0, 0}, 100}));
  EXPECT_EQ(out[out.size() - 3], (GradStop{50, Rgb{2, 0, 0}, 0}));
  EXPECT_EQ(out[out.size() - 2], (GradStop{50, Rgb{4, 0, 0}, 0}));
  EXPECT_EQ(out.back(), (GradStop{100, Rgb{1, 0, 0}, 0}));
}

}  // namespace
}  // namespace scrivlane_doc
