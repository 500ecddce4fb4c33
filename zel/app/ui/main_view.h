#pragma once

// What the main window draws: the main pane, with the recording mark at the window's top edge
// while the maker's assistant records.

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

::ui::AnyElement main_window_view(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui
