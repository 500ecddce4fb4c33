#pragma once

// People as the views show them: presence, status lines and faces.

#include <cstdint>
#include <string>
#include <utility>

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

// Whether the person is online: another person while the live events say so and the
// person's record is not "offline"; the user while connected and not offline.
bool is_online(const state::Zel& zel, std::int64_t person);
// The presence kind of the person's first record (available when none is loaded) and `is_online`.
std::pair<state::Presence, bool> presence_of(const state::Zel& zel, std::int64_t person);
// The record's presence wording while loaded and online, else "Offline".
std::string person_status(const state::Zel& zel, std::int64_t person);
// "Out of office: {}" (or "Out of office") while out of office, else the status note.
std::string ooo_text(const state::Zel& zel, std::int64_t person);

// A round presence dot of `size` pixels (zoomed by the caller).
::ui::AnyElement presence_dot(state::Presence presence, bool online, float size);
// The person's picture when loaded, else the initials of `name`; round, `size` pixels.
::ui::AnyElement face(const state::Zel& zel, std::int64_t person, std::string_view name, float size);
// The face with a presence dot at its corner.
::ui::AnyElement person_avatar(const state::Zel& zel, const zel_model::Who& who, float size);

}  // namespace zel_app::ui
