#pragma once

// A key shortcut shown as text ("Ctrl+K Ctrl+S"): no padding, border or background, never wrapped.

#include "lib/ui/element.h"
#include "lib/ui/keymap.h"

namespace widgets {

std::string shortcut_text(const ui::KeyBinding& binding);
ui::AnyElement kbd(const ui::KeyBinding& binding);
// The shortcut of `action` where the window's focus is; nothing when it has none.
ui::AnyElement kbd_for_action(ui::Window& window, const ui::Action& action);

}  // namespace widgets
