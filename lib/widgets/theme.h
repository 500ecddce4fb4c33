#pragma once

// The component library's theme: one record per app (a global), read by every
// component when it builds its elements. Colours are kept by their schema keys
// (theme_colors.def.h); the looks of the program overwrite most of them and
// then run the follow-up steps below in order.

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lib/ui/app.h"
#include "lib/ui/geometry.h"
#include "lib/widgets/theme_colors.def.h"

namespace widgets {

enum class ThemeColor : std::uint8_t {
#define WIDGETS_THEME_ENUM(name, key) name,
  WIDGETS_THEME_COLORS(WIDGETS_THEME_ENUM)
#undef WIDGETS_THEME_ENUM
};
#define WIDGETS_THEME_COUNT(name, key) +1
inline constexpr std::size_t kThemeColorCount = 0 WIDGETS_THEME_COLORS(WIDGETS_THEME_COUNT);
#undef WIDGETS_THEME_COUNT

std::string_view schema_key(ThemeColor c);
std::optional<ThemeColor> color_by_key(std::string_view key);

struct ThemeColors {
  std::array<ui::Hsla, kThemeColorCount> values{};
  ui::Hsla& operator[](ThemeColor c) { return values[static_cast<std::size_t>(c)]; }
  const ui::Hsla& operator[](ThemeColor c) const { return values[static_cast<std::size_t>(c)]; }
  ui::Rgba rgba(ThemeColor c) const { return (*this)[c]; }
};

enum class ThemeMode : std::uint8_t { Light, Dark };

using Nanos = std::chrono::nanoseconds;

// The five motion timings; a zero duration means no animation.
struct ThemeTransitions {
  Nanos hover{std::chrono::milliseconds(120)};
  Nanos press{std::chrono::milliseconds(140)};
  Nanos open{std::chrono::milliseconds(180)};  // popovers and menus
  struct Caret {
    Nanos duration{std::chrono::milliseconds(120)};
    float from = 1.0f;
    float settle = 0.001f;
    bool ease = true;
  } caret;
  struct Dialog {
    Nanos duration{std::chrono::milliseconds(180)};
    float from_opacity = 0.85f;
    float from_offset = 0.1f;  // of the dialog's height
    std::uint64_t steps = 1;
  } dialog;
};

struct Theme {
  ThemeColors colors = default_colors(ThemeMode::Light);
  std::string font_family = "Inter";
  std::string mono_font_family = "DejaVu Sans Mono";
  float font_size = 16;
  float mono_font_size = 13;
  float radius = 6;
  float radius_lg = 8;
  bool shadow = true;
  // Every notification of a window: its distance from the window's edges and its width.
  float notification_margin = 16;
  float notification_width = 320;
  ThemeMode mode = ThemeMode::Light;
  ThemeTransitions transitions;

  // What the library derives from the colours (kept up to date by `colors_changed`).
  struct Derived {
    ui::Rgba focus_ring;        // the ring at the opacity a focused control shows it
    ui::Rgba disabled_text;     // foreground faded for disabled controls
    ui::Rgba input_background;  // inputs take the list background
  } derived{};
  std::uint64_t generation = 0;  // bumped by `theme_changed`
  std::uint64_t font_generation = 0;

  static ThemeColors default_colors(ThemeMode mode);
  ui::Rgba color(ThemeColor c) const { return colors.rgba(c); }
};

// Installs the theme global and the library's key bindings; call once at start.
void init(ui::App& app);
// The theme global; a missing one is a start-up ordering fault and ends the program.
const Theme& theme(const ui::App& app);
Theme& theme_mut(ui::App& app);

// Follow-up steps after the theme was rebuilt, in the order callers run them.
void colors_changed(Theme& theme, const ThemeColors& old_colors);
void refresh_fonts(ui::App& app);
void refresh_mono_fonts(ui::App& app);
void theme_changed(ui::App& app);

}  // namespace widgets
