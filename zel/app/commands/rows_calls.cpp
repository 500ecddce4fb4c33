#include "zel/app/commands/handlers.h"
#include "zel/app/commands/rows.h"

namespace zel_app::commands {

namespace {

namespace h = handlers;

constexpr Check always = core_ui::command::always<Zel>;

std::optional<std::string_view> in_call(const Zel& zel, const ::ui::App&) {
  if (!zel.current_call)
    return "not in a call";
  return std::nullopt;
}

// No update controller runs in this build of the app.
std::optional<std::string_view> updates(const Zel&, const ::ui::App&) {
  return "this app does not update";
}

// Parameter descriptions several rows share.
constexpr std::string_view kMessage = R"({"msg": "id"})";
constexpr std::string_view kFile =
    R"({"file": "id", "name": "the file's name", "picture": "true for a picture"})";
constexpr std::string_view kDriveItem =
    R"({"lib": "me, team-N or a channel id", "item": "id", "name": "the item's name", "folder": "true for a folder"})";
constexpr std::string_view kHook = R"({"space": "id", "id": "the hook", "name": "its name"})";
constexpr std::string_view kTeam = R"({"team": "id"})";
constexpr std::string_view kSpace = R"({"space": "id"})";

}  // namespace

std::vector<Command> call_rows() {
  // clang-format off
  return {
      {StateCall{h::text_copy}, "text.copy", "Copy", "Menus", {}, {}, R"({"text": "what goes to the clipboard", "said": "the line shown after, optional"})", always, true},
      {StateCall{h::message_pin}, "message.pin", "Pin in thread", "Message › More", {}, {}, kMessage, always, true},
      {StateCall{h::message_link}, "message.link", "Link to message", "Message › More", {}, {}, kMessage, always, true},
      {StateCall{h::message_edit}, "message.edit", "Edit", "Message › More", {}, {}, kMessage, always, true},
      {StateCall{h::message_delete}, "message.delete", "Delete", "Message › More", {}, {}, kMessage, always, true},
      {StateCall{h::file_open}, "file.open", "Open", "Attachment", {}, {}, kFile, always, true},
      {StateCall{h::file_save}, "file.save", "Save", "Attachment", {}, {}, kFile, always, true},
      {StateCall{h::file_link}, "file.link", "Copy link", "Attachment", {}, {}, kFile, always, true},
      {StateCall{h::activity_filter}, "activity.filter", "Activity filter", "Activity", {}, {}, R"({"filter": "null for all, unread, mentions, replies, reactions or missed"})", always, true},
      {StateCall{h::space_call}, "space.call", "Call", "Activity, Channel › Meeting", {}, {}, R"({"space": "id", "kind": "audio or video"})", always, true},
      {StateCall{h::thread_open}, "thread.open", "Open thread", "Activity, Calendar", {}, {}, R"({"space": "id, optional", "thread": "id"})", always, true},
      {StateCall{h::person_chat}, "person.chat", "Chat", "Profile", {}, {}, R"({"person": "id", "name": "the person's name"})", always, true},
      {StateCall{h::person_call}, "person.call", "Call", "Profile", {}, {}, R"({"person": "id", "kind": "audio or video"})", always, true},
      {StateCall{h::person_profile}, "person.profile", "View profile", "Profile", {}, {}, R"({"person": "id", "name": "the person's name"})", always, true},
      {StateCall{h::send_later}, "composer.send-later", "Send later", "Compose › Send", {}, {}, R"({"space": "id", "at": "unix seconds", "when": "the time in words"})", always, true},
      {StateCall{h::space_remove_member}, "space.remove-member", "Remove from channel", "Channel › Members", {}, {}, R"({"space": "id", "person": "id"})", always, true},
      {StateCall{h::composer_priority}, "composer.priority", "Importance", "Compose › Importance", {}, {}, R"({"priority": "empty for normal, important or urgent"})", always, true},
      {StateCall{h::call_device}, "call.device", "Devices", "Call › Device settings", {}, {}, R"({"pick": "speaker, mic, noise or camera", "name": "the device"})", in_call, true},
      {StateCall{h::files_narrow}, "files.narrow", "Narrow files", "Files", {}, {}, R"({"by": "person or place", "value": "a name or id, null for any"})", always, true},
      {StateCall{h::drive_edit}, "drive.edit", "Edit in browser", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_versions}, "drive.versions", "Version history", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_conversation}, "drive.conversation", "Conversation", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_history}, "drive.history", "History", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_rename}, "drive.rename", "Rename", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_confidential}, "drive.confidential", "Mark as confidential", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_label}, "drive.label", "Label", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_hold}, "drive.hold", "Block", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_move}, "drive.move", "Move", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_copy}, "drive.copy", "Copy", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::drive_trash}, "drive.trash", "Delete", "Files › Item", {}, {}, kDriveItem, always, true},
      {StateCall{h::hook_rename}, "hook.rename", "Rename", "Webhooks", {}, {}, kHook, always, true},
      {StateCall{h::hook_rotate}, "hook.rotate", "New address", "Webhooks", {}, {}, kHook, always, true},
      {StateCall{h::hook_remove}, "hook.remove", "Remove", "Webhooks", {}, {}, kHook, always, true},
      {StateCall{h::hook_remove_out}, "hook.remove-out", "Remove", "Webhooks › Outgoing", {}, {}, R"({"space": "id", "id": "the outgoing hook"})", always, true},
      {StateCall{h::game_new}, "game.new", "New game", "Channel › Games", {}, {}, R"({"space": "id", "kind": "the game"})", always, true},
      {StateCall{h::call_view}, "call.view", "View", "Call › View", {}, {}, R"({"view": "gallery or speaker"})", in_call, true},
      {StateCall{h::call_chat}, "call.chat", "Chat", "Call › More", {}, {}, R"({})", in_call, true},
      {StateCall{h::call_devices}, "call.devices", "Device settings", "Call › More", {}, {}, R"({})", in_call, true},
      {StateCall{h::call_effects}, "call.effects", "Background effects", "Call › More", {}, {}, R"({})", in_call, true},
      {StateCall{h::call_pop_out}, "call.pop-out", "Open in new window", "Call › More", {}, {}, R"({})", in_call, true},
      {StateCall{h::call_size}, "call.size", "Enlarge call", "Call › More", {}, {}, R"({})", in_call, true},
      {StateCall{h::call_fullscreen}, "call.fullscreen", "Full screen", "Call › More", {}, {}, R"({})", in_call, true},
      {StateCall{h::call_end}, "call.end", "End meeting", "Call › Leave options", {}, {}, R"({})", in_call, true},
      {StateCall{h::tab_rename}, "tab.rename", "Rename", "Channel › Tab", {}, {}, R"({"space": "id", "tab": "id"})", always, true},
      {StateCall{h::tab_remove}, "tab.remove", "Remove", "Channel › Tab", {}, {}, R"({"space": "id", "tab": "id"})", always, true},
      {StateCall{h::meeting_plan}, "meeting.plan", "Schedule meeting", "Channel › Meeting", {}, {}, kSpace, always, true},
      {StateCall{h::calendar_open}, "calendar.open", "Open", "Calendar › Event", {}, {}, R"({"event": "id"})", always, true},
      {StateCall{h::meeting_join}, "meeting.join", "Join", "Calendar › Event", {}, {}, R"({"event": "id"})", always, true},
      {StateCall{h::meeting_answer}, "meeting.answer", "Reply", "Calendar › Event", {}, {}, R"({"event": "id", "answer": "accepted, tentative or declined"})", always, true},
      {StateCall{h::meeting_series}, "meeting.series", "Series event", "Calendar › Event", {}, {}, R"({"event": "id", "act": "edit, cancel, accepted, tentative or declined", "whole": "true for the whole series"})", always, true},
      {StateCall{h::plan_repeat}, "plan.repeat", "Repeat", "Schedule meeting", {}, {}, R"({"repeat": "none, daily, weekdays, weekly or monthly"})", always, true},
      {StateCall{h::plan_channel}, "plan.channel", "Meeting channel", "Schedule meeting", {}, {}, R"({"space": "id, null for none"})", always, true},
      {StateCall{h::team_new}, "team.new", "New team", "Teams › Add", {}, {}, R"({"domain": "id"})", always, true},
      {StateCall{h::teams_browse}, "teams.browse", "Browse teams and channels", "Teams › Add", {}, {}, R"({"domain": "id"})", always, true},
      {StateCall{h::app_update}, "app.update", "Check for updates", "Header › Profile", {}, {}, R"({})", updates, true},
      {StateCall{h::app_sign_out}, "app.sign-out", "Sign out", "Header › Profile", {}, {}, R"({})", always, true},
      {StateCall{h::app_photo}, "app.photo", "Change photo", "Header › Profile", {}, {}, R"({})", always, true},
      {StateCall{h::status_set}, "app.status.set", "Set status", "Header › Profile › Status", {}, {}, R"({"status": "available, busy, do-not-disturb, be-right-back, away or offline"})", always, true},
      {StateCall{h::status_reset}, "app.status.reset", "Reset status", "Header › Profile › Status", {}, {}, R"({})", always, true},
      {StateCall{h::status_expire}, "status.expire", "Reset status after", "Header › Profile › Status", {}, {}, R"({"after": "0 to 5, the row of Reset status after"})", always, true},
      {StateCall{h::status_away}, "status.away", "Out of office", "Header › Profile › Status", {}, {}, R"({})", always, true},
      {StateCall{h::status_message}, "app.status.message", "Set status message", "Header › Profile › Status", {}, {}, R"({})", always, true},
      {StateCall{h::search_narrow}, "search.narrow", "Narrow search", "Search", {}, {}, R"({"from": "a name, null for anyone", "space": "id, null for everywhere", "when": "any, today, week or month; one of the three"})", always, true},
      {StateCall{h::place_pin}, "place.pin", "Pin", "App bar", {}, {}, R"({"place": "the app's key", "on": "true to pin"})", always, true},
      {StateCall{h::place_go}, "place.go", "Open app", "App bar › More", {}, {}, R"({"place": "the app's key"})", always, false},
      {StateCall{h::team_manage}, "team.manage", "Manage team", "Team", {}, {}, kTeam, always, true},
      {StateCall{h::channel_new}, "channel.new", "Add channel", "Team", {}, {}, kTeam, always, true},
      {StateCall{h::room_new}, "room.new", "New room", "Team, Chat", {}, {}, R"({"team": "id, or", "chat": "id of a group chat to make one"})", always, true},
      {StateCall{h::team_add_member}, "team.add-member", "Add member", "Team", {}, {}, kTeam, always, true},
      {StateCall{h::team_link}, "team.link", "Get link to team", "Team", {}, {}, kTeam, always, true},
      {StateCall{h::team_hide}, "team.hide", "Hide", "Team", {}, {}, kTeam, always, true},
      {StateCall{h::team_edit}, "team.edit", "Edit team", "Team", {}, {}, kTeam, always, true},
      {StateCall{h::team_leave}, "team.leave", "Leave team", "Team", {}, {}, kTeam, always, true},
      {StateCall{h::team_archive}, "team.archive", "Archive", "Team", {}, {}, kTeam, always, true},
      {StateCall{h::team_delete}, "team.delete", "Delete team", "Team", {}, {}, kTeam, always, true},
      {StateCall{h::team_role}, "team.role", "Team role", "Team › Members", {}, {}, R"({"team": "id", "person": "id", "role": "member or owner"})", always, true},
      {StateCall{h::space_pin}, "space.pin", "Pin", "Channel, Chat", {}, {}, R"({"space": "id", "on": "true to pin"})", always, true},
      {StateCall{h::space_loudness}, "space.loudness", "Notifications", "Channel, Chat", {}, {}, R"({"space": "id", "loudness": "normal, mentions or muted"})", always, true},
      {StateCall{h::space_hide}, "space.hide", "Hide", "Channel, Chat", {}, {}, kSpace, always, true},
      {StateCall{h::space_manage}, "space.manage", "Manage", "Channel", {}, {}, kSpace, always, true},
      {StateCall{h::space_hooks}, "space.hooks", "Webhooks", "Channel", {}, {}, kSpace, always, true},
      {StateCall{h::space_link}, "space.link", "Get link", "Channel", {}, {}, kSpace, always, true},
      {StateCall{h::room_open_for_team}, "room.open-for-team", "Open to the team", "Room", {}, {}, R"({"space": "id", "open": "true to let the team in"})", always, true},
      {StateCall{h::space_archive}, "space.archive", "Archive", "Channel", {}, {}, kSpace, always, true},
      {StateCall{h::space_delete}, "space.delete", "Delete", "Channel", {}, {}, kSpace, always, true},
  };
  // clang-format on
}

}  // namespace zel_app::commands
