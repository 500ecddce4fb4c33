#pragma once

// Roving focus groups: a row or column of focusable elements (tabs, menu rows,
// toolbar buttons) among which the arrow keys move the focus and Home and End
// jump to the ends, while Tab and Shift+Tab pass through the group as usual.
// The stops are the caller's own tab stops inside the group's container; an
// invisible end marker closes the group so that focus arriving on it by Tab
// (leaving) or Shift+Tab (entering from behind) is handed on.
//
// A caller draws the container with `first` tracked on it, its stops, and
// `end_marker` last, and installs `roving_keys_row` or `roving_keys_column` on the container.

#include <functional>
#include <string_view>
#include <utility>

#include "lib/ui/element.h"

namespace core_ui::roving {

class Stops {
 public:
  Stops();

  // While drawing the group: its two focus handles (`first`, `end`), kept
  // under "{name}-focus" in the current id scope.
  static std::pair<ui::FocusHandle, ui::FocusHandle> stop(std::string_view name,
                                                          ui::Window& window,
                                                          ui::App& app);
  // "{name}-end": 1 px at the container's bottom right corner, tracking `end`.
  static ui::AnyElement end_marker(std::string_view name, const ui::FocusHandle& end);
  // One stop on, or (`far`) to the last or first stop; never out of the group.
  static void step_focus(const ui::FocusHandle& first,
                         const ui::FocusHandle& end,
                         bool forward,
                         bool far,
                         ui::Window& window,
                         ui::App& app);

  ui::FocusHandle first;
  ui::FocusHandle end;
  // Focus was inside the group when it was last drawn.
  bool inside = false;
};

using KeyHandler = std::function<void(const ui::KeyDownEvent&, ui::Window&, ui::App&)>;
// Left/Right (Up/Down), Home and End without modifiers; the keys are taken
// even when focus cannot move.
KeyHandler roving_keys_row(ui::FocusHandle first, ui::FocusHandle end);
KeyHandler roving_keys_column(ui::FocusHandle first, ui::FocusHandle end);

}  // namespace core_ui::roving
