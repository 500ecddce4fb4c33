#pragma once

// The menu of a space's row in the rail: pin, notifications, hide, manage,
// link, and for those allowed, edit, open to the team, archive and delete.

#include <cstdint>

#include "core/kit/ui/menu.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// Appends the space's entries; a space that no loaded domain holds leaves the menu as it was.
core_ui::popup::menu::PopupMenu space_menu(core_ui::popup::menu::PopupMenu menu,
                                           std::int64_t space,
                                           const ::ui::WeakEntity<state::Zel>& root,
                                           ::ui::App& app);

// The user is an owner among the space's loaded members.
bool is_space_owner(const state::Zel& zel, std::int64_t space);
// Owners of the space, and for channels and rooms the team's owners and those the team lets create.
bool may_manage_space(const state::Zel& zel, std::int64_t space);

}  // namespace zel_app::ui
