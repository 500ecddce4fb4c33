#include "core/kit/shell/toasts/badge.h"

#include <cmath>

#include "core/i18n/i18n.h"
#include "lib/ui/chrome.h"
#include "lib/ui/window.h"

namespace shell_toasts {

namespace {

// Three columns by five rows a glyph, leftmost column in the high bit.
constexpr std::uint8_t kGlyphs[11][5] = {
    {07, 05, 05, 05, 07},  // 0
    {02, 06, 02, 02, 07},  // 1
    {07, 01, 07, 04, 07},  // 2
    {07, 01, 07, 01, 07},  // 3
    {05, 05, 07, 01, 01},  // 4
    {07, 04, 07, 01, 07},  // 5
    {07, 04, 07, 05, 07},  // 6
    {07, 01, 02, 02, 02},  // 7
    {07, 05, 07, 05, 07},  // 8
    {07, 05, 07, 01, 07},  // 9
    {00, 02, 07, 02, 00},  // +
};
constexpr int kPlus = 10;

void draw_glyph(BadgePixels& pixels, int glyph, int x0) {
  for (int row = 0; row < 5; ++row) {
    for (int col = 0; col < 3; ++col) {
      if (!(kGlyphs[glyph][row] & (4 >> col)))
        continue;
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx)
          pixels[static_cast<std::size_t>((3 + row * 2 + dy) * 16 + x0 + col * 2 + dx)] = 0xFFFFFFFFu;
      }
    }
  }
}

}  // namespace

std::optional<BadgePixels> badge_pixels(std::uint64_t count) {
  if (count == 0)
    return std::nullopt;
  BadgePixels pixels{};
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double r = std::hypot(x + 0.5 - 8.0, y + 0.5 - 8.0);
      const double coverage = std::clamp(8.5 - r, 0.0, 1.0);
      if (coverage <= 0)
        continue;
      const auto alpha = static_cast<std::uint32_t>(coverage * 255);
      pixels[static_cast<std::size_t>(y * 16 + x)] =
          alpha << 24 | (196 * alpha / 255) << 16 | (43 * alpha / 255) << 8 | (28 * alpha / 255);
    }
  }
  if (count <= 9) {
    draw_glyph(pixels, static_cast<int>(count), 5);
  } else {
    draw_glyph(pixels, 9, 1);
    draw_glyph(pixels, kPlus, 8);
  }
  return pixels;
}

std::string badge_description(std::uint64_t count) {
  if (count == 0)
    return {};
  return core_i18n::tr("{n} nepřečtených", {{"n", std::to_string(count)}});
}

void set_badge(ui::Window& window, std::uint64_t count) {
  window.set_badge(ui::TaskbarBadge::of_count(count));
}

}  // namespace shell_toasts
