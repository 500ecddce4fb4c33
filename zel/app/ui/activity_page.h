#pragma once

// The activity page: the feed's entries beside a look at the conversation of
// the chosen entry (the peek), with a button that opens that conversation.

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

::ui::AnyElement activity_page(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

// Asks for the entry's conversation around its message (or the whole thread) for the peek.
void peek_activity(state::Zel& zel, const zel_model::Happened& entry, ::ui::Context<state::Zel>& cx);
// Opens the peeked conversation in its place, at the peek's message when it has one.
void open_peeked(state::Zel& zel, ::ui::Context<state::Zel>& cx);

}  // namespace zel_app::ui
