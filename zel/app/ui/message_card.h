#pragma once

// The card part of a message: its text, the cards it carries (poll, meeting,
// game, call, a server-driven screen), the edited mark, files and the
// reactions under it.

#include "lib/ui/app.h"
#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

::ui::AnyElement message_card(const state::Zel& zel, const zel_model::Msg& msg, const Zoom& z);
// One chip per reaction; a click toggles the user's own.
::ui::AnyElement reaction_row(const ::ui::WeakEntity<state::Zel>& root,
                              const zel_model::Msg& msg,
                              const Zoom& z);
// The one-line notice of an action or event message.
::ui::AnyElement system_line(const zel_model::Msg& msg, const Zoom& z);

}  // namespace zel_app::ui
