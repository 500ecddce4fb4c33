#pragma once

// The sheet that forwards a message: the message's first line and the
// conversations it can go to; choosing one sends it there.

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// Nothing while no message is being forwarded.
::ui::AnyElement forward_sheet(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui
