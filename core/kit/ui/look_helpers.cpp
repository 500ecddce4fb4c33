#include "core/kit/ui/look_helpers.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/kit/ui/settings_file.h"
#include "core/kit/ui/washes.h"

namespace core_ui::looks {
namespace {

float luma(Colour c) {
  return 0.2126f * static_cast<float>((c >> 16) & 0xFF) + 0.7152f * static_cast<float>((c >> 8) & 0xFF) +
         0.0722f * static_cast<float>(c & 0xFF);
}

Colour blend(Colour a, Colour b, float t) {
  auto ch = [&](int shift) {
    const float x = static_cast<float>((a >> shift) & 0xFF), y = static_cast<float>((b >> shift) & 0xFF);
    return static_cast<Colour>(std::clamp(std::round(x * (1 - t) + y * t), 0.f, 255.f));
  };
  return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

}  // namespace

std::string tip_text(std::string_view label, std::string_view keys) {
  if (settings::trim(keys).empty())
    return std::string(label);
  return std::string(label) + " (" + std::string(keys) + ")";
}

ui::Rgba kit_colour(ColourToken token) {
  const auto& s = look_state();
  if (s.on_ground.load(std::memory_order_relaxed) && !s.high_contrast.load(std::memory_order_relaxed))
    if (auto o = ground_overlay(token))
      return *o;
  return to_rgba(resolve(token));
}

ui::Hsla state_overlay_of(ui::Hsla c) {
  return press_wash_of(c);
}

std::pair<Colour, Colour> band_colours(Colour colour) {
  if (look_state().high_contrast)
    return {0x000000, 0xFFFFFF};
  const bool dark = look_state().dark;
  const Colour bg = mix_colour(dark ? 0x202020 : 0xF3F3F3, colour, dark ? 0.2f : 0.14f);
  return {bg, look_snapshot().ground.text};
}

std::array<Colour, 5> band_colour_set(Colour colour) {
  const auto [bg, fg] = band_colours(colour);
  if (look_state().high_contrast) {
    const Colour target = luma(fg) > 150 ? 0x0B0B0C : 0xFFFFFF;
    return {fg, fg, blend(bg, target, 0.14f), blend(bg, target, 0.19f), blend(bg, target, 0.24f)};
  }
  return {fg, fg, blend(bg, fg, 0.10f), blend(bg, fg, 0.14f), blend(bg, fg, 0.18f)};
}

bool is_openable_link(std::string_view text) {
  std::string t(settings::trim(text));
  if (t.size() < 7)
    return false;
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t.starts_with("https://") || t.starts_with("http://") || t.starts_with("mailto:");
}

float ease(std::uint8_t curve, float p) {
  p = std::clamp(p, 0.f, 1.f);
  switch (curve) {
    case 0:
      return 1 - std::pow(1 - p, 5.f);
    case 1:
      return p * p * p;
    case 2:
      return p < 0.5f ? 2 * p * p : 1 - (2 - 2 * p) * (2 - 2 * p) / 2;
    default:
      return p;
  }
}

}  // namespace core_ui::looks
