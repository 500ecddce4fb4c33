#pragma once

// The pointer state of a surface that answers the pointer (a row, a tab, a
// close button, a field's frame, a button): whether it is hovered and held,
// and the one wash to draw for it now, fading between rest, the hover wash
// and the press wash with the "touch" motion.

#include "lib/ui/element.h"

namespace core_ui::row {

struct Touch {
  bool hover = false;
  bool press = false;  // the left button went down on the surface and is still held
};

struct TouchWash {
  ui::Entity<Touch> touch;
  ui::Hsla wash;
};

// The surface's state under (id, "touch"), made on first use, and its wash for
// this frame; the amounts are kept under (id, "hover") and (id, "press").
TouchWash touch_wash(const ui::ElementId& id,
                     ui::Hsla hover,
                     ui::Hsla press,
                     ui::Window& window,
                     ui::App& app);

// The wash for hover amount `h` and press amount `p` (each clamped to 0..1):
// the two colours mixed by their weights, never stronger than the larger alpha.
ui::Hsla mix_touch(ui::Hsla hover, ui::Hsla press, float h, float p);

// The listeners that keep `touch` up to date on the surface `element`.
ui::Div with_touch_listeners(ui::Div element, const ui::Entity<Touch>& touch);

}  // namespace core_ui::row
