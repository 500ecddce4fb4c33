#pragma once

// The command entries of the app's menus: each names a row of the command
// table with the JSON parameters to run it with. The row gives the label and
// the shortcut unless the menu builder sets its own; an entry whose id the
// table does not have shows the id and cannot be chosen.

#include <optional>
#include <string>
#include <string_view>

#include "core/kit/ui/menu.h"
#include "zel/app/commands/registry.h"

namespace zel_app::commands {

using core_ui::popup::menu::PopupMenu;

struct MenuEntry {
  json::Value params;
  ::ui::WeakEntity<Zel> owner;
  std::string_view id;
  std::optional<std::string> label;
  std::optional<std::string> icon;  // an asset path of the app's icon set
  std::string check_icon = "icons/check.svg";
  std::optional<bool> checked;
  bool enabled = true;
  std::optional<std::string> trailing;  // a short text at the row's end ("On")
};

// Checks nothing: neither the id nor the parameters (their errors come when the entry runs).
MenuEntry menu_entry(::ui::WeakEntity<Zel> owner, std::string_view id, json::Value params);

// Appends the entry: enabled only while its flag is on and the row is available now.
PopupMenu push_menu_entry(PopupMenu menu, MenuEntry entry, const ::ui::App& app);

// An entry acting on one space, team or message: {"space": id}, {"team": id} or {"msg": id}.
MenuEntry space_entry(::ui::WeakEntity<Zel> owner, std::int64_t space, std::string_view id, std::string icon);
MenuEntry team_entry(::ui::WeakEntity<Zel> owner, std::int64_t team, std::string_view id, std::string icon);
MenuEntry message_entry(::ui::WeakEntity<Zel> owner, std::int64_t message, std::string_view id);

// An entry of the search filters: `search.narrow` with {key: value} ("from", "space" or "when";
// null for anyone, everywhere or any time).
MenuEntry search_filter_entry(::ui::WeakEntity<Zel> owner, std::string_view key, json::Value value);

// The settings page's look section: the theme (0 light, 1 dark, 2 the system's) and the
// text size; nothing once the root state is gone.
void theme_listener(const ::ui::WeakEntity<Zel>& owner, int choice, ::ui::App& app);
void text_size_listener(const ::ui::WeakEntity<Zel>& owner, int percent, ::ui::App& app);

// A loaded calendar occurrence by its event id.
const zel_model::Occurrence* occurrence_by_id(const Zel& zel, std::int64_t event);
// The context menu of a calendar event: open, then (when it is loaded) join, copy
// link and chat, then the three answers unless it is cancelled or the user's own.
core_ui::popup::menu::MenuBuilder event_menu_builder(std::int64_t event, ::ui::Context<Zel>& cx);

// What the profile button knows of the user's status when it is built.
struct ProfileState {
  ::ui::WeakEntity<Zel> owner;
  bool reset_set = false;  // a reset time is set (a choice other than "Never")
  int reset_index = 5;
  bool out_of_office = false;
};
ProfileState profile_state(const Zel& zel, ::ui::WeakEntity<Zel> owner);
// "Reset status after" with its six choices (the one in force checked), then "Out of office".
PopupMenu status_reset_section(PopupMenu menu, const ProfileState& profile, const ::ui::App& app);

// The selectable text's copy, open-link and copy-link items, then one separator.
PopupMenu selection_menu_entries(PopupMenu menu, ::ui::Window& window, ::ui::App& app);

}  // namespace zel_app::commands
