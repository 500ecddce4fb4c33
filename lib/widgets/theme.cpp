#include "lib/widgets/theme.h"

#include <algorithm>

#include "lib/widgets/bindings.h"
#include "lib/widgets/fonts.h"

namespace widgets {
namespace {

constexpr std::string_view kKeys[] = {
#define WIDGETS_THEME_KEY(name, key) key,
    WIDGETS_THEME_COLORS(WIDGETS_THEME_KEY)
#undef WIDGETS_THEME_KEY
};

ui::Hsla hex(std::uint32_t rgb, float a = 1) {
  const float r = ((rgb >> 16) & 0xFF) / 255.f, g = ((rgb >> 8) & 0xFF) / 255.f, b = (rgb & 0xFF) / 255.f;
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), l = (mx + mn) / 2, d = mx - mn;
  float s = 0, h = 0;
  if (d > 0) {
    s = l < 0.5f ? d / (mx + mn) : d / (2 - mx - mn);
    if (mx == r)
      h = (g - b) / d + (g < b ? 6 : 0);
    else if (mx == g)
      h = (b - r) / d + 2;
    else
      h = (r - g) / d + 4;
    h /= 6;
  }
  return {h, s, l, a};
}

bool ends_with(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
bool starts_with(std::string_view s, std::string_view head) {
  return s.substr(0, head.size()) == head;
}

}  // namespace

std::string_view schema_key(ThemeColor c) {
  return kKeys[static_cast<std::size_t>(c)];
}

std::optional<ThemeColor> color_by_key(std::string_view key) {
  for (std::size_t i = 0; i < kThemeColorCount; ++i)
    if (kKeys[i] == key)
      return static_cast<ThemeColor>(i);
  return std::nullopt;
}

// The library's own look, before the program lays its looks over it: neutral
// greys with a blue primary. Assigned by the shape of each key, then the
// families that need their own hue.
ThemeColors Theme::default_colors(ThemeMode mode) {
  const bool dark = mode == ThemeMode::Dark;
  const ui::Hsla bg = hex(dark ? 0x18181B : 0xFFFFFF), fg = hex(dark ? 0xFAFAFA : 0x09090B);
  const ui::Hsla muted_fg = hex(dark ? 0xA1A1AA : 0x71717A), line = hex(dark ? 0x27272A : 0xE4E4E7);
  const ui::Hsla tint = hex(dark ? 0x27272A : 0xF4F4F5), none{0, 0, 0, 0};
  struct Family {
    std::string_view prefix;
    std::uint32_t colour;
  };
  const Family families[] = {{"primary", dark ? 0x3B82F6u : 0x2563EBu},
                             {"button.primary", dark ? 0x3B82F6u : 0x2563EBu},
                             {"danger", 0xDC2626},
                             {"button.danger", 0xDC2626},
                             {"warning", 0xD97706},
                             {"button.warning", 0xD97706},
                             {"success", 0x16A34A},
                             {"button.success", 0x16A34A},
                             {"info", 0x0284C7},
                             {"button.info", 0x0284C7}};
  ThemeColors c;
  for (std::size_t i = 0; i < kThemeColorCount; ++i) {
    const std::string_view k = kKeys[i];
    ui::Hsla v = bg;
    if (ends_with(k, "foreground") || k == "caret")
      v = fg;
    if (starts_with(k, "muted.fore") || starts_with(k, "tab.fore") || ends_with(k, "head.foreground") ||
        ends_with(k, "foot.foreground") || ends_with(k, "label.foreground"))
      v = muted_fg;
    if (ends_with(k, "border") || k == "skeleton.background")
      v = line;
    if (ends_with(k, "hover.background") || ends_with(k, "active.background") || starts_with(k, "muted.") ||
        starts_with(k, "secondary.") || k == "accent.background" || k == "tab_bar.segmented.background")
      v = k == "muted.foreground" ? muted_fg : (ends_with(k, "foreground") ? fg : tint);
    for (const auto& f : families) {
      if (!starts_with(k, f.prefix) || k.size() <= f.prefix.size() || k[f.prefix.size()] != '.')
        continue;
      const std::string_view rest = k.substr(f.prefix.size() + 1);
      if (rest == "foreground")
        v = hex(0xFFFFFF);
      else if (rest == "hover.background")
        v = hex(f.colour, 0.85f);
      else if (ends_with(rest, "background"))
        v = hex(f.colour);
    }
    c.values[i] = v;
  }
  auto set = [&](ThemeColor k, ui::Hsla v) { c[k] = v; };
  set(ThemeColor::ButtonBackground, none);
  set(ThemeColor::ButtonSecondaryBackground, none);
  set(ThemeColor::TabBackground, none);
  set(ThemeColor::TabActiveBackground, none);
  set(ThemeColor::TabBarBackground, none);
  set(ThemeColor::ScrollbarBackground, none);
  set(ThemeColor::ListActiveBorder, none);
  set(ThemeColor::TableActiveBorder, none);
  set(ThemeColor::ScrollbarThumbBackground, hex(dark ? 0xA1A1AA : 0x71717A, 0.45f));
  set(ThemeColor::ScrollbarThumbHoverBackground, hex(dark ? 0xA1A1AA : 0x71717A, 0.7f));
  set(ThemeColor::SwitchBackground, hex(dark ? 0x3F3F46 : 0xD4D4D8));
  set(ThemeColor::SliderBackground, c[ThemeColor::PrimaryBackground]);
  set(ThemeColor::ProgressBarBackground, c[ThemeColor::PrimaryBackground]);
  set(ThemeColor::Link, c[ThemeColor::PrimaryBackground]);
  set(ThemeColor::LinkHover, c[ThemeColor::PrimaryBackground]);
  set(ThemeColor::LinkActive, c[ThemeColor::PrimaryBackground]);
  set(ThemeColor::DragBorder, c[ThemeColor::PrimaryBackground]);
  set(ThemeColor::DropTargetBackground, hex(0x2563EB, 0.12f));
  set(ThemeColor::Ring, hex(dark ? 0xFFFFFF : 0x000000, dark ? 1.f : 228 / 255.f));
  set(ThemeColor::SelectionBackground, hex(0x2563EB, 0.35f));
  set(ThemeColor::Overlay, hex(0x000000, dark ? 153 / 255.f : 71 / 255.f));
  set(ThemeColor::PopoverBackground, hex(dark ? 0x1F1F23 : 0xFFFFFF));
  set(ThemeColor::Chart1, hex(0x2563EB));
  set(ThemeColor::Chart2, hex(0x16A34A));
  set(ThemeColor::Chart3, hex(0xD97706));
  set(ThemeColor::Chart4, hex(0xDB2777));
  set(ThemeColor::Chart5, hex(0x7C3AED));
  set(ThemeColor::ChartBullish, hex(0x16A34A));
  set(ThemeColor::ChartBearish, hex(0xDC2626));
  set(ThemeColor::ChartGrid, line);
  set(ThemeColor::BaseBlue, hex(0x2563EB));
  set(ThemeColor::BaseBlueLight, hex(0xDBEAFE));
  set(ThemeColor::BaseMagenta, hex(0xC026D3));
  set(ThemeColor::BaseMagentaLight, hex(0xFAE8FF));
  set(ThemeColor::BaseCyan, hex(0x0891B2));
  set(ThemeColor::BaseCyanLight, hex(0xCFFAFE));
  set(ThemeColor::BaseGreen, hex(0x16A34A));
  set(ThemeColor::BaseGreenLight, hex(0xDCFCE7));
  set(ThemeColor::BaseRed, hex(0xDC2626));
  set(ThemeColor::BaseRedLight, hex(0xFEE2E2));
  set(ThemeColor::BaseYellow, hex(0xCA8A04));
  set(ThemeColor::BaseYellowLight, hex(0xFEF9C3));
  return c;
}

void init(ui::App& app) {
  if (!app.has_global<Theme>()) {
    Theme t;
    colors_changed(t, t.colors);
    app.set_global(std::move(t));
  }
  install_bindings(app);
  register_builtin_fonts();
}

const Theme& theme(const ui::App& app) {
  return app.global<Theme>();
}
Theme& theme_mut(ui::App& app) {
  return app.global_mut<Theme>();
}

void colors_changed(Theme& t, const ThemeColors& old_colors) {
  (void)old_colors;  // every derived colour depends on the new set alone
  const ui::Rgba ring = t.color(ThemeColor::Ring);
  t.derived.focus_ring = ring.with_alpha(ring.a * 0.9f);
  t.derived.disabled_text = t.color(ThemeColor::MutedForeground).fade(0.7f);
  t.derived.input_background = t.color(ThemeColor::ListBackground);
}

void refresh_fonts(ui::App& app) {
  ++theme_mut(app).font_generation;
}
void refresh_mono_fonts(ui::App& app) {
  ++theme_mut(app).font_generation;
}

void theme_changed(ui::App& app) {
  ++theme_mut(app).generation;
  app.refresh_windows();
}

}  // namespace widgets
