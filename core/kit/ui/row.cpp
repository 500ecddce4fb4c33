#include "core/kit/ui/row.h"

#include "core/kit/ui/looks.h"
#include "core/kit/ui/motion.h"
#include "core/kit/ui/touch.h"
#include "core/kit/ui/washes.h"

namespace core_ui::row {
namespace {

ui::Hsla opaque_main_text() {
  ui::Hsla c = looks::main_text_hsla();
  c.a = 1;
  return c;
}

ui::Div overlay(ui::Hsla colour) {
  return ui::div().absolute().inset(0).bg(colour);
}

}  // namespace

Row Row::make(ui::ElementId id) {
  ui::Refinement settings;
  settings.rounded(0).font_weight(400).line_height(1.618034f).h_auto();
  return Row{widgets::button(id).refine(std::move(settings)),
             ui::div(),
             {},
             id,
             opaque_main_text(),
             std::nullopt,
             std::nullopt,
             std::nullopt,
             std::nullopt,
             false};
}

Row Row::with_main_text() && {
  const looks::Washes w = looks::washes_of(opaque_main_text());
  hover = w.hover;
  press = w.press;
  return std::move(*this);
}

Row Row::with_main_text_mode(bool selected) && {
  const looks::Washes w = looks::washes_of(opaque_main_text());
  selection = Selection{selected, w.selected};
  hover = selected ? w.selected_touch : w.hover;
  press = selected ? w.selected_touch : w.press;
  return std::move(*this);
}

std::optional<std::pair<ui::Hsla, ui::Hsla>> Row::touch_colours() const {
  if (!hover)
    return std::nullopt;
  return std::pair{*hover, press.value_or(looks::press_wash_of(*hover))};
}

ui::AnyElement Row::render(ui::Window& window, ui::App& app) && {
  const ui::Rgba clear = ui::transparent_black();
  widgets::ButtonColors colours{clear, text_colour, clear, clear};
  ui::Refinement layout;
  layout.text_size(looks::zoomed(14)).relative_pos();
  if (!hover && !marker && !pointing)
    layout.cursor(ui::CursorStyle::Arrow);
  layout.merge(style);
  auto out = std::move(base).custom(colours).refine(std::move(layout));
  out.child(std::move(content).size_full().min_w(0));
  if (selection) {
    const ui::ElementId key = ui::ElementId::child(id, "picked");
    // A row picked when it first shows fades its background in like one picked later: its value
    // starts from "not picked".
    struct Shown {
      bool before = false;
    };
    auto& shown = window.element_state<Shown>(window.global_id_of(key), [] { return Shown{}; });
    if (!shown.before) {
      shown.before = true;
      (void)motion::animated_value(window, key, 0.f, motion::kTouch);
    }
    const float picked = motion::animated_value(window, key, selection->selected ? 1.f : 0.f, motion::kTouch);
    ui::Hsla wash = selection->selected_wash;
    wash.a *= picked;
    if (wash.a > 0)
      out.child(overlay(wash));
  }
  if (auto colours = touch_colours()) {
    auto [touch, wash] = touch_wash(id, colours->first, colours->second, window, app);
    out.child(overlay(wash)).decorate([touch](ui::Div d) {
      return with_touch_listeners(std::move(d), touch);
    });
  }
  return ui::AnyElement(std::move(out));
}

}  // namespace core_ui::row
