#pragma once

// A chat in a window of its own: its messages and a composer that sends into
// it with Enter, whatever the main composers' send key. The root state keeps
// the chat's loaded page and the window; events update both windows alike.

#include <cstdint>

#include "lib/ui/app.h"
#include "lib/ui/element.h"
#include "lib/ui/window.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// Brings the chat's window forward, or opens one (after the current update) when it has none or it is gone.
void pop_out_chat(state::Zel& zel, std::int64_t space, ::ui::Context<state::Zel>& cx);

// A window of `want` centred in the display's area, each side at most the area's.
::ui::Bounds centred_bounds(::ui::Size want, ::ui::Bounds area);

}  // namespace zel_app::ui
