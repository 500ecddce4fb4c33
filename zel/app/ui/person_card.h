#pragma once

// The person card: picture, name, job, presence and status, the actions that
// reach the person and the person's contact details. It draws the card that
// the root state has open, from whatever has arrived so far.

#include <cstdint>
#include <string>
#include <utility>

#include "lib/ui/app.h"
#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// The person's local time ("9:05") and its caption ("Local time", "Local time, +2 h", "Local time, -90 min")
// at `now` (Unix seconds) for the person's and the user's offsets from UTC in minutes.
std::pair<std::string, std::string> local_time_text(std::int64_t now,
                                                    std::int64_t tz_offset,
                                                    std::int64_t own_offset);

// Opens the system's mail program for the address; nothing for a text that is not a mail link.
void open_mailto(std::string address);

// Nothing while no card is open.
::ui::AnyElement person_card(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui
