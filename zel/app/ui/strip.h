#pragma once

// The app strip at the window's left edge: the organisations, then the
// places (activity, chat, calendar, calls, files) in the user's order, and
// the places the user has unpinned behind "More apps".

#include <cstdint>
#include <string_view>
#include <vector>

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

enum class StripPlace : std::uint8_t { Activity = 0, Conversations = 1, Calendar = 2, Calls = 3, Files = 4 };

struct StripEntry {
  StripPlace place = StripPlace::Activity;
  bool pinned = true;
  bool operator==(const StripEntry&) const = default;
};

namespace strip {
// What a drag that starts on a place button carries.
struct PlaceDrag {
  StripPlace place = StripPlace::Activity;
};
}  // namespace strip

// "activity", "conversations", "calendar", "calls", "papers".
std::string_view strip_key(StripPlace place);
// The stored keys, the older "chat" and "teams" among them; nothing for any other key.
std::optional<StripPlace> strip_place_of(std::string_view key);
// The strip place the current place belongs to; none for search results.
std::optional<StripPlace> current_strip_place(const state::Zel& zel);

// The stored order with every place exactly once: unknown keys skipped, the two older keys of the
// conversations merged (pinned when either is), missing places appended pinned.
std::vector<StripEntry> strip_places(const state::Zel& zel);
// Moves the dragged place to the target's index; pinned when the target is. Empty when nothing changes.
std::vector<StripEntry> moved_strip_places(std::vector<StripEntry> places,
                                           StripPlace dragged,
                                           StripPlace target);
// Stores the order locally and in the user's settings at the service.
void set_strip_places(state::Zel& zel, const std::vector<StripEntry>& places);
// Opens the place's page; the conversations open the first space of the rail.
void open_strip_place(state::Zel& zel, StripPlace place, ::ui::Context<state::Zel>& cx);

::ui::AnyElement strip_view(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui
