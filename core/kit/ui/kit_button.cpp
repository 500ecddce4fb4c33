#include "core/kit/ui/kit_button.h"

#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/look_helpers.h"
#include "lib/widgets/button.h"

namespace core_ui::button {
std::string button_name(const Button& b) {
  if (!b.badge || *b.badge == 0)
    return b.label;
  return b.label + ", " + (*b.badge >= 100 ? std::string("99+") : std::to_string(*b.badge));
}

std::optional<std::string> tooltip_text(const Button& b) {
  const std::string keys = b.keys.value_or("");
  if (b.variant <= 1)
    return looks::tip_text(button_name(b), keys);
  if (b.tip)
    return looks::tip_text(*b.tip, keys);
  if (b.keys || b.hide_label)
    return looks::tip_text(b.label, keys);
  return std::nullopt;
}

ui::AnyElement Button::render(ui::Window&, ui::App&) {
  using looks::Token;
  const auto& look = looks::look_state();
  const bool hc = look.high_contrast;
  auto out = widgets::button(id).accessible_name(button_name(*this)).disabled(disabled);
  if (auto tip = tooltip_text(*this))
    out.tooltip(std::move(*tip));
  widgets::ButtonColors c{ui::transparent_black(), looks::main_text_hsla(), ui::transparent_black(),
                          ui::transparent_black()};
  const looks::TextTints tints = looks::text_tints(looks::main_text_hsla());
  c.hover = tints.hover;
  c.active = tints.pressed;
  ui::Refinement r;
  // The frame: a light line in light mode, a dark one in dark mode, none in high contrast.
  const ui::Rgba frame =
      hc ? ui::transparent_black() : (look.dark ? ui::black() : ui::white()).with_alpha(179 / 255.f);
  r.border(1).border_color(ui::transparent_black());
  c.hover_frame = frame;
  switch (variant) {
    case 0:
      r.px(looks::zoomed(6));
      break;
    case 1: {
      c.foreground = looks::token_hsla(Token::TextMuted, 1);
      c.hover = tints.hover;
      c.active = looks::state_overlay_of(tints.hover);
      r.px(looks::zoomed(6));
      break;
    }
    case 2:
    case 3:
      r.px(looks::zoomed(12)).font_weight(600);
      if (variant == 3 && !raised_off_a && !raised_off_b)
        c.color = looks::to_rgba(looks::resolve(Token::Line));
      break;
    default:
      r.px(looks::zoomed(12));
      break;
  }
  if (colours) {
    c.hover_frame = frame;
    c.foreground = looks::to_rgba(colours->ink);
    r.font_weight(colours->bold ? 600 : 400).gap(looks::zoomed(8));
    if (colours->kind & 1) {
      const float a = colours->fill_opacity;
      c.color = looks::to_rgba(colours->fill, a);
      c.hover = looks::to_rgba(colours->fill, 0.9f * a);
      c.active = looks::to_rgba(colours->fill, 0.8f * a);
    } else {
      const looks::TextTints ink = looks::text_tints(looks::to_hsla(colours->ink));
      c.color = ui::transparent_black();
      c.hover = ink.hover;
      c.active = ink.pressed;
    }
  }
  out.custom(c);
  if (text_colour || colours) {
    const ui::Rgba ink = looks::to_rgba(text_colour.value_or(colours ? colours->ink : 0));
    out.child(ui::div().flex_row().items_center().text_color(ink).child(std::move(content)));
  } else {
    out.child(std::move(content));
  }
  if (variant >= 2 && !hide_label)
    out.label(label);
  if (size)
    r.w(size->first).h(size->second);
  if (disabled)
    r.opacity(0.4f);
  if (!disabled && on_click)
    out.on_click(std::move(on_click));
  for (auto& child : children)
    out.child(std::move(child));
  r.merge(style);
  out.refine(std::move(r));
  return out;
}

}  // namespace core_ui::button
