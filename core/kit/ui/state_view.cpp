#include "core/kit/ui/state_view.h"

#include "core/kit/ui/labels.h"
#include "core/kit/ui/look_helpers.h"

namespace core_ui::state_view {
namespace {

float z(float px) {
  return looks::zoomed(px);
}

// Selectable and copyable through its menu.
ui::AnyElement words(const std::string& text) {
  return text::Label::words(text);
}

}  // namespace

ui::AnyElement EmptyState::render(ui::Window&, ui::App&) {
  using looks::Token;
  const bool with_picture = !picture.empty();
  auto outer = ui::div().flex_col().items_center().gap(z(with_picture ? 20 : 6));
  if (std::holds_alternative<Fill>(placement))
    outer.size_full().justify_center();
  else
    outer.pt(z(std::get<Top>(placement).padding)).px(z(16));
  if (with_picture)
    outer.child(std::move(picture));
  outer.child(ui::div()
                  .text_size(z(with_picture ? 14 : 16))
                  .text_color(looks::kit_colour(with_picture ? Token::TextMuted : Token::Text))
                  .child(words(title)));
  if (message) {
    outer.child(ui::div()
                    .text_size(z(14))
                    .text_color(looks::kit_colour(Token::TextMuted))
                    .when(with_picture, [](ui::Div& d) { d.mt(z(-14)); })
                    .child(words(*message)));
  }
  if (!action.empty())
    outer.child(ui::div().mt(z(10)).child(std::move(action)));
  return outer;
}

}  // namespace core_ui::state_view
