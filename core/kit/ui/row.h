#pragma once

// The kit's pointer-responsive row: a clickable surface (the component
// library's button with square corners and automatic height) holding the
// caller's content in the main text colour, with optional hover and press
// washes faded by the row's pointer state and an optional selected state whose
// wash fades in and out. A value built on every render.

#include <optional>
#include <utility>

#include "lib/ui/element.h"
#include "lib/widgets/button.h"

namespace core_ui::row {

struct Selection {
  bool selected = false;
  ui::Hsla selected_wash;
};

struct Row {
  // `Row::new`: no washes, no selection, the main text colour of the look now.
  static Row make(ui::ElementId id);

  // Hover and press washes of the main text colour.
  Row with_main_text() &&;
  // A row that can be the current one: selectable, and touched with the
  // selected-and-touched wash while it is the current one.
  Row with_main_text_mode(bool selected) &&;
  // (hover, press) when the row answers the pointer; an unset press wash is
  // derived from the hover wash.
  std::optional<std::pair<ui::Hsla, ui::Hsla>> touch_colours() const;

  Row&& child(ui::AnyElement c) && {
    content.child(std::move(c));
    return std::move(*this);
  }
  Row&& on_click(widgets::Button::ClickFn f) && {
    base.on_click(std::move(f));
    return std::move(*this);
  }

  // Consumes the row.
  ui::AnyElement render(ui::Window& window, ui::App& app) &&;

  widgets::Button base;
  ui::Div content;
  // The row's layout (direction, alignment, gap, padding, height, radius,
  // background...): laid onto the base when the row is drawn.
  ui::Refinement style;
  ui::ElementId id;
  ui::Hsla text_colour;
  std::optional<ui::Hsla> hover;
  std::optional<ui::Hsla> press;
  std::optional<ui::Hsla> marker;
  std::optional<Selection> selection;
  bool pointing = false;
};

}  // namespace core_ui::row
