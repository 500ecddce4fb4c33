#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/kit/ui/look_helpers.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "core/kit/ui/washes.h"

namespace {

using namespace core_ui::looks;

void expect_alphas(const Washes& w, float hover, float press, float selected, float touch) {
  EXPECT_FLOAT_EQ(w.hover.a, hover);
  EXPECT_FLOAT_EQ(w.press.a, press);
  EXPECT_FLOAT_EQ(w.selected.a, selected);
  EXPECT_FLOAT_EQ(w.selected_touch.a, touch);
}

TEST(Washes, LightColoursGetTheStrongerWashes) {
  struct Case {
    std::string name;
    ui::Hsla colour;
    bool light;
  };
  const Case cases[] = {
      {"white", {0, 0, 1, 1}, true},
      {"black", {0, 0, 0, 1}, false},
      {"white, own alpha ignored", {0, 0, 1, 0.2f}, true},
      {"pure green (luminance 0.7152)", {1.f / 3, 1, 0.5f, 1}, true},
      {"pure red (luminance 0.2126)", {0, 1, 0.5f, 1}, false},
      {"red, hue just under a full turn", {0.999f, 1, 0.5f, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Washes w = washes_of(c.colour);
    if (c.light)
      expect_alphas(w, 0.10f, 0.16f, 0.14f, 0.18f);
    else
      expect_alphas(w, 0.06f, 0.11f, 0.09f, 0.12f);
    EXPECT_FLOAT_EQ(press_wash_of(c.colour).a, w.press.a);
    for (const ui::Hsla& x : {w.hover, w.press, w.selected, w.selected_touch}) {
      EXPECT_NEAR(x.h, w.hover.h, 1e-6);
      EXPECT_GE(x.h, 0);
      EXPECT_LT(x.h, 1);
    }
  }
}

TEST(Washes, WhiteAndBlackKeepTheirLightness) {
  const Washes white = washes_of(ui::Hsla{0, 0, 1, 1});
  EXPECT_FLOAT_EQ(white.hover.h, 0);
  EXPECT_FLOAT_EQ(white.hover.s, 0);
  EXPECT_FLOAT_EQ(white.hover.l, 1);
  EXPECT_FLOAT_EQ(washes_of(ui::Hsla{0, 0, 0, 1}).press.l, 0);
}

TEST(Washes, OutOfRangeInputIsClampedBeforeTheTest) {
  const Washes w = washes_of(ui::Hsla{0.5f, 0.3f, 1.4f, 1});
  EXPECT_FLOAT_EQ(w.hover.l, 1);
  EXPECT_FLOAT_EQ(w.hover.a, 0.10f);
  for (float v : {w.hover.h, w.hover.s, w.hover.l}) {
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 1);
  }
}

TEST(Washes, LuminanceOfExactlyAHalfCountsAsLight) {
  // Grey 0.5 in the red/green/blue form has luminance 0.5 exactly.
  expect_alphas(washes_of(ui::Rgba{0.5f, 0.5f, 0.5f, 1}), 0.10f, 0.16f, 0.14f, 0.18f);
}

TEST(Washes, BothFormsAgree) {
  for (std::uint32_t hex : {0x5F7434u, 0x9CBB52u, 0x202020u, 0xF3F3F3u, 0xFF7A7Au}) {
    SCOPED_TRACE(hex);
    const Washes a = washes_of(to_hsla(hex));
    const Washes b = washes_of(ui::rgb(hex));
    const float turn = std::abs(a.hover.h - b.hover.h);
    EXPECT_NEAR(std::min(turn, 1 - turn), 0, 1e-5);  // hue 0.9999999 is hue 0
    EXPECT_NEAR(a.hover.s, b.hover.s, 1e-5);
    EXPECT_NEAR(a.hover.l, b.hover.l, 1e-5);
    EXPECT_FLOAT_EQ(a.selected.a, b.selected.a);
  }
}

TEST(Washes, MainTextWashesFollowTheLook) {
  {
    core_ui_test::LookScope look(true, false);
    EXPECT_FLOAT_EQ(main_text_washes().hover.a, 0.10f);  // light text on a dark look
  }
  core_ui_test::LookScope look(false, false);
  EXPECT_FLOAT_EQ(main_text_washes().hover.a, 0.06f);
}

}  // namespace
