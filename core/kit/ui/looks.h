#pragma once

// The look: light or dark, high contrast, the window transparency, the accent
// set and the zoom, held process-wide. Every view resolves its colours from it
// at paint time through the 21 colour tokens; nothing caches a resolved colour,
// so a change shows at the next paint.

#include <atomic>
#include <cstdint>
#include <optional>

#include "lib/ui/geometry.h"

namespace core_ui::looks {

// 0x00RRGGBB.
using Colour = std::uint32_t;

struct Tinted {
  Colour colour = 0;
  float opacity = 1;
  bool operator==(const Tinted&) const = default;
};

struct Surface {
  std::optional<Tinted> shadow;
  Tinted fill;
  Colour text = 0;
  Colour muted = 0;
  Tinted layer1, layer2, layer3, layer4, layer5, layer6, layer7;
  bool operator==(const Surface&) const = default;
};

struct AccentSet {
  Colour light_accent = 0x5F7434;
  Colour light_accent_soft = 0xEDF2E1;
  Colour dark_accent = 0x9CBB52;
  Colour dark_accent_soft = 0x2B3419;
  bool operator==(const AccentSet&) const = default;
};

struct LookPalette {
  Surface ground, pane, raised, glass;
  Colour accent_on_white = 0;
  Colour on_accent = 0xFFFFFF;
  Colour accent = 0;
  Colour accent_soft = 0;
  bool dark = false;
  std::uint8_t transparency = 0;
  bool operator==(const LookPalette&) const = default;
};

enum class Token : std::uint8_t {
  Fill = 0,
  FillSelected = 1,
  FillSelectedAlt = 2,
  Raised = 3,
  Text = 4,
  TextMuted = 5,
  Line = 6,
  Faint = 7,
  Accent = 8,
  AccentSoft = 9,
  Available = 10,
  Away = 11,
  Busy = 12,
  DoNotDisturb = 13,
  Offline = 14,
  Caution = 15,
  CautionStrong = 16,
  CautionGround = 17,
  Alert = 18,
  AlertGround = 19,
  Custom = 20,
};

// A token; only `Custom` carries a colour of its own.
struct ColourToken {
  Token kind = Token::Fill;
  Colour carried = 0;
  constexpr ColourToken(Token k) : kind(k) {}  // NOLINT: tokens are named as their kinds
  static constexpr ColourToken custom(Colour c) {
    ColourToken t(Token::Custom);
    t.carried = c;
    return t;
  }
};

// Read by the paint path without locks; each value on its own.
struct LookState {
  std::atomic<bool> dark{false};
  std::atomic<bool> high_contrast{false};
  // Set while a view paints straight onto the window ground.
  std::atomic<bool> on_ground{false};
  std::atomic<std::uint8_t> transparency{0};  // percent, 0..100
  std::atomic<bool> system_transparency{true};
  std::atomic<std::uint32_t> zoom{100};  // percent, 80..150
};
LookState& look_state();

// Kit lengths are given at zoom 100.
float zoomed(float px);

void set_accent_set(const AccentSet& accents);
// The stored set, or the default one when none was stored.
AccentSet accent_set();

LookPalette look_snapshot();
LookPalette derive_palette(bool dark, std::uint8_t transparency, const AccentSet& accents);

Colour token_colour(ColourToken token);
Colour look_token_colour(ColourToken token);
// `look_token_colour` while on the ground, else `token_colour`.
Colour resolve(ColourToken token);
ui::Hsla token_hsla(ColourToken token, float opacity);
// For tokens 3, 6, 7 and 9: the layer mixed into the ground, to be painted
// translucently instead of the opaque mix.
std::optional<ui::Rgba> ground_overlay(ColourToken token);
ui::Hsla main_text_hsla();

Tinted tint(bool dark, std::uint8_t transparency, Colour colour);
ui::Rgba tint_rgba(Colour colour);

// The colour darkened until white text on it reaches a contrast of 4.5.
Colour ensure_contrast(Colour colour);
Colour mix_colour(Colour a, Colour b, float f);

// Conversions for the UI framework.
ui::Rgba to_rgba(Colour c, float opacity = 1);
ui::Hsla to_hsla(Colour c, float opacity = 1);
// Alpha cut to whole 255ths, as the framework's colours are stored.
float byte_opacity(float opacity);

}  // namespace core_ui::looks
