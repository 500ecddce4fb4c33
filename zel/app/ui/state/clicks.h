#pragma once

// What the buttons and rows of the rail, the sheets and dialogs, the team views
// and the ring prompt do to the root state when clicked. Each is one update;
// the views attach them with the values they show.

#include <cstdint>
#include <string>

#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::state::clicks {

using Cx = ::ui::Context<Zel>;

// A person in the rail's chat list: picked or unpicked while the add-members
// sheet picks from that person's domain, else that person's direct chat.
void person_row(Zel& zel, const std::string& name, std::int64_t person, std::int64_t domain, Cx& cx);

// The new-room sheet; nothing while it is closed.
void room_team(Zel& zel, std::int64_t team, Cx& cx);
void room_person(Zel& zel, std::int64_t person, Cx& cx);
void room_whole_team(Zel& zel, bool whole, Cx& cx);

// "Cancel" of the dialogs: the new room, the report's text and the sheet go,
// and the keyboard comes back to the main view.
void dialog_cancel(Zel& zel, ::ui::Window& window, Cx& cx);
void team_add_close(Zel& zel, Cx& cx);
void team_picked_off(Zel& zel, std::int64_t person, Cx& cx);
// "Restore" of a deleted channel: asked of the server and gone from the list at once.
void restore_channel(Zel& zel, std::int64_t channel, std::int64_t team, Cx& cx);
// "{n} hidden channels" of a team: the team's page on its channels.
void hidden_channels(Zel& zel, std::int64_t team, Cx& cx);
// "Decline" of the ring prompt.
void ring_decline(Zel& zel, Cx& cx);
// "Done" of the new-webhook notice.
void hook_made_done(Zel& zel, Cx& cx);

}  // namespace zel_app::ui::state::clicks
