#pragma once

// What checkboxes and switches share: a row that takes focus, shows the ring
// when focused from the keyboard, and flips its state on click or Space.

#include <functional>
#include <string>

#include "lib/ui/element.h"
#include "lib/widgets/theme.h"

namespace widgets::detail {

struct ToggleRow {
  ui::ElementId id;
  std::string label;
  bool on = false;
  bool disabled = false;
  std::function<void(bool, ui::Window&, ui::App&)> changed;
  ui::Role role = ui::Role::Switch;
};

// The row holding `mark` and the label. `mark` gets whether to draw the focus
// ring, and the name of the row's hover group for its own hover look.
ui::Div toggle_row(ToggleRow row,
                   ui::Window& window,
                   const Theme& theme,
                   const std::function<ui::AnyElement(bool ring, const std::string& group)>& mark);

}  // namespace widgets::detail
