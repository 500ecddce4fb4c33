#pragma once

// Pointer feedback is a translucent wash of one colour over a surface, never a
// second opaque colour: hover, press, selected and selected-under-the-pointer
// are that colour at four opacities, stronger for light colours (which stand on
// dark grounds) than for dark ones.

#include "lib/ui/element.h"
#include "lib/ui/geometry.h"

namespace core_ui::looks {

struct Washes {
  ui::Hsla hover, press, selected, selected_touch;
};

// The colour's own alpha never reaches the washes.
Washes washes_of(ui::Hsla colour);
// Channels already in 0..1 (8-bit channels over 255); not clamped again.
Washes washes_of(ui::Rgba colour);
// For surfaces that know only a hover wash.
ui::Hsla press_wash_of(ui::Hsla colour);

// The washes of the look's main text colour (taken fully opaque).
Washes main_text_washes();
// The element's hover (pressed) background becomes the main text's hover
// (press) wash, replacing any hover (active) style set before.
ui::Div hover_main_wash(ui::Div element);
ui::Div active_main_wash(ui::Div element);

}  // namespace core_ui::looks
