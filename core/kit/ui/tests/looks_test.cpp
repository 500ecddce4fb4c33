#include "core/kit/ui/looks.h"

#include <gtest/gtest.h>

#include "core/kit/ui/tests/look_fixture.h"

namespace {

using core_ui::looks::ColourToken;
using core_ui::looks::Token;
using namespace core_ui::looks;
using core_ui_test::LookScope;

TEST(Palette, GroundIsTheAccentMixedIntoTheModesGrey) {
  const auto light = derive_palette(false, 0, {});
  EXPECT_EQ(light.ground.fill.colour, 0xDEE1D8u);
  EXPECT_FLOAT_EQ(light.ground.fill.opacity, 1.f);
  EXPECT_EQ(derive_palette(true, 0, {}).ground.fill.colour, 0x2D3124u);
}

TEST(Palette, FullTransparencyThinsGroundAndPaneButNotRaised) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark);
    const auto p = derive_palette(dark, 100, {});
    EXPECT_NEAR(p.ground.fill.opacity, dark ? 0.92f : 0.97f, 1e-6);
    EXPECT_NEAR(p.pane.fill.opacity, 0.7f, 1e-6);
    EXPECT_EQ(p.raised.fill.opacity, 1.f);
    // Above 100 counts as 100.
    EXPECT_EQ(derive_palette(dark, 250, {}), derive_palette(dark, 100, {}));
    EXPECT_EQ(tint(dark, 250, 0x123456), tint(dark, 100, 0x123456));
  }
}

TEST(Palette, SnapshotIgnoresTransparencyUnderHighContrastOrWithoutSystemEffects) {
  {
    LookScope look(false, false, 60, false);
    EXPECT_EQ(look_snapshot().transparency, 0);
  }
  {
    LookScope look(false, true, 60, true);
    EXPECT_EQ(look_snapshot().transparency, 0);
  }
  LookScope look(false, false, 60, true);
  EXPECT_EQ(look_snapshot().transparency, 60);
}

TEST(Palette, EnsureContrastDarkensFromTheInputUntilWhiteTextReads) {
  EXPECT_EQ(ensure_contrast(0x000000), 0x000000u);
  EXPECT_EQ(ensure_contrast(0x5F7434), 0x5F7434u);
  // White needs darkening to about 0x767676 (the last grey with 4.5:1 against white).
  const Colour c = ensure_contrast(0xFFFFFF);
  EXPECT_EQ(c & 0xFF, (c >> 8) & 0xFF);
  EXPECT_LE(c & 0xFF, 0x76u);
  EXPECT_GE(c & 0xFF, 0x70u);
}

TEST(Palette, MixRoundsHalvesAwayFromZeroAndClampsTheFactor) {
  EXPECT_EQ(mix_colour(0x000000, 0x010101, 0.5f), 0x010101u);
  EXPECT_EQ(mix_colour(0x000000, 0xFFFFFF, 2.f), 0xFFFFFFu);
  EXPECT_EQ(mix_colour(0x808080, 0xFFFFFF, -1.f), 0x808080u);
}

