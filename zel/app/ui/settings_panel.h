#pragma once

// The panel under a conversation's header: the group chat's name and
// picture, who is in the conversation, and leaving or archiving it.

#include <cstdint>

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// Opens the panel for the space (asking for the domain's people), or closes it when it is open for it.
void toggle_settings_panel(state::Zel& zel,
                           std::int64_t space,
                           std::int64_t domain,
                           ::ui::Context<state::Zel>& cx);

// Nothing unless the panel is open for the conversation's space.
::ui::AnyElement settings_panel(const ::ui::Entity<state::Zel>& root,
                                const zel_model::Conversation& conversation,
                                ::ui::Window& window,
                                ::ui::App& app);

}  // namespace zel_app::ui
