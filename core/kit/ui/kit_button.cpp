#include "core/kit/ui/kit_button.h"

#include <memory>
#include <utility>

#include "core/i18n/i18n.h"
#include "core/kit/ui/chrome_colours.h"
#include "core/kit/ui/component_theme.h"
#include "core/kit/ui/labels.h"
#include "core/kit/ui/look_helpers.h"
#include "core/kit/ui/touch.h"
#include "core/kit/ui/washes.h"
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

widgets::Button button_look(Button&& b, ui::Window& window, ui::App& app) {
  return b.look(window, app);
}

widgets::Button Button::look(ui::Window&, ui::App&) {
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
  r.rounded(looks::zoomed(8));
  r.merge(style);
  out.refine(std::move(r));
  return out;
}

std::optional<FeelColours> Button::feel_colours() const {
  if (disabled || danger || raised_off_a || three != TriState::Unset || tint.mode == ButtonTint::Mode::NoWash)
    return std::nullopt;
  // A colour set with a fill has rest, hover and pressed fills of its own.
  if (colours && (colours->kind & 1) && tint.mode == ButtonTint::Mode::None)
    return std::nullopt;
  auto of = [](ui::Hsla foreground) {
    const looks::Washes w = looks::washes_of(foreground);
    return FeelColours{foreground, w.hover, w.press};
  };
  if (tint.mode == ButtonTint::Mode::Colour)
    return of(looks::to_hsla(tint.colour));
  switch (static_cast<ButtonKind>(variant)) {
    case ButtonKind::Plain:
    case ButtonKind::Toolbar:
      return of(looks::to_hsla(looks::chrome_colours().text));
    case ButtonKind::Quiet: {
      const looks::Washes w = looks::main_text_washes();
      return FeelColours{looks::token_hsla(looks::Token::TextMuted, 1), w.hover,
                         looks::press_wash_of(w.hover)};
    }
    default:
      return std::nullopt;
  }
}

widgets::Button feel(widgets::Button button,
                     const ui::ElementId& id,
                     const FeelColours& colours,
                     ui::Window& window,
                     ui::App& app) {
  auto [touch, wash] = row::touch_wash(id, colours.hover, colours.press, window, app);
  widgets::ButtonColors c{wash, colours.foreground, wash, wash};
  if (const auto& before = button.custom_colors())
    c.hover_frame = before->hover_frame;
  return std::move(button).custom(c).decorate(
      [touch](ui::Div d) { return row::with_touch_listeners(std::move(d), touch); });
}

std::string badge_text(std::uint64_t count) {
  return count <= 99 ? std::to_string(count) : std::string("99+");
}

ui::AnyElement Button::render(ui::Window& window, ui::App& app) {
  const auto feel_now = feel_colours();
  const ui::ElementId own = id;
  if (!badge || *badge == 0) {
    auto converted = look(window, app);
    if (feel_now)
      return feel(std::move(converted), own, *feel_now, window, app);
    return converted;
  }
  const std::uint64_t count = *badge;
  const bool alert = badge_alert;
  ui::Refinement outer_style = std::exchange(style, {});
  auto converted = look(window, app);
  auto inner = feel_now ? feel(std::move(converted), own, *feel_now, window, app) : std::move(converted);
  const looks::ChromeColours cc = looks::chrome_colours();
  auto pill = ui::div()
                  .absolute()
                  .top(looks::zoomed(-4))
                  .right(looks::zoomed(-6))
                  .flex()
                  .items_center()
                  .justify_center()
                  .h(looks::zoomed(17))
                  .min_w(looks::zoomed(17))
                  .px(looks::zoomed(4))
                  .rounded(looks::zoomed(999))
                  .border(2)
                  .border_color(looks::to_rgba(cc.ground))
                  .bg(looks::to_rgba(alert ? cc.accent : cc.text_soft))
                  .text_color(looks::to_rgba(cc.ground))
                  .text_size(looks::zoomed(10))
                  .font_weight(600)
                  .child(text::Label(std::make_shared<const std::string>(badge_text(count))).render());
  return ui::div()
      .relative_pos()
      .flex_grow(0)
      .flex_shrink(0)
      .refine(outer_style)
      .child(std::move(inner))
      .child(std::move(pill));
}

namespace {

std::string translated(std::string_view message) {
  return std::string(core_i18n::translate(message).value_or(message));
}

Button labelled(ui::ElementId id, ButtonKind kind, ui::AnyElement decoration, std::string label) {
  Button b(std::move(id), std::move(label), std::move(decoration));
  b.variant = static_cast<std::uint8_t>(kind);
  return b;
}

}  // namespace

Button text_button(std::string_view name,
                   ButtonKind kind,
                   ui::AnyElement decoration,
                   std::string_view message) {
  return labelled(ui::ElementId(name), kind, std::move(decoration), translated(message));
}

Button text_button_keyed(std::string_view name,
                         std::int64_t index,
                         ButtonKind kind,
                         ui::AnyElement decoration,
                         std::string_view message) {
  return labelled(ui::ElementId(name, index), kind, std::move(decoration), translated(message));
}

Button text_button_owned_id(std::string name,
                            ButtonKind kind,
                            ui::AnyElement decoration,
                            std::string_view message) {
  return labelled(ui::ElementId(name), kind, std::move(decoration), translated(message));
}

Button text_button_plain_label(std::string_view name,
                               ButtonKind kind,
                               ui::AnyElement decoration,
                               std::string text) {
  return labelled(ui::ElementId(name), kind, std::move(decoration), std::move(text));
}

}  // namespace core_ui::button
