#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "scrivlane/doc/dashes.h"

namespace scrivlane_doc {
namespace {

TEST(LineDashes, ParsesPresetNamesExactly) {
  struct Case {
    std::string_view name;
    LineDashKind kind;
  };
  const Case cases[] = {
      {"dot", LineDashKind::Dot},
      {"lgDashDot", LineDashKind::LongDashDot},
      {"sysDashDotDot", LineDashKind::SystemDashDotDot},
      {"LgDashDot", LineDashKind::Solid},
      {"solid", LineDashKind::Solid},
      {"", LineDashKind::Solid},
      {"longDash", LineDashKind::Solid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LineDash::parse(c.name), (LineDash{c.kind, {}}));
  }
  EXPECT_EQ(static_cast<int>(LineDash::parse("lgDashDot").kind), 5);
}

TEST(LineDashes, PatternsScaleWithTheWidth) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string_view name;
    float width;
    std::vector<float> pattern;
  };
  const Case cases[] = {
      {"dashDot", 2, {8, 6, 2, 6}},
      {"dashDot", 0.1f, {1, 0.75f, 0.25f, 0.75f}},
      {"dashDot", 500, {800, 600, 200, 600}},
      {"dot", kInf, {0.75f, 2.25f}},
      {"dot", kNan, {0.75f, 2.25f}},
      {"lgDashDotDot", 1, {8, 3, 1, 3, 1, 3}},
      {"sysDot", 1, {1, 1}},
      {"solid", 3, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.width));
    EXPECT_EQ(LineDash::parse(c.name).pattern(c.width), c.pattern);
  }
}

TEST(LineDashes, CustomStops) {
  LineDash dash{LineDashKind::Custom, {{400000, 300000}}};
  EXPECT_EQ(dash.pattern(1), (std::vector<float>{4, 3}));
  dash.custom = {{0, 0}, {4000000000u, 1}};
  EXPECT_EQ(dash.pattern(200), (std::vector<float>{0.01f, 0.01f, 20000, 0.01f}));
  dash.custom.assign(70, {100000, 100000});
  EXPECT_EQ(dash.pattern(1).size(), 128u);
  dash.custom.clear();
  EXPECT_TRUE(dash.pattern(1).empty());
}

TEST(EffectExtent, ClampsEachSide) {
  Float placement;
  placement.effect = {-5, 10, 2000, std::numeric_limits<float>::quiet_NaN()};
  EXPECT_EQ(clamp_effect_extent(placement), (std::array<float, 4>{0, 10, 1584, 0}));
  placement.effect = {std::numeric_limits<float>::infinity(), 0, 1584, 0.5f};
  EXPECT_EQ(clamp_effect_extent(placement), (std::array<float, 4>{0, 0, 1584, 0.5f}));
}

}  // namespace
}  // namespace scrivlane_doc
