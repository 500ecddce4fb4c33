#include "zel/app/ui/sheet_frame.h"

namespace zel_app::ui {

::ui::Div sheet_card(std::string id, std::string_view title, Icon icon, const Zoom& z) {
  std::string name = tr(title);
  return ::ui::div()
      .id(::ui::ElementId(std::move(id)))
      .role(::ui::Role::Dialog)
      .accessible_name(name)
      .w(z.px(420))
      .flex_col()
      .gap(z.px(12))
      .p(z.px(20))
      .rounded(z.px(12))
      .bg(tok(Token::Raised))
      .border(1)
      .border_color(tok(Token::Line))
      .shadow({::ui::rgba(0x00000040), {0, 8}, 28, 0})
      .child(::ui::div()
                 .flex_row()
                 .items_center()
                 .gap(z.px(8))
                 .child(icon_element(icon, z.px(16), tok(Token::Accent)))
                 .child(::ui::text(std::move(name)).text_size(z.px(16)).font_weight(600)));
}

::ui::AnyElement sheet_button(std::string id,
                              std::string_view label,
                              bool primary,
                              const Zoom& z,
                              SheetClick click) {
  return ::ui::div()
      .id(::ui::ElementId(std::move(id)))
      .role(::ui::Role::Button)
      .px(z.px(12))
      .py(z.px(6))
      .rounded(z.px(8))
      .cursor_pointer()
      .when(primary, [](auto& d) { d.bg(tok(Token::Accent)).text_color(tok(Token::Fill)); })
      .when(!primary, [](auto& d) { d.hover([](auto& s) { s.bg(tok(Token::FillSelected)); }); })
      .on_click(std::move(click))
      .child(::ui::text(tr(label)));
}

::ui::AnyElement sheet_backdrop(::ui::AnyElement card) {
  return ::ui::div()
      .absolute()
      .top(0)
      .left(0)
      .size_full()
      .flex()
      .items_center()
      .justify_center()
      .bg(::ui::rgba(0x00000033))
      .child(std::move(card));
}

}  // namespace zel_app::ui
