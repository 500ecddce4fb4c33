#include "core/kit/ui/component_theme.h"

#include <gtest/gtest.h>

#include "core/kit/ui/looks.h"
#include "core/kit/ui/tests/look_fixture.h"
#include "lib/ui/executor.h"

namespace {

using namespace core_ui::looks;
using core_ui_test::LookScope;
using widgets::ThemeColor;

ui::Rgba rgb_of(const widgets::Theme& t, ThemeColor c) {
  return t.colors.rgba(c);
}

void expect_colour(ui::Rgba actual, Colour expected, float alpha = 1) {
  const ui::Rgba e = to_rgba(expected, alpha);
  EXPECT_NEAR(actual.r, e.r, 1.5f / 255);
  EXPECT_NEAR(actual.g, e.g, 1.5f / 255);
  EXPECT_NEAR(actual.b, e.b, 1.5f / 255);
  EXPECT_NEAR(actual.a, e.a, 1e-5);
}

struct AppFixture : ::testing::Test {
  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  AppFixture() { widgets::init(app); }
};

using ComponentTheme = AppFixture;

TEST_F(ComponentTheme, SizesFollowTheZoom) {
  LookScope look(false, false);
  look_state().zoom = 125;
  widgets::Theme t;
  build_theme(derive_colours(), t);
  EXPECT_FLOAT_EQ(t.font_size, 17.5f);
  EXPECT_FLOAT_EQ(t.mono_font_size, 16.25f);
  EXPECT_FLOAT_EQ(t.radius, 10.f);
  EXPECT_FLOAT_EQ(t.radius_lg, 12.5f);
  EXPECT_EQ(t.font_family, "Segoe UI Variable Text");
  EXPECT_EQ(t.mono_font_family, "JetBrains Mono");
  EXPECT_FALSE(t.shadow);
}

TEST_F(ComponentTheme, HighContrastColours) {
  for (bool dark : {false, true}) {
    LookScope look(dark, true);
    widgets::Theme t;
    build_theme(derive_colours(), t);
    expect_colour(rgb_of(t, ThemeColor::Background), 0x000000);
    expect_colour(rgb_of(t, ThemeColor::Foreground), 0xFFFFFF);
    expect_colour(rgb_of(t, ThemeColor::Border), 0xB4B4B4);
    expect_colour(rgb_of(t, ThemeColor::Link), 0xFFFF00);
    expect_colour(rgb_of(t, ThemeColor::DangerBackground), 0xFF7A7A);
    expect_colour(rgb_of(t, ThemeColor::MutedBackground), 0x121212);
    expect_colour(rgb_of(t, ThemeColor::Ring), 0xFFFFFF);
    expect_colour(rgb_of(t, ThemeColor::ButtonPrimaryBackground), 0xFFFF00);
    expect_colour(rgb_of(t, ThemeColor::ButtonPrimaryForeground), 0x000000);
    expect_colour(rgb_of(t, ThemeColor::Overlay), 0x000000, (dark ? 153 : 71) / 255.f);
  }
}

TEST_F(ComponentTheme, OnTheGroundBordersAreTranslucentLayers) {
  for (bool dark : {false, true}) {
    LookScope look(dark, false);
    look_state().on_ground = true;
    widgets::Theme t;
    build_theme(derive_colours(), t);
    expect_colour(rgb_of(t, ThemeColor::Border), dark ? 0xFFFFFF : 0x000000, 0.09f);
    expect_colour(rgb_of(t, ThemeColor::Background), look_snapshot().ground.fill.colour);
  }
}

TEST_F(ComponentTheme, SelectionOpacityFollowsTheBackgroundsBrightness) {
  {
    LookScope look(false, false);
    widgets::Theme t;
    build_theme(derive_colours(), t);
    EXPECT_FLOAT_EQ(t.colors[ThemeColor::SelectionBackground].a, 102 / 255.f);
  }
  LookScope look(true, false);
  widgets::Theme t;
  build_theme(derive_colours(), t);
  EXPECT_FLOAT_EQ(t.colors[ThemeColor::SelectionBackground].a, 81 / 255.f);
}

TEST_F(ComponentTheme, LibraryOwnColoursAreLeftAlone) {
  LookScope look(true, false);
  widgets::Theme t;
  const auto before = t.colors;
  build_theme(derive_colours(), t);
  for (auto k : {ThemeColor::Chart1, ThemeColor::Chart5, ThemeColor::ChartGrid, ThemeColor::BaseBlue,
                 ThemeColor::BaseMagentaLight, ThemeColor::BaseCyanLight}) {
    EXPECT_EQ(rgb_of(t, k), before.rgba(k)) << widgets::schema_key(k);
  }
  EXPECT_EQ(t.mode, widgets::ThemeMode::Light);
}

TEST_F(ComponentTheme, TextTintsByBrightness) {
  const auto dark_text = text_tints(to_hsla(0x1D1C1D));
  EXPECT_FLOAT_EQ(dark_text.hover.a, 0.06f);
  EXPECT_FLOAT_EQ(dark_text.pressed.a, 0.11f);
  EXPECT_FLOAT_EQ(dark_text.selected.a, 0.09f);
  const auto light_text = text_tints(to_hsla(0xECECEA));
  EXPECT_FLOAT_EQ(light_text.hover.a, 0.10f);
  EXPECT_FLOAT_EQ(light_text.pressed.a, 0.16f);
  EXPECT_FLOAT_EQ(light_text.selected.a, 0.14f);
}

TEST_F(ComponentTheme, ApplyRebuildsOnlyWhenTheKeyChanges) {
  LookScope look(false, false);
  apply_looks(app);  // whatever an earlier test left
  look_state().zoom = 110;
  const auto gen = widgets::theme(app).generation;
  EXPECT_TRUE(apply_looks(app));
  EXPECT_FLOAT_EQ(widgets::theme(app).font_size, 15.4f);
  EXPECT_EQ(widgets::theme(app).generation, gen + 1);
  EXPECT_FALSE(apply_looks(app));
  EXPECT_EQ(widgets::theme(app).generation, gen + 1);
  // on_ground and the soft accents are not in the key.
  look_state().on_ground = true;
  EXPECT_FALSE(apply_looks(app));
  set_accent_set({0x5F7434, 0x111111, 0x9CBB52, 0x222222});
  EXPECT_FALSE(apply_looks(app));
  look_state().on_ground = false;
}

TEST_F(ComponentTheme, UnderHighContrastTransparencyIsOutOfTheKey) {
  LookScope look(false, true, 10);
  const auto key = look_key();
  look_state().transparency = 80;
  EXPECT_EQ(look_key(), key);
  look_state().high_contrast = false;
  EXPECT_NE(look_key(), key);
}

TEST_F(ComponentTheme, FirstRebuildRefreshesFonts) {
  ui::App fresh(std::make_shared<ui::ManualDispatcher>());
  widgets::init(fresh);
  LookScope look(true, false, 33);
  look_state().zoom = 90;  // a key no other test used
  EXPECT_TRUE(apply_looks(fresh));
  EXPECT_EQ(widgets::theme(fresh).font_generation, 2u);
  look_state().zoom = 100;
  EXPECT_TRUE(apply_looks(fresh));
  EXPECT_EQ(widgets::theme(fresh).font_generation, 2u);
}

}  // namespace
