#include "core/kit/shell/choice_button.h"

#include "core/i18n/i18n.h"
#include "core/kit/ui/looks.h"

namespace core_shell {

namespace {

namespace looks = core_ui::looks;
using looks::Token;

// The look's overlay for the token while it has one (and high contrast is off), else the token opaque.
ui::Rgba token_rgba(Token token) {
  if (!looks::look_state().high_contrast.load()) {
    if (auto overlay = looks::ground_overlay(token))
      return *overlay;
  }
  return ui::rgb(looks::token_colour(token));
}

float luminance(ui::Rgba c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// One of the four translucent tints of the main text colour (1 to 4).
ui::Rgba main_text_tint(int which) {
  static constexpr float kLight[4] = {0.10f, 0.16f, 0.14f, 0.18f};
  static constexpr float kDark[4] = {0.06f, 0.11f, 0.09f, 0.12f};
  ui::Hsla text = looks::main_text_hsla();
  text.a = 1;
  const bool bright = luminance(ui::Rgba(text)) >= 0.5f;
  text.a = (bright ? kLight : kDark)[which - 1];
  return text;
}

}  // namespace

ChoiceColours choice_colours(bool selected) {
  ChoiceColours c;
  const ui::Rgba clear = ui::transparent_black();
  c.background = selected ? token_rgba(Token::AccentSoft) : clear;
  c.border = selected ? ui::rgb(looks::token_colour(Token::Accent)) : token_rgba(Token::Line);
  c.base = selected ? main_text_tint(3) : clear;
  c.label = ui::rgb(looks::token_colour(selected ? Token::Accent : Token::Text));
  c.hover = selected ? main_text_tint(4) : main_text_tint(1);
  // Pressed: the hover colour, a little stronger.
  c.pressed = c.hover.with_alpha(luminance(c.hover.with_alpha(1)) >= 0.5f ? 0.16f : 0.11f);
  return c;
}

widgets::Button choice_button(ui::ElementId id, std::string label, bool selected, ChoiceLabel form) {
  const ChoiceColours c = choice_colours(selected);
  const float z = looks::zoomed(1);
  ui::Refinement style;
  style.border(1 * z)
      .border_color(c.border)
      .bg(c.background)
      .pl(ui::px(12 * z))
      .pr(ui::px(12 * z))
      .h(ui::px(28 * z))
      .rounded(ui::px(7 * z));
  if (selected)
    style.font_weight(600);
  std::string shown = form == ChoiceLabel::Translated ? std::string(core_i18n::tr(label)) : std::move(label);
  return widgets::Button(std::move(id))
      .custom(widgets::ButtonColors{c.base, c.label, c.hover, c.pressed})
      .label(std::move(shown))
      .selected(selected)
      .refine(std::move(style));
}

}  // namespace core_shell
