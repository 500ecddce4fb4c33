#include "core/kit/ui/menu_helpers.h"

#include <algorithm>

#include "core/kit/ui/look_helpers.h"
#include "core/kit/ui/settings_file.h"
#include "lib/base/utf8.h"

namespace core_ui::menu {
namespace {

template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};

float z(float px) {
  return looks::zoomed(px);
}

looks::ColourToken with_colour(looks::ColourToken token, looks::Colour colour) {
  return token.kind == looks::Token::Custom ? looks::ColourToken::custom(colour) : token;
}

}  // namespace

std::optional<ui::AnyElement> menu_icon(const MenuIcon& icon,
                                        looks::ColourToken token,
                                        looks::Colour colour) {
  return std::visit(
      Overloaded{
          [](const NoIcon&) -> std::optional<ui::AnyElement> { return std::nullopt; },
          [&](widgets::IconName name) -> std::optional<ui::AnyElement> {
            return ui::AnyElement(ui::svg()
                                      .path(std::string(widgets::icon_path(name)))
                                      .size(z(16))
                                      .flex_none()
                                      .text_color(looks::kit_colour(with_colour(token, colour))));
          },
          [](const IconBuilder& b) -> std::optional<ui::AnyElement> { return (*b)(); },
          [&](const TintedIconBuilder& b) -> std::optional<ui::AnyElement> { return (*b)(token, colour); },
      },
      icon);
}

ui::AnyElement update_row(const UpdateState& state, bool enabled) {
  using looks::Token;
  const bool ready = enabled && state.ready;
  looks::ColourToken token = Token::TextMuted;
  widgets::IconName icon = widgets::IconName::Download;
  if (enabled) {
    if (state.phase == 0) {
      token = ready ? Token::Text : Token::TextMuted;
    } else if (state.phase == 1) {
      token = Token::Accent;
    } else {
      token = Token::Alert;
      icon = widgets::IconName::TriangleAlert;
    }
  } else if (state.phase == 2) {
    icon = widgets::IconName::TriangleAlert;
  }
  auto row = ui::div()
                 .w_full()
                 .h(z(32))
                 .px(z(4))
                 .flex_row()
                 .items_center()
                 .gap(z(10))
                 .text_size(z(14))
                 .text_color(looks::kit_colour(token))
                 .when(ready, [](ui::Div& d) { d.cursor_pointer(); });
  auto box = ui::div().size(z(16)).flex_none().flex_row().items_center().justify_center();
  if (auto i = menu_icon(icon, token))
    box.child(std::move(*i));
  row.child(std::move(box)).child(ui::div().flex_1().min_w(0).child(ui::text(state.label)));
  auto outer = ui::div().flex_col().w_full();
  if (!state.percent) {
    outer.child(std::move(row));
    return outer;
  }
  const float fraction = std::min<std::uint32_t>(*state.percent, 100) / 100.f;
  row.child(ui::div()
                .text_color(looks::kit_colour(Token::TextMuted))
                .child(ui::text(std::to_string(*state.percent) + " %")));
  outer.child(std::move(row));
  outer.child(ui::div()
                  .mx(z(30))
                  .mb(z(4))
                  .h(z(3))
                  .rounded(999)
                  .bg(looks::kit_colour(Token::Line))
                  .child(ui::div()
                             .h_full()
                             .w(ui::relative(fraction))
                             .rounded(999)
                             .bg(looks::kit_colour(Token::Accent))));
  return outer;
}

ui::AnyElement swatch(looks::Colour colour) {
  return ui::div().size(z(14)).flex_none().rounded(z(4)).bg(looks::to_rgba(colour));
}

std::optional<std::string> short_text(std::string_view text) {
  const std::string_view trimmed = settings::trim(text);
  if (trimmed.empty())
    return std::nullopt;
  std::size_t at = 0;
  for (int n = 0; n < 24 && at < trimmed.size(); ++n)
    base::utf8::next(trimmed, at);
  if (at >= trimmed.size())
    return std::string(trimmed);
  return std::string(trimmed.substr(0, at)) + "…";
}

}  // namespace core_ui::menu
