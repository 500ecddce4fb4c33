#pragma once

// The mark the main window shows while the maker's assistant records what the
// user does: a red dot and "Recording", with a tooltip that says how to stop it.

#include "lib/ui/element.h"
#include "lib/ui/style.h"

namespace core_shell::recorder {

// Every length follows the look's zoom; the text is in `colour`.
ui::AnyElement recording_mark(ui::Rgba colour);

}  // namespace core_shell::recorder
