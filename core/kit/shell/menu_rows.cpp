#include "core/kit/shell/menu_rows.h"

#include "core/i18n/i18n.h"
#include "core/kit/shell/detail/look.h"
#include "core/kit/ui/face.h"
#include "core/kit/ui/pictures.h"

namespace core_shell::menu_rows {

namespace {

namespace looks = core_ui::looks;
using detail::colour_of;
using detail::zoomed;

}  // namespace

ui::AnyElement menu_row_content(IconRow row) {
  const ui::Rgba colour = looks::to_rgba(row.colour);
  auto content =
      ui::div()
          .w(ui::relative(1))
          .h(zoomed(32))
          .px(zoomed(4))
          .flex()
          .flex_row()
          .items_center()
          .gap(zoomed(10))
          .text_size(zoomed(14))
          .text_color(colour)
          .child(ui::div()
                     .size(zoomed(16))
                     .flex_none()
                     .flex()
                     .items_center()
                     .justify_center()
                     .child(ui::svg().path(std::move(row.icon)).size(zoomed(16)).text_color(colour)))
          .child(ui::div().flex_1().min_w(ui::px(0)).truncate().child(ui::text(std::move(row.label))));
  if (row.clickable)
    content = ui::Div(std::move(content).cursor_pointer());
  if (row.hint) {
    content = ui::Div(std::move(content).child(ui::div()
                                                   .flex_none()
                                                   .text_color(colour_of(looks::Token::TextMuted))
                                                   .child(ui::text(std::move(*row.hint)))));
  }
  return content;
}

ui::AnyElement person_menu_header(PersonHeader header) {
  ui::AnyElement picture = header.picture ? header.picture(header.size)
                                          : core_ui::face::face(header.picture_key, header.display_name,
                                                                looks::zoomed(header.size));
  auto text = ui::div().flex().flex_col().min_w(ui::px(0)).child(
      ui::div()
          .text_size(zoomed(14))
          .font_weight(600)
          .text_color(colour_of(looks::Token::Text))
          .truncate()
          .child(ui::text(std::move(header.display_name))));
  if (header.subtitle) {
    text = ui::Div(std::move(text).child(ui::div()
                                             .text_size(zoomed(12))
                                             .text_color(colour_of(looks::Token::TextMuted))
                                             .truncate()
                                             .child(ui::text(std::move(*header.subtitle)))));
  }
  if (header.change_photo) {
    text = ui::Div(std::move(text).child(ui::div()
                                             .pt(zoomed(2))
                                             .text_size(zoomed(12))
                                             .text_color(colour_of(looks::Token::Accent))
                                             .child(ui::text(std::string(core_i18n::tr("Změnit fotku"))))));
  }
  return ui::div()
      .flex()
      .flex_row()
      .items_center()
      .gap(zoomed(12))
      .py(zoomed(6))
      .px(zoomed(4))
      .child(ui::div().flex_none().size(zoomed(header.size)).child(std::move(picture)))
      .child(std::move(text));
}

}  // namespace core_shell::menu_rows
