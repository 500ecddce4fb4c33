#include "core/kit/ui/component_theme.h"

#include <atomic>
#include <bit>
#include <initializer_list>
#include <utility>

#include "core/kit/ui/looks.h"
#include "core/kit/ui/washes.h"
#include "lib/ui/system.h"

namespace core_ui::looks {
namespace {

using widgets::ThemeColor;
using TC = ThemeColor;

std::atomic<std::uint32_t>& last_key() {
  static std::atomic<std::uint32_t> key{0xFFFFFFFF};
  return key;
}

bool high_contrast() {
  return look_state().high_contrast.load(std::memory_order_relaxed);
}
bool on_ground() {
  return look_state().on_ground.load(std::memory_order_relaxed);
}

// A token as the theme takes it: opaque, or the ground's own translucent layer for the
// tokens that are overlays there.
ui::Hsla token(Token k, bool overlay_on_ground = false) {
  if (overlay_on_ground && on_ground() && !high_contrast()) {
    if (auto o = ground_overlay(k)) {
      const auto packed = (static_cast<Colour>(std::lround(o->r * 255)) << 16) |
                          (static_cast<Colour>(std::lround(o->g * 255)) << 8) |
                          static_cast<Colour>(std::lround(o->b * 255));
      return to_hsla(packed, o->a);
    }
  }
  return to_hsla(resolve(k));
}

using Keys = std::initializer_list<ThemeColor>;

void fill(widgets::ThemeColors& c, ui::Hsla v, Keys keys) {
  for (ThemeColor k : keys)
    c[k] = v;
}

}  // namespace

TextTints text_tints(ui::Hsla text) {
  const Washes w = washes_of(text);
  return {w.hover, w.press, w.selected, w.selected_touch};
}

DerivedColours derive_colours() {
  DerivedColours d;
  const TextTints tints = text_tints(main_text_hsla());
  d.hover_tint = tints.hover;
  d.pressed_tint = tints.pressed;
  d.selected_tint = tints.selected;
  const bool hc = high_contrast();
  d.accent = to_hsla(hc ? 0xFFFF00 : look_snapshot().accent_on_white);
  const ui::Rgba a = d.accent;
  auto byte = [](float v) { return static_cast<Colour>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  d.accent_85 = to_hsla((byte(a.r) << 16) | (byte(a.g) << 8) | byte(a.b), 0.85f);
  d.on_accent = to_hsla(hc ? 0x000000 : look_snapshot().on_accent);
  return d;
}

void build_theme(const DerivedColours& d, widgets::Theme& theme) {
  using namespace std::chrono;
  auto timing = [](milliseconds ms) -> widgets::Nanos {
    return ui::client_area_animations() ? duration_cast<nanoseconds>(ms) : nanoseconds(0);
  };
  auto& t = theme.transitions;
  t.hover = timing(milliseconds(120));
  t.press = timing(milliseconds(140));
  t.open = timing(milliseconds(180));
  t.caret = {timing(milliseconds(120)), 1.0f, 0.001f, true};
  t.dialog = {timing(milliseconds(180)), 0.85f, 0.1f, 1};

  const float z = static_cast<float>(look_state().zoom.load(std::memory_order_relaxed));
  theme.font_family = "Segoe UI Variable Text";
  theme.mono_font_family = "JetBrains Mono";
  theme.font_size = z * 14 / 100;
  theme.mono_font_size = z * 13 / 100;
  theme.radius = z * 8 / 100;
  theme.radius_lg = z * 10 / 100;
  theme.shadow = false;

  const bool dark = look_state().dark.load(std::memory_order_relaxed);
  const bool hc = high_contrast();
  auto& c = theme.colors;
  const ui::Hsla transparent{0, 0, 0, 0};
  fill(c, token(Token::Fill),
       {TC::Background,
        TC::ListBackground,
        TC::ListEvenBackground,
        TC::ListHeadBackground,
        TC::TableBackground,
        TC::TableEvenBackground,
        TC::TableHeadBackground,
        TC::TableFootBackground,
        TC::TitleBarBackground,
        TC::StatusBarBackground,
        TC::SliderThumbBackground,
        TC::SwitchThumbBackground,
        TC::DangerForeground,
        TC::WarningForeground,
        TC::SuccessForeground,
        TC::InfoForeground,
        TC::ButtonDangerForeground,
        TC::ButtonWarningForeground,
        TC::ButtonSuccessForeground,
        TC::ButtonInfoForeground});
  fill(c, token(Token::FillSelected),
       {TC::SidebarBackground, TC::SkeletonBackground, TC::DescriptionListLabelBackground});
  fill(c, token(Token::FillSelectedAlt), {TC::MutedBackground});
  fill(c, token(Token::Raised, true),
       {TC::PopoverBackground, TC::AccordionBackground, TC::GroupBoxBackground});
  fill(c, token(Token::Text),
       {TC::Foreground, TC::Caret, TC::AccentForeground, TC::PopoverForeground, TC::SecondaryForeground,
        TC::ButtonForeground, TC::ButtonSecondaryForeground, TC::TabActiveForeground, TC::GroupBoxForeground,
        TC::SidebarForeground, TC::SidebarAccentForeground});
  fill(c, token(Token::TextMuted),
       {TC::MutedForeground, TC::TabForeground, TC::TableHeadForeground, TC::TableFootForeground,
        TC::DescriptionListLabelForeground});
  fill(c, token_hsla(Token::TextMuted, 0.45f), {TC::ScrollbarThumbBackground});
  fill(c, token_hsla(Token::TextMuted, 0.70f), {TC::ScrollbarThumbHoverBackground});
  fill(c, token(Token::Line, true),
       {TC::Border, TC::WindowBorder, TC::SidebarBorder, TC::TableRowBorder, TC::TitleBarBorder,
        TC::StatusBarBorder});
  fill(c, token(Token::Faint, true), {TC::InputBorder, TC::SwitchBackground});
  fill(c, token(Token::Accent),
       {TC::Link, TC::LinkHover, TC::LinkActive, TC::DragBorder, TC::ProgressBarBackground,
        TC::SliderBackground, TC::InfoBackground, TC::InfoActiveBackground, TC::SuccessBackground,
        TC::SuccessActiveBackground, TC::ButtonInfoBackground, TC::ButtonInfoActiveBackground,
        TC::ButtonSuccessBackground, TC::ButtonSuccessActiveBackground, TC::BaseGreen});
  fill(c, token_hsla(Token::Accent, 0.85f),
       {TC::InfoHoverBackground, TC::SuccessHoverBackground, TC::ButtonInfoHoverBackground,
        TC::ButtonSuccessHoverBackground});
  fill(c, token_hsla(Token::Accent, 0.12f), {TC::DropTargetBackground});
  {
    const ui::Rgba f = to_rgba(resolve(Token::Fill));
    const float y = 0.2126f * f.r * 255 + 0.7152f * f.g * 255 + 0.0722f * f.b * 255;
    fill(c, token_hsla(Token::Accent, y < 128 ? 0.32f : 0.40f), {TC::SelectionBackground});
  }
  fill(c, token(Token::AccentSoft, true), {TC::BaseGreenLight});
  fill(c, token(Token::Caution),
       {TC::WarningBackground, TC::WarningActiveBackground, TC::ButtonWarningBackground,
        TC::ButtonWarningActiveBackground, TC::BaseYellow});
  fill(c, token_hsla(Token::Caution, 0.85f), {TC::WarningHoverBackground, TC::ButtonWarningHoverBackground});
  fill(c, token(Token::CautionGround), {TC::BaseYellowLight});
  fill(c, token(Token::Alert),
       {TC::DangerBackground, TC::DangerActiveBackground, TC::ButtonDangerBackground,
        TC::ButtonDangerActiveBackground, TC::BaseRed});
  fill(c, token_hsla(Token::Alert, 0.85f), {TC::DangerHoverBackground, TC::ButtonDangerHoverBackground});
  fill(c, token(Token::AlertGround), {TC::BaseRedLight});
  fill(c, d.hover_tint,
       {TC::SecondaryHoverBackground, TC::ButtonHoverBackground, TC::ButtonSecondaryHoverBackground,
        TC::ListHoverBackground, TC::TableHoverBackground, TC::TabBarSegmentedBackground});
  fill(c, d.pressed_tint,
       {TC::SecondaryActiveBackground, TC::ButtonActiveBackground, TC::ButtonSecondaryActiveBackground});
  fill(c, d.selected_tint,
       {TC::AccentBackground, TC::ListActiveBackground, TC::TableActiveBackground,
        TC::SidebarAccentBackground});
  fill(c, d.accent,
       {TC::PrimaryBackground, TC::PrimaryActiveBackground, TC::ButtonPrimaryBackground,
        TC::ButtonPrimaryActiveBackground, TC::SidebarPrimaryBackground});
  fill(c, d.accent_85, {TC::PrimaryHoverBackground, TC::ButtonPrimaryHoverBackground});
  fill(c, d.on_accent, {TC::PrimaryForeground, TC::ButtonPrimaryForeground, TC::SidebarPrimaryForeground});
  fill(c, transparent,
       {TC::SecondaryBackground, TC::ButtonBackground, TC::ButtonSecondaryBackground, TC::TabBackground,
        TC::TabActiveBackground, TC::TabBarBackground, TC::ScrollbarBackground, TC::ListActiveBorder,
        TC::TableActiveBorder});
  if (hc)
    c[TC::Ring] = to_hsla(0xFFFFFF);
  else
    c[TC::Ring] = dark ? to_hsla(0xFFFFFF, 1.f) : to_hsla(0x000000, 228 / 255.f);
  c[TC::Overlay] = ui::Hsla{0, 0, 0, (dark ? 153 : 71) / 255.f};
}

std::uint32_t look_key() {
  const auto& s = look_state();
  const AccentSet accents = accent_set();
  const bool hc = s.high_contrast.load(std::memory_order_relaxed);
  std::uint32_t mode = (s.dark.load(std::memory_order_relaxed) ? 1u : 0u) | (hc ? 2u : 0u);
  std::uint32_t transparency =
      (!hc && s.system_transparency.load(std::memory_order_relaxed)) ? std::uint32_t{s.transparency} << 2 : 0;
  std::uint32_t zoom = s.zoom.load(std::memory_order_relaxed) << 9;
  const std::uint32_t fold = (std::rotl(accents.dark_accent, 7) ^ accents.light_accent) * 0xF3620000u;
  return (mode | transparency | zoom) ^ fold;
}

bool apply_looks(ui::App& app) {
  const std::uint32_t key = look_key();
  if (last_key().exchange(key) == key)
    return false;
  const DerivedColours derived = derive_colours();
  widgets::Theme& theme = widgets::theme_mut(app);
  const widgets::ThemeColors old_colors = theme.colors;
  const std::string family = theme.font_family, mono = theme.mono_font_family;
  const widgets::ThemeMode mode = theme.mode;
  build_theme(derived, theme);
  widgets::colors_changed(theme, old_colors);
  if (theme.font_family != family || theme.mono_font_family != mono || theme.mode != mode) {
    widgets::refresh_fonts(app);
    widgets::refresh_mono_fonts(app);
  }
  widgets::theme_changed(app);
  return true;
}

}  // namespace core_ui::looks
