#include "core/kit/ui/shortcuts.h"

#include <memory>

#include "core/i18n/i18n.h"
#include "core/kit/ui/look_helpers.h"
#include "lib/widgets/button.h"

namespace core_ui::shortcuts {
namespace {

using looks::Token;

std::string translated(std::string_view id) {
  return std::string(core_i18n::translate(id).value_or(id));
}

float z(float px) {
  return looks::zoomed(px);
}

std::vector<std::string_view> split(std::string_view text, std::string_view by) {
  std::vector<std::string_view> out;
  for (;;) {
    const auto at = text.find(by);
    out.push_back(text.substr(0, at));
    if (at == std::string_view::npos)
      return out;
    text.remove_prefix(at + by.size());
  }
}

}  // namespace

ui::AnyElement key_caps(std::string_view keys) {
  auto caps = ui::div().flex_row().flex_wrap().items_center().gap(z(4));
  bool first = true;
  for (std::string_view stroke : split(keys, " a ")) {
    if (!first)
      caps.child(
          ui::div().text_size(z(12)).text_color(looks::kit_colour(Token::TextMuted)).child(ui::text("a")));
    first = false;
    for (std::string_view key : split(stroke, "+")) {
      caps.child(ui::div()
                     .h(z(22))
                     .px(z(6))
                     .flex_row()
                     .items_center()
                     .rounded(z(4))
                     .border(1)
                     .border_color(looks::kit_colour(Token::Line))
                     .bg(looks::kit_colour(Token::FillSelected))
                     .text_size(z(12))
                     .text_color(looks::kit_colour(Token::Text))
                     .child(ui::text(std::string(key))));
    }
  }
  return caps;
}

widgets::DialogSpec shortcut_overlay(std::vector<ShortcutSection> sections,
                                     bool wide,
                                     widgets::DialogSpec dialog) {
  dialog.title = translated("Klávesové zkratky");
  dialog.width = z(wide ? 760 : 480);
  auto shared = std::make_shared<const std::vector<ShortcutSection>>(std::move(sections));
  dialog.content = [shared, wide](ui::Window&, ui::App&) -> ui::AnyElement {
    auto columns = ui::div().flex_row().items_start().gap(z(10));
    for (const auto& section : *shared) {
      auto column = ui::div().flex_col().flex_1().gap(z(1));
      if (!section.title.empty()) {
        column.child(ui::div()
                         .text_size(z(12))
                         .text_color(looks::kit_colour(Token::TextMuted))
                         .px(z(10))
                         .pb(z(4))
                         .child(ui::text(translated(section.title))));
      }
      for (const auto& row : section.rows) {
        column.child(ui::div()
                         .flex_row()
                         .items_center()
                         .gap(z(10))
                         .px(z(10))
                         .min_h(z(wide ? 24 : 28))
                         .child(ui::div().w(z(wide ? 150 : 120)).flex_none().child(key_caps(row.keys)))
                         .child(ui::div()
                                    .flex_1()
                                    .text_size(z(14))
                                    .text_color(looks::kit_colour(Token::Text))
                                    .child(ui::text(row.description))));
      }
      columns.child(std::move(column));
    }
    return columns;
  };
  dialog.footer = [](ui::Window&, ui::App&) -> ui::AnyElement {
    return ui::div().flex_row().items_center().justify_end().child(
        widgets::button("keys-done")
            .label(translated("Hotovo"))
            .on_click([](const ui::ClickEvent&, ui::Window& w, ui::App& a) { widgets::close_dialog(w, a); }));
  };
  return dialog;
}

}  // namespace core_ui::shortcuts
