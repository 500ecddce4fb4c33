#pragma once

// Screenshot sheets of components: one cell per (case, state), each drawn in a
// headless window of its own under a look, put side by side and compared with
// the reviewed reference (UI_UPDATE_SCREENSHOTS=1 rewrites it).

#include <functional>
#include <string>
#include <vector>

#include "lib/ui/element.h"

namespace core_ui_test {

enum class Look { Light, Dark, HighContrast };
const char* look_name(Look look);

// What a state does to the window after the first frame (hover, press, focus...).
using Interact = std::function<void(ui::Window&)>;
struct State {
  std::string name;
  Interact interact;
};
struct Case {
  std::string name;
  std::function<ui::AnyElement(ui::Window&, ui::App&)> build;
};

// The usual states of a control sitting at (8, 8) of its cell.
State normal();
State hover(ui::Point at = {20, 20});
State pressed(ui::Point at = {20, 20});
State focused();
// The pointer rests at `at` until the tooltip there shows.
State tooltip_shown(ui::Point at = {20, 20});

struct Sheet {
  std::string name;  // file name stem
  ui::Size cell{150, 48};
  std::vector<Case> cases;
  std::vector<State> states;
};

// Renders the sheet under `look` and compares it with "screenshots/{name}-{look}.png".
void check_sheet(const Sheet& sheet, Look look);

}  // namespace core_ui_test
