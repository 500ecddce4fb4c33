#include "core/kit/ui/brand_row.h"

#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/look_helpers.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/washes.h"

namespace core_ui::brand {
namespace {

ui::Rgba rgb(looks::Colour c) {
  return looks::to_rgba(c);
}

}  // namespace

Row::Row(ui::ElementId id, std::string label)
    : id_(std::move(id)), label_(std::move(label)), colours_(looks::chrome_colours()) {
  if (looks::look_state().on_ground)
    hover_fill_ = looks::token_hsla(looks::Token::Line, 0.7f);
}

#define KIT_ROW_SETTER(name, field, type) \
  Row Row::name(type value)&& {           \
    field = std::move(value);             \
    return std::move(*this);              \
  }
KIT_ROW_SETTER(extra_line, extra_line_, ui::AnyElement)
KIT_ROW_SETTER(extra_line_2, extra_line_2_, ui::AnyElement)
KIT_ROW_SETTER(leading, leading_, ui::AnyElement)
KIT_ROW_SETTER(trailing, trailing_, ui::AnyElement)
KIT_ROW_SETTER(trailing_below, trailing_below_, ui::AnyElement)
KIT_ROW_SETTER(hover_swap, hover_swap_, ui::AnyElement)
KIT_ROW_SETTER(strong, strong_, bool)
KIT_ROW_SETTER(quiet, quiet_, bool)
KIT_ROW_SETTER(alert, alert_, bool)
KIT_ROW_SETTER(chosen, chosen_, bool)
KIT_ROW_SETTER(faded, faded_, bool)
KIT_ROW_SETTER(centred, centred_, bool)
#undef KIT_ROW_SETTER

Row Row::detail(std::string text) && {
  detail_ = std::move(text);
  return std::move(*this);
}
Row Row::trailing_text(std::string text) && {
  trailing_text_ = std::move(text);
  return std::move(*this);
}
Row Row::on_click(ClickFn f) && {
  on_click_ = std::make_shared<const ClickFn>(std::move(f));
  return std::move(*this);
}
Row Row::menu(popup::menu::MenuBuilder builder) && {
  menu_builder_ = std::make_shared<const popup::menu::MenuBuilder>(std::move(builder));
  return std::move(*this);
}
Row Row::raised(looks::ChromeColours colours, looks::Colour fill, float shadow) && {
  raised_colours_ = colours;
  raised_fill_ = fill;
  raised_shadow_ = shadow;
  return std::move(*this);
}
Row Row::hover_fill(ui::Hsla colour) && {
  hover_fill_ = colour;
  return std::move(*this);
}

ui::AnyElement Row::render(ui::Window& window, ui::App&) && {
  const looks::ChromeColours& c = raised_colours_ ? *raised_colours_ : colours_;
  const bool raised = raised_colours_.has_value();
  const bool two_lines = detail_ || !extra_line_.empty() || !extra_line_2_.empty();
  const looks::Washes washes = looks::main_text_washes();
  const float v = motion::animated_value(window, ui::ElementId::child(id_, "chosen"), chosen_ ? 1.f : 0.f,
                                         motion::kSlide);
  const std::string group = "row-" + id_.debug();

  auto column = ui::div().flex_col().flex_1().min_w(0);
  auto label_line = ui::div().overflow_hidden().whitespace_nowrap().truncate().child(ui::text(label_));
  if (strong_)
    label_line.font_weight(600);
  else if (quiet_ && !chosen_)
    label_line.text_color(rgb(c.text_soft));
  column.child(std::move(label_line));
  if (detail_) {
    column.child(ui::div()
                     .text_size(12)
                     .text_color(rgb(strong_ ? c.text : c.text_soft))
                     .when(strong_, [](ui::Div& d) { d.font_weight(600); })
                     .whitespace_nowrap()
                     .truncate()
                     .child(ui::text(*detail_)));
  }
  for (ui::AnyElement* extra : {&extra_line_, &extra_line_2_})
    if (!extra->empty())
      column.child(ui::div().text_size(12).text_color(rgb(c.text_soft)).child(std::move(*extra)));

  ui::AnyElement main_trailing;
  if (!trailing_.empty()) {
    main_trailing = std::move(trailing_);
  } else if (trailing_text_) {
    main_trailing = ui::div()
                        .text_size(12)
                        .text_color(rgb(alert_ ? c.accent : c.text_soft))
                        .when(alert_, [](ui::Div& d) { d.font_weight(600); })
                        .child(ui::text(*trailing_text_));
  }
  ui::AnyElement trailing_box;
  if (!main_trailing.empty() && !hover_swap_.empty()) {
    trailing_box = ui::div()
                       .flex_none()
                       .relative_pos()
                       .child(ui::div()
                                  .group_hover(group, [](ui::Refinement& r) { r.invisible(); })
                                  .child(std::move(main_trailing)))
                       .child(ui::div()
                                  .absolute()
                                  .top(-3)
                                  .right(0)
                                  .invisible()
                                  .group_hover(group, [](ui::Refinement& r) { r.visible(); })
                                  .child(std::move(hover_swap_)));
  } else if (!hover_swap_.empty()) {
    trailing_box = ui::div()
                       .flex_none()
                       .invisible()
                       .group_hover(group, [](ui::Refinement& r) { r.visible(); })
                       .child(std::move(hover_swap_));
  } else if (!main_trailing.empty()) {
    trailing_box = ui::div().flex_none().child(std::move(main_trailing));
  }
  ui::AnyElement below;
  if (!trailing_below_.empty())
    below = ui::div().flex_none().child(std::move(trailing_below_));

  auto row = ui::div()
                 .id(id_)
                 .role(ui::Role::Button)
                 .accessible_name(label_)
                 .selected(chosen_)
                 .group(group)
                 .relative_pos()
                 .flex_row()
                 .flex_none()
                 .w_full()
                 .min_h(30)
                 .rounded(7)
                 .px(raised ? 10 : 8)
                 .gap(raised ? 12 : 8)
                 .text_size(looks::zoomed(14))
                 .text_color(looks::main_text_hsla());
  if (two_lines)
    row.py(raised ? 8 : 6).items_start();
  else
    row.items_center();
  if (centred_)
    row.justify_center();
  if (faded_)
    row.opacity(0.4f);
  if (chosen_) {
    row.text_color(rgb(c.text));
    if (!raised && !hover_fill_)
      row.font_weight(600);
  }
  if (!raised && v > 0) {
    ui::Hsla w2 = washes.selected;
    w2.a *= v;
    row.bg(w2);
  }
  if (raised && chosen_)
    row.bg(rgb(raised_fill_)).shadow({ui::Hsla{0, 0, 0.04f, raised_shadow_}, {0, 1}, 2, 0});
  if (!chosen_ && !faded_) {
    const ui::Rgba hover = hover_fill_ && !raised ? ui::Rgba(*hover_fill_) : ui::Rgba(washes.hover);
    const ui::Rgba press = washes.press;
    row.hover([&](ui::Refinement& r) { r.bg(hover); }).active([&](ui::Refinement& r) { r.bg(press); });
  }
  if (!leading_.empty())
    row.child(ui::div().flex_none().child(std::move(leading_)));
  if (!centred_) {
    if (two_lines) {
      row.child(std::move(column))
          .child(ui::div()
                     .flex_col()
                     .flex_none()
                     .items_end()
                     .gap(2)
                     .child(std::move(trailing_box))
                     .child(std::move(below)));
    } else {
      row.child(std::move(column)).child(std::move(trailing_box)).child(std::move(below));
    }
  }
  if (chosen_ && !raised && !hover_fill_ && looks::look_state().high_contrast) {
    row.child(ui::div().absolute().inset(0).rounded(7).border(1).border_color(
        looks::kit_colour(looks::Token::Accent)));
  }
  if (on_click_ && !faded_) {
    row.cursor_pointer().on_click(
        [f = on_click_](const ui::ClickEvent& e, ui::Window& w, ui::App& a) { (*f)(e, w, a); });
  }
  if (menu_builder_) {
    const auto builder = menu_builder_;
    return popup::context::with_context_menu(
        std::move(row),
        [builder](popup::menu::PopupMenu m, ui::Window& w, ui::Context<popup::menu::PopupMenu>& cx) {
          return (*builder)(std::move(m), w, cx);
        });
  }
  return row;
}

}  // namespace core_ui::brand
