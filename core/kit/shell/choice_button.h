#pragma once

// The button for one choice out of a few (a privacy setting, a filter chip, a
// kind of file): the component library's button in the look's colours, drawn
// selected (the current choice) or not. The caller adds its click listener.

#include <string>

#include "lib/ui/element.h"
#include "lib/widgets/button.h"

namespace core_shell {

// How the label is given: a catalogue id that is translated, or a text shown as it is.
enum class ChoiceLabel : bool { Shown, Translated };

// The colours of the two states, from the look in force.
struct ChoiceColours {
  ui::Rgba background;
  ui::Rgba border;
  ui::Rgba base;
  ui::Rgba label;
  ui::Rgba hover;
  ui::Rgba pressed;
};
ChoiceColours choice_colours(bool selected);

// 28 px high, 12 px either side, 7 px corners, a 1 px border (all times the zoom).
widgets::Button choice_button(ui::ElementId id,
                              std::string label,
                              bool selected,
                              ChoiceLabel form = ChoiceLabel::Shown);

}  // namespace core_shell
