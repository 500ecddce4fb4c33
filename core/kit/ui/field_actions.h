#pragma once

// The kit's field navigation: the next and the previous focusable element of
// the window after a text field takes the focus (bound to Tab and Shift+Tab by
// the app's command table; handled by the app's input fields).

#include "lib/ui/keymap.h"

namespace core_ui::field {

UI_ACTION(NextField, "field::NextField")
UI_ACTION(PreviousField, "field::PreviousField")

}  // namespace core_ui::field
