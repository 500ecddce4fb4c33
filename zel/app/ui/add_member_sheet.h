#pragma once

// The sheet that adds people of a team's organisation to the team: a filter,
// the people who are not in the team yet, the ones picked so far and the
// button that adds them. It shows while the open sheet is the add-member sheet.

#include <cstdint>

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// Opens the sheet for a team: nobody picked, the team's members and its organisation's people asked for.
void open_add_member(state::Zel& zel, std::int64_t team, ::ui::Context<state::Zel>& cx);

// The people the sheet offers for a filter text: the organisation's people who are neither bots, the user,
// nor members of the team; best matches first, all of them in list order for an empty filter.
std::vector<const zel_model::Person*> add_member_candidates(const state::Zel& zel,
                                                            std::int64_t team,
                                                            std::string_view filter);

::ui::AnyElement add_member_sheet(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui
