#pragma once

// The main window's content until the frame, rail and chat views arrive: the
// app bar with the domains, the spaces list, and the open space's messages,
// with the in-window notices on top.

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

// The next and previous zoom step, and a saved zoom limited to the steps' range.
int zoom_in(int percent);
int zoom_out(int percent);
int clamp_zoom(int percent);

::ui::AnyElement main_pane(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui
