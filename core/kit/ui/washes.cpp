#include "core/kit/ui/washes.h"

#include <algorithm>
#include <cmath>

#include "core/kit/ui/looks.h"

namespace core_ui::looks {
namespace {

ui::Rgba hsl_to_rgb(ui::Hsla c) {
  if (c.s == 0)
    return {c.l, c.l, c.l, 1};
  const float q = c.l < 0.5f ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
  const float p = 2 * c.l - q;
  auto channel = [&](float t) {
    t -= std::floor(t);
    if (t < 1.f / 6)
      return p + (q - p) * 6 * t;
    if (t < 0.5f)
      return q;
    if (t < 2.f / 3)
      return p + (q - p) * (2.f / 3 - t) * 6;
    return p;
  };
  return {channel(c.h + 1.f / 3), channel(c.h), channel(c.h - 1.f / 3), 1};
}

Washes washes_from_channels(float r, float g, float b) {
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float l = (max + min) / 2;
  float s = 0;
  float h = 0;
  if (max != min) {
    if (l != 0 && l != 1)
      s = l < 0.5f ? (max - min) / (2 * l) : (max - min) / (2 - 2 * l);
    const float d = max - min;
    float sector = 0;
    if (max == r)
      sector = (g - b) / d;
    else if (max == g)
      sector = (b - r) / d + 2;
    else
      sector = (r - g) / d + 4;
    if (sector < 0)
      sector += 6;
    h = sector / 6;
  }
  const bool light = 0.2126f * r + 0.7152f * g + 0.0722f * b >= 0.5f;
  auto at = [&](float a) { return ui::Hsla{h, s, l, a}; };
  if (light)
    return {at(0.10f), at(0.16f), at(0.14f), at(0.18f)};
  return {at(0.06f), at(0.11f), at(0.09f), at(0.12f)};
}

}  // namespace

Washes washes_of(ui::Hsla colour) {
  const ui::Rgba c = hsl_to_rgb(colour);
  auto clamp01 = [](float v) { return std::clamp(v, 0.f, 1.f); };
  return washes_from_channels(clamp01(c.r), clamp01(c.g), clamp01(c.b));
}

Washes washes_of(ui::Rgba colour) {
  return washes_from_channels(colour.r, colour.g, colour.b);
}

ui::Hsla press_wash_of(ui::Hsla colour) {
  return washes_of(colour).press;
}

Washes main_text_washes() {
  ui::Hsla text = main_text_hsla();
  text.a = 1;
  return washes_of(text);
}

ui::Div hover_main_wash(ui::Div element) {
  const ui::Rgba wash = main_text_washes().hover;
  return std::move(element).hover([&](ui::Refinement& r) { r = ui::Refinement().bg(wash); });
}

ui::Div active_main_wash(ui::Div element) {
  const ui::Rgba wash = main_text_washes().press;
  return std::move(element).active([&](ui::Refinement& r) { r = ui::Refinement().bg(wash); });
}

}  // namespace core_ui::looks
