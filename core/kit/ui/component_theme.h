#pragma once

// The component library's theme filled from the look, and kept in step with it.

#include <cstdint>

#include "lib/ui/app.h"
#include "lib/ui/geometry.h"
#include "lib/widgets/theme.h"

namespace core_ui::looks {

// Colours no single token gives, worked out by `apply_looks`.
struct DerivedColours {
  ui::Hsla hover_tint, pressed_tint, selected_tint;
  ui::Hsla accent, accent_85, on_accent;
};

// The text tints of a foreground: its colour at the opacities of layers 1-3
// (and a fourth, unused by the theme) chosen by its brightness.
struct TextTints {
  ui::Hsla hover, pressed, selected, fourth;
};
TextTints text_tints(ui::Hsla text);

DerivedColours derive_colours();
// Overwrites the members of `theme` that the look decides.
void build_theme(const DerivedColours& derived, widgets::Theme& theme);

// The key of everything that changes the theme.
std::uint32_t look_key();
// Rebuilds the component theme when the look changed since the last call; cheap otherwise.
// Returns whether it rebuilt.
bool apply_looks(ui::App& app);

}  // namespace core_ui::looks
