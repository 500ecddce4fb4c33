#pragma once

// The keyboard-shortcut help: what the command table and the composer bind,
// in two sections, "Motion" and "Compose"; the send keys follow the user's
// choice of Ctrl+Enter.

#include <vector>

#include "core/kit/ui/shortcuts.h"
#include "lib/ui/window.h"

namespace zel_app::ui::state {

std::vector<core_ui::shortcuts::ShortcutSection> shortcut_sections(bool ctrl_enter);

// Opens the overlay in the window with fresh sections.
void show_shortcuts(bool ctrl_enter, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui::state
