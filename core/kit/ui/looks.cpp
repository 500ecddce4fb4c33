#include "core/kit/ui/looks.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

namespace core_ui::looks {
namespace {

struct Accents {
  std::shared_mutex lock;
  std::optional<AccentSet> set;
};
Accents& accents() {
  static Accents a;
  return a;
}

int channel(Colour c, int shift) {
  return static_cast<int>((c >> shift) & 0xFF);
}
Colour pack(int r, int g, int b) {
  return (static_cast<Colour>(r) << 16) | (static_cast<Colour>(g) << 8) | static_cast<Colour>(b);
}
int clamp_byte(double v) {
  return static_cast<int>(std::clamp(std::round(v), 0.0, 255.0));
}

Colour high_contrast_colour(const ColourToken& t) {
  switch (t.kind) {
    case Token::Fill:
      return 0x000000;
    case Token::FillSelected:
    case Token::FillSelectedAlt:
      return 0x121212;
    case Token::Raised:
      return 0x000000;
    case Token::Text:
      return 0xFFFFFF;
    case Token::TextMuted:
      return 0xD8D8D8;
    case Token::Line:
      return 0xB4B4B4;
    case Token::Faint:
      return 0xFFFFFF;
    case Token::Accent:
      return 0xFFFF00;
    case Token::AccentSoft:
      return 0x3D3A00;
    case Token::Available:
      return 0x3FF23F;
    case Token::Away:
      return 0xFFD700;
    case Token::Busy:
    case Token::DoNotDisturb:
      return 0xFF5C5C;
    case Token::Offline:
      return 0xB4B4B4;
    case Token::Caution:
    case Token::CautionStrong:
      return 0xFFD700;
    case Token::CautionGround:
      return 0x2E2600;
    case Token::Alert:
      return 0xFF7A7A;
    case Token::AlertGround:
      return 0x3A1010;
    case Token::Custom:
      return t.carried;
  }
  return 0;
}

// Tokens 7 and 10-19 are fixed by mode; nothing else reaches here.
Colour fixed_colour(Token k, bool dark) {
  switch (k) {
    case Token::Faint:
      return dark ? 0x6D7076 : 0x8C8C89;
    case Token::Available:
      return dark ? 0x67C035 : 0x74D13C;
    case Token::Away:
      return dark ? 0xDCA832 : 0xF0B73A;
    case Token::Busy:
    case Token::DoNotDisturb:
      return dark ? 0xE5484D : 0xD13438;
    case Token::Offline:
      return dark ? 0x6F7277 : 0x8D8474;
    case Token::Caution:
      return dark ? 0xDCAC4E : 0xA87A1F;
    case Token::CautionStrong:
      return dark ? 0xDCAC4E : 0x845F16;
    case Token::CautionGround:
      return dark ? 0x382C13 : 0xFDF6E6;
    case Token::Alert:
      return dark ? 0xD8785F : 0xA44B35;
    case Token::AlertGround:
      return dark ? 0x3B2019 : 0xF7E9E4;
    default:
      return 0;
  }
}

Colour mix_layer(const Tinted& fill, const Tinted& layer) {
  return mix_colour(fill.colour, layer.colour, layer.opacity);
}

}  // namespace

LookState& look_state() {
  static LookState state;
  return state;
}

float zoomed(float px) {
  return px * static_cast<float>(look_state().zoom.load(std::memory_order_relaxed)) / 100.f;
}

void set_accent_set(const AccentSet& set) {
  std::unique_lock guard(accents().lock);
  accents().set = set;
}

AccentSet accent_set() {
  std::shared_lock guard(accents().lock);
  return accents().set.value_or(AccentSet{});
}

Colour mix_colour(Colour a, Colour b, float f) {
  const double k = std::clamp(f, 0.f, 1.f);
  auto mix = [&](int shift) {
    const double x = channel(a, shift), y = channel(b, shift);
    return clamp_byte(x + (y - x) * k);  // std::round rounds halves away from zero
  };
  return pack(mix(16), mix(8), mix(0));
}

Colour ensure_contrast(Colour c) {
  auto luminance = [](Colour v) {
    auto lin = [](int ch) {
      const double x = ch / 255.0;
      return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(channel(v, 16)) + 0.7152 * lin(channel(v, 8)) + 0.0722 * lin(channel(v, 0));
  };
  float k = 0;
  Colour current = c;
  for (;;) {
    if (k >= 1)
      break;
    const double l = luminance(current);
    if ((std::max(l, 1.0) + 0.05) / (std::min(l, 1.0) + 0.05) >= 4.5)
      break;
    k = std::clamp(k + 0.02f, 0.f, 1.f);
    auto dim = [&](int shift) { return clamp_byte(channel(c, shift) * (1.0 - static_cast<double>(k))); };
    current = pack(dim(16), dim(8), dim(0));
  }
  return current;
}

Tinted tint(bool dark, std::uint8_t transparency, Colour colour) {
  const Colour base = dark ? 0x202020 : 0xF3F3F3;
  const float factor = dark ? 0.2f : 0.14f;
  const float s = dark ? 1.f - 0.92f : 1.f - 0.97f;
  const float t = static_cast<float>(std::min<std::uint8_t>(transparency, 100)) / 100.f;
  return {mix_colour(base, colour, factor), 1.f - t * s};
}

LookPalette derive_palette(bool dark, std::uint8_t transparency, const AccentSet& accents) {
  const std::uint8_t t = std::min<std::uint8_t>(transparency, 100);
  const Colour over = dark ? 0xFFFFFF : 0x000000;
  const Colour tone = dark ? 0xECECEA : 0x1D1C1D;
  auto by_mode = [dark](float d, float l) { return dark ? d : l; };
  auto surface = [&](Tinted fill, Colour text, Colour muted, float layer4) {
    Surface s;
    s.fill = fill;
    s.text = text;
    s.muted = muted;
    s.layer1 = {over, by_mode(0.10f, 0.06f)};
    s.layer2 = {over, by_mode(0.16f, 0.11f)};
    s.layer3 = {over, by_mode(0.14f, 0.09f)};
    s.layer4 = {over, layer4};
    s.layer5 = {over, 0.09f};
    s.layer6 = {tone, 0.07f};
    s.layer7 = {tone, 0.12f};
    return s;
  };
  const Colour ground_text = dark ? 0xFFFFFF : 0x1A1A1A, ground_muted = dark ? 0xC5C5C5 : 0x5D5D5D;
  const Colour pane_text = dark ? 0xECECEA : 0x1D1C1D, pane_muted = dark ? 0xA6A5A2 : 0x5F5E5C;
  LookPalette p;
  p.ground = surface(tint(dark, t, accents.light_accent), ground_text, ground_muted, by_mode(0.07f, 0.06f));
  p.pane = surface({dark ? 0x1D1D1Cu : 0xF6F2EAu, 1.f - 0.3f * static_cast<float>(t) / 100.f}, pane_text,
                   pane_muted, 0.06f);
  p.raised = surface({dark ? 0x2A2A29u : 0xFBFAF7u, 1.f}, pane_text, pane_muted, 0.10f);
  p.raised.shadow = Tinted{0x000000, by_mode(0.4f, 0.18f)};
  p.glass = surface({0xFFFFFF, by_mode(0.06f, 0.7f)}, ground_text, ground_muted, by_mode(0.07f, 0.06f));
  p.accent_on_white = ensure_contrast(accents.light_accent);
  p.on_accent = 0xFFFFFF;
  p.accent = dark ? accents.dark_accent : accents.light_accent;
  p.accent_soft = dark ? accents.dark_accent_soft : accents.light_accent_soft;
  p.dark = dark;
  p.transparency = t;
  return p;
}

LookPalette look_snapshot() {
  const auto& s = look_state();
  const bool see = !s.high_contrast.load(std::memory_order_relaxed) &&
                   s.system_transparency.load(std::memory_order_relaxed);
  const std::uint8_t t = see ? s.transparency.load(std::memory_order_relaxed) : 0;
  return derive_palette(s.dark.load(std::memory_order_relaxed), t, accent_set());
}

Colour token_colour(ColourToken token) {
  if (look_state().high_contrast.load(std::memory_order_relaxed))
    return high_contrast_colour(token);
  if (token.kind == Token::Custom)
    return token.carried;
  const LookPalette p = look_snapshot();
  switch (token.kind) {
    case Token::Fill:
      return p.pane.fill.colour;
    case Token::FillSelected:
    case Token::FillSelectedAlt:
      return mix_layer(p.pane.fill, p.pane.layer3);
    case Token::Raised:
      return p.raised.fill.colour;
    case Token::Text:
      return p.pane.text;
    case Token::TextMuted:
      return p.pane.muted;
    case Token::Line:
      return mix_layer(p.pane.fill, p.pane.layer5);
    case Token::Accent:
      return p.accent;
    case Token::AccentSoft:
      return p.accent_soft;
    default:
      return fixed_colour(token.kind, p.dark);
  }
}

Colour look_token_colour(ColourToken token) {
  if (look_state().high_contrast.load(std::memory_order_relaxed))
    return high_contrast_colour(token);
  switch (token.kind) {
    case Token::Fill:
    case Token::FillSelected:
    case Token::Raised:
    case Token::Text:
    case Token::TextMuted:
    case Token::Line:
    case Token::Faint:
    case Token::Accent:
    case Token::AccentSoft:
      break;
    default:
      return token_colour(token);
  }
  const LookPalette p = look_snapshot();
  const Surface& g = p.ground;
  switch (token.kind) {
    case Token::Fill:
    case Token::FillSelected:
      return g.fill.colour;
    case Token::Raised:
      return mix_colour(g.fill.colour, p.glass.fill.colour, p.glass.fill.opacity);
    case Token::Text:
      return g.text;
    case Token::TextMuted:
      return g.muted;
    case Token::Line:
      return mix_layer(g.fill, g.layer5);
    case Token::Faint:
      return mix_layer(g.fill, g.layer4);
    case Token::Accent:
      return p.accent;
    default:
      return mix_layer(g.fill, g.layer3);  // AccentSoft
  }
}

Colour resolve(ColourToken token) {
  return look_state().on_ground.load(std::memory_order_relaxed) ? look_token_colour(token)
                                                                : token_colour(token);
}

float byte_opacity(float opacity) {
  return std::floor(std::clamp(opacity, 0.f, 1.f) * 255.f) / 255.f;
}

ui::Hsla token_hsla(ColourToken token, float opacity) {
  return to_hsla(resolve(token), byte_opacity(opacity));
}

std::optional<ui::Rgba> ground_overlay(ColourToken token) {
  const LookPalette p = look_snapshot();
  auto rgba = [](const Tinted& t) { return to_rgba(t.colour, t.opacity); };
  switch (token.kind) {
    case Token::Raised:
      return rgba(p.glass.fill);
    case Token::Line:
      return rgba(p.ground.layer5);
    case Token::Faint:
      return rgba(p.ground.layer4);
    case Token::AccentSoft:
      return rgba(p.ground.layer3);
    default:
      return std::nullopt;
  }
}

ui::Hsla main_text_hsla() {
  const auto& s = look_state();
  if (s.on_ground.load(std::memory_order_relaxed)) {
    if (s.high_contrast.load(std::memory_order_relaxed))
      return to_hsla(0xFFFFFF);
    return to_hsla(look_snapshot().ground.text);
  }
  return to_hsla(token_colour(Token::Text));
}

ui::Rgba tint_rgba(Colour colour) {
  const LookPalette p = look_snapshot();
  const Colour base = p.dark ? 0x202020 : 0xF3F3F3;
  return to_rgba(mix_colour(base, colour, p.dark ? 0.2f : 0.14f), p.ground.fill.opacity);
}

ui::Rgba to_rgba(Colour c, float opacity) {
  return {channel(c, 16) / 255.f, channel(c, 8) / 255.f, channel(c, 0) / 255.f,
          std::clamp(opacity, 0.f, 1.f)};
}

ui::Hsla to_hsla(Colour c, float opacity) {
  const float r = channel(c, 16) / 255.f, g = channel(c, 8) / 255.f, b = channel(c, 0) / 255.f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b});
  const float l = (mx + mn) / 2, d = mx - mn;
  float s = 0;
  if (l != 0 && l != 1)
    s = l < 0.5f ? d / (2 * l) : d / (2 - 2 * l);
  float h = 0;
  if (d != 0) {
    if (mx == r) {
      h = std::fmod((g - b) / d, 6.f);
      if (h < 0)
        h += 6;
      h /= 6;
    } else if (mx == g) {
      h = ((b - r) / d + 2) / 6;
    } else {
      h = ((r - g) / d + 4) / 6;
    }
  }
  return {h, s, l, std::clamp(opacity, 0.f, 1.f)};
}

}  // namespace core_ui::looks
