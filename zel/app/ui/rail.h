#pragma once

// The navigation rail: the spaces of one organisation in the kit's sidebar,
// with the filter and add menus in its header.

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

::ui::AnyElement nav_rail(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui
