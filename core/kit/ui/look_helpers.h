#pragma once

// Small rules many views share: tooltip texts, state colours of buttons and of
// the title band, which links the program opens itself, and motion easing.

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "core/kit/ui/looks.h"
#include "lib/ui/geometry.h"

namespace core_ui::looks {

// "{label} ({keys})", or the label alone when the keys are blank.
std::string tip_text(std::string_view label, std::string_view keys);
// The colour's hue, saturation and lightness at 0.16 (light colours) or 0.11.
ui::Hsla state_overlay_of(ui::Hsla colour);
// The title band's background and foreground for a colour.
std::pair<Colour, Colour> band_colours(Colour colour);
// The foreground twice, then three shades of the band.
std::array<Colour, 5> band_colour_set(Colour colour);
// https://, http:// or mailto: (any case, surrounding spaces ignored).
bool is_openable_link(std::string_view text);
// A colour token as the kit's builders take it: on the ground (outside high
// contrast) tokens 3, 6, 7 and 9 are the ground's translucent layers, the
// rest the look's own colours; elsewhere the token's colour, opaque.
ui::Rgba kit_colour(ColourToken token);

// Progress shaped by a motion curve: 0 ease-out quintic, 1 ease-in cubic,
// 2 ease-in-out quadratic, 3 linear.
float ease(std::uint8_t curve, float progress);

}  // namespace core_ui::looks
