#pragma once

// The dialog that makes a room in a team, or turns a group chat into one:
// its name and who can find it. It shows while the open sheet is the new-room
// sheet (its team, domain and chat as the `room.new` command set them).

#include <cstdint>
#include <optional>
#include <string>

#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// What the dialog works on.
struct RoomDialog {
  std::optional<std::int64_t> team;  // none: no team to put the room in
  std::optional<std::int64_t> chat;  // the chat to make a room of
  std::int64_t domain = 0;
  std::string name;  // prefilled: the chat's own name when it has one
};

// The dialog's subject for the open new-room sheet; none for any other sheet.
std::optional<RoomDialog> room_dialog_of(const state::Zel& zel);

// Sends the room for the trimmed name; false (nothing sent) without a team or a name.
bool commit_room_dialog(state::Zel& zel, const RoomDialog& dialog, std::string_view name, bool whole_team);

// A team with this one owner: the user, who may then not leave it. False until the members have loaded.
bool is_last_owner(const state::Zel& zel, std::int64_t team);

::ui::AnyElement room_dialog(const ::ui::Entity<state::Zel>& root, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::ui
