#include "lib/widgets/button.h"

#include "lib/widgets/focus.h"
#include "lib/widgets/theme.h"
#include "lib/widgets/tooltip.h"

namespace widgets {
namespace {

ButtonColors colors_of(ButtonVariant v, const Theme& t) {
  using C = ThemeColor;
  auto from = [&](C bg, C fg, C hover, C active) {
    return ButtonColors{t.color(bg), t.color(fg), t.color(hover), t.color(active)};
  };
  switch (v) {
    case ButtonVariant::Primary:
      return from(C::ButtonPrimaryBackground, C::ButtonPrimaryForeground, C::ButtonPrimaryHoverBackground,
                  C::ButtonPrimaryActiveBackground);
    case ButtonVariant::Danger:
      return from(C::ButtonDangerBackground, C::ButtonDangerForeground, C::ButtonDangerHoverBackground,
                  C::ButtonDangerActiveBackground);
    case ButtonVariant::Ghost:
      return from(C::ButtonBackground, C::ButtonForeground, C::ButtonHoverBackground,
                  C::ButtonActiveBackground);
    case ButtonVariant::Secondary:
    case ButtonVariant::Custom:
      break;
  }
  return from(C::ButtonSecondaryBackground, C::ButtonSecondaryForeground, C::ButtonSecondaryHoverBackground,
              C::ButtonSecondaryActiveBackground);
}

}  // namespace

float Button::height(ControlSize s) {
  switch (s) {
    case ControlSize::XSmall:
      return 20;
    case ControlSize::Small:
      return 24;
    case ControlSize::Medium:
      return 32;
    case ControlSize::Large:
      return 36;
  }
  return 32;
}

ui::AnyElement Button::render(ui::Window& window, ui::App& app) {
  const Theme& t = theme(app);
  const ButtonColors c = variant_ == ButtonVariant::Custom && colors_ ? *colors_ : colors_of(variant_, t);
  const ui::FocusHandle focus = focus_handle_for(window, id_, !disabled_);
  const bool ring = !disabled_ && shows_focus_ring(window, focus);
  const float h = height(size_);
  const bool icon_only = label_.empty() && icon_ && children_.empty();
  const float pad = icon_only ? 0.f
                              : (size_ == ControlSize::XSmall  ? 6.f
                                 : size_ == ControlSize::Small ? 8.f
                                                               : 12.f);
  const float text =
      size_ == ControlSize::XSmall || size_ == ControlSize::Small ? t.font_size - 2 : t.font_size;
  const ui::Rgba rest = selected_ ? t.color(ThemeColor::AccentBackground) : c.color;

  auto root = ui::div()
                  .id(id_)
                  .flex_row()
                  .items_center()
                  .justify_center()
                  .gap(6)
                  .h(h)
                  .min_w(icon_only ? h : 0.f)
                  .when(icon_only, [&](ui::Div& d) { d.w(h); })
                  .px(pad)
                  .rounded(t.radius)
                  .bg(rest)
                  .text_color(c.foreground)
                  .text_size(text)
                  .font_family(t.font_family)
                  .font_weight(selected_ ? 600 : 500)
                  .whitespace_nowrap()
                  .flex_none()
                  .role(ui::Role::Button)
                  .disabled(disabled_)
                  .track_focus(focus);
  if (!accessible_name_.empty())
    root.accessible_name(accessible_name_);
  if (tooltip_)
    root.tooltip(tooltip_builder(std::move(*tooltip_)));
  if (variant_ == ButtonVariant::Secondary)
    root.border(1).border_color(t.color(ThemeColor::Border));
  if (c.shadow)
    root.shadow({ui::Rgba{0, 0, 0, 0.12f}, {0, 1}, 2, 0});
  if (ring)
    root.border(2).border_color(t.color(ThemeColor::Ring));
  if (icon_)
    root.child(widgets::icon(*icon_, size_ == ControlSize::Large ? ControlSize::Large : size_));
  if (!label_.empty())
    root.child(ui::text(label_));
  for (auto& child : children_)
    root.child(std::move(child));
  children_.clear();

  if (disabled_) {
    root.opacity(0.5f);
  } else {
    root.cursor_pointer()
        .hover([&](ui::Refinement& r) {
          r.bg(selected_ ? t.color(ThemeColor::AccentBackground) : c.hover);
          if (c.hover_frame && !ring)
            r.border_color(*c.hover_frame);
        })
        .active([&](ui::Refinement& r) { r.bg(c.active); });
    if (on_click_) {
      auto click = on_click_;
      root.on_click([click](const ui::ClickEvent& e, ui::Window& w, ui::App& a) { click(e, w, a); })
          .on_key_down([click](const ui::KeyDownEvent& e, ui::Window& w, ui::App& a) {
            const auto& k = e.keystroke;
            if (k.modifiers.any() || (k.key != "enter" && k.key != "space"))
              return;
            click(ui::ClickEvent{}, w, a);
            w.stop_propagation();
          });
    }
  }
  root.refine(refine_);
  for (auto& f : decorate_)
    root = f(std::move(root));
  return root;
}

}  // namespace widgets