TEST(Tokens, EveryTokenInEveryLook) {
  // (token, light pane, dark pane, high contrast), default accents, transparency 0.
  struct Case {
    Token token;
    Colour light, dark, contrast;
  };
  const Case cases[] = {
      {Token::Fill, 0xF6F2EA, 0x1D1D1C, 0x000000},
      {Token::FillSelected, mix_colour(0xF6F2EA, 0, 0.09f), mix_colour(0x1D1D1C, 0xFFFFFF, 0.14f), 0x121212},
      {Token::FillSelectedAlt, mix_colour(0xF6F2EA, 0, 0.09f), mix_colour(0x1D1D1C, 0xFFFFFF, 0.14f),
       0x121212},
      {Token::Raised, 0xFBFAF7, 0x2A2A29, 0x000000},
      {Token::Text, 0x1D1C1D, 0xECECEA, 0xFFFFFF},
      {Token::TextMuted, 0x5F5E5C, 0xA6A5A2, 0xD8D8D8},
      {Token::Line, mix_colour(0xF6F2EA, 0, 0.09f), mix_colour(0x1D1D1C, 0xFFFFFF, 0.09f), 0xB4B4B4},
      {Token::Faint, 0x8C8C89, 0x6D7076, 0xFFFFFF},
      {Token::Accent, 0x5F7434, 0x9CBB52, 0xFFFF00},
      {Token::AccentSoft, 0xEDF2E1, 0x2B3419, 0x3D3A00},
      {Token::Available, 0x74D13C, 0x67C035, 0x3FF23F},
      {Token::Away, 0xF0B73A, 0xDCA832, 0xFFD700},
      {Token::Busy, 0xD13438, 0xE5484D, 0xFF5C5C},
      {Token::DoNotDisturb, 0xD13438, 0xE5484D, 0xFF5C5C},
      {Token::Offline, 0x8D8474, 0x6F7277, 0xB4B4B4},
      {Token::Caution, 0xA87A1F, 0xDCAC4E, 0xFFD700},
      {Token::CautionStrong, 0x845F16, 0xDCAC4E, 0xFFD700},
      {Token::CautionGround, 0xFDF6E6, 0x382C13, 0x2E2600},
      {Token::Alert, 0xA44B35, 0xD8785F, 0xFF7A7A},
      {Token::AlertGround, 0xF7E9E4, 0x3B2019, 0x3A1010},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.token));
    {
      LookScope look(false, false);
      EXPECT_EQ(token_colour(c.token), c.light);
    }
    {
      LookScope look(true, false);
      EXPECT_EQ(token_colour(c.token), c.dark);
    }
    LookScope look(true, true);
    EXPECT_EQ(token_colour(c.token), c.contrast);
    EXPECT_EQ(look_token_colour(c.token), c.contrast);
  }
  for (bool dark : {false, true}) {
    for (bool hc : {false, true}) {
      LookScope look(dark, hc);
      EXPECT_EQ(token_colour(ColourToken::custom(0x123456)), 0x123456u);
      EXPECT_EQ(look_token_colour(ColourToken::custom(0x123456)), 0x123456u);
    }
  }
}

TEST(Tokens, GroundVariantDiffersWhereTheTableSays) {
  LookScope look(false, false);
  const auto p = look_snapshot();
  EXPECT_EQ(look_token_colour(Token::FillSelectedAlt), token_colour(Token::FillSelectedAlt));
  EXPECT_EQ(look_token_colour(Token::FillSelected), p.ground.fill.colour);
  EXPECT_EQ(token_colour(Token::AccentSoft), p.accent_soft);
  EXPECT_EQ(look_token_colour(Token::AccentSoft), mix_colour(p.ground.fill.colour, 0, 0.09f));
  EXPECT_EQ(look_token_colour(Token::Raised), mix_colour(p.ground.fill.colour, 0xFFFFFF, 0.7f));
  const auto overlay = ground_overlay(Token::Line);
  ASSERT_TRUE(overlay);
  EXPECT_FLOAT_EQ(overlay->a, 0.09f);
  EXPECT_FALSE(ground_overlay(Token::Text));
}

TEST(Tokens, AccentSetChangesTheAccentAndTheGroundTint) {
  LookScope look(false, false);
  set_accent_set({0x0057B7, 0xDDE8F5, 0x6AA8F0, 0x102030});
  EXPECT_EQ(token_colour(Token::Accent), 0x0057B7u);
  EXPECT_EQ(look_snapshot().ground.fill.colour, mix_colour(0xF3F3F3, 0x0057B7, 0.14f));
  look_state().dark = true;
  EXPECT_EQ(token_colour(Token::AccentSoft), 0x102030u);
}

TEST(Tokens, HslaAlphaIsCutToWhole255ths) {
  LookScope look(false, false);
  EXPECT_FLOAT_EQ(token_hsla(Token::Text, 0.85f).a, 216 / 255.f);
  EXPECT_FLOAT_EQ(token_hsla(Token::Text, 0.45f).a, 114 / 255.f);
  EXPECT_FLOAT_EQ(token_hsla(Token::Text, 7.f).a, 1.f);
  EXPECT_FLOAT_EQ(token_hsla(Token::Text, -1.f).a, 0.f);
}

TEST(Tokens, MainTextFollowsTheGround) {
  LookScope look(true, false);
  EXPECT_NEAR(ui::Rgba(main_text_hsla()).r, 0xEC / 255.f, 1e-4);
  look_state().on_ground = true;
  EXPECT_NEAR(ui::Rgba(main_text_hsla()).r, 1.f, 1e-4);
}

}  // namespace
