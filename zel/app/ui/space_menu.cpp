#include "zel/app/ui/space_menu.h"

#include "core/i18n/i18n.h"
#include "zel/app/ui/menu_entry.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using Menu = core_ui::popup::menu::PopupMenu;

const zel_model::Team* find_team(const Zel& zel, std::optional<std::int64_t> id) {
  if (!id || !zel.account)
    return nullptr;
  for (const auto& domain : zel.account->domains) {
    for (const auto& team : domain.teams) {
      if (team.id == *id)
        return &team;
    }
  }
  return nullptr;
}

// "Hide {noun}" with the noun put in; the template's "{}" form when the catalogue has no entry.
std::string with_noun(std::string_view id, std::string_view noun) {
  if (auto found = core_i18n::translate(id)) {
    const core_i18n::Arg args[] = {{"noun", std::string(noun)}};
    return core_i18n::fill_placeholders(*found, args);
  }
  std::string text(id);
  if (auto at = text.find("{noun}"); at != std::string::npos)
    text.replace(at, 6, noun);
  return text;
}

bool last_is_separator(const Menu& menu) {
  return !menu.entries.empty() &&
         std::holds_alternative<core_ui::popup::menu::Separator>(menu.entries.back());
}

Menu notifications_submenu(Menu menu,
                           std::string label,
                           std::int64_t space,
                           const std::string& loudness,
                           const ::ui::WeakEntity<Zel>& root,
                           ::ui::App& app,
                           float zoom) {
  auto sub = core_ui::popup::menu::popup_menu(app);
  for (auto [word, text] : {std::pair{"normal", "All activity"}, std::pair{"mentions", "Mentions only"},
                            std::pair{"muted", "Off"}}) {
    json::Value params = space_params(space);
    params["loudness"] = word;
    auto item = menu_entry("space.loudness", std::move(params), tr(text), std::nullopt, root);
    item.checked = loudness == word;
    sub = std::move(sub).entry(std::move(item));
  }
  sub.min_width = 230 * zoom;
  auto entity = app.new_entity<Menu>([&](::ui::Context<Menu>&) { return std::move(sub); });
  return std::move(menu).submenu(std::move(label), std::move(entity));
}

}  // namespace

bool is_space_owner(const Zel& zel, std::int64_t space) {
  const auto me = zel.my_id();
  auto members = zel.members_by_space.find(space);
  if (!me || members == zel.members_by_space.end())
    return false;
  for (const auto& member : members->second) {
    if (member.id == *me && member.role == "owner")
      return true;
  }
  return false;
}

bool may_manage_space(const Zel& zel, std::int64_t space) {
  if (is_space_owner(zel, space))
    return true;
  const zel_model::Space* found = zel.find_space(space);
  if (!found || found->kind == "direct")
    return false;
  const zel_model::Team* team = find_team(zel, found->team);
  if (!team)
    return false;
  return team->role == "owner" || team->may_create;
}

Menu space_menu(Menu menu, std::int64_t id, const ::ui::WeakEntity<Zel>& root, ::ui::App& app) {
  auto strong = root.upgrade();
  if (!strong)
    return menu;
  const Zel& zel = strong->read(app);
  const zel_model::Space* space = zel.account ? zel.find_space(id) : nullptr;
  if (!space)
    return menu;
  const float zoom = static_cast<float>(app.default_global<Zoom>().percent) / 100.0f;
  const auto add = [&](std::string_view command, json::Value params, std::optional<std::string> label,
                       Icon icon) {
    menu = std::move(menu).entry(menu_entry(command, std::move(params), std::move(label), icon, root));
  };
  const auto pin = [&] {
    json::Value params = space_params(id);
    params["on"] = !space->pinned;
    add("space.pin", std::move(params), tr(space->pinned ? "Unpin" : "Pin"), Icon::Pin);
  };

  if (space->kind == "direct") {
    menu.min_width = 220 * zoom;
    pin();
    const bool muted = space->loudness == "muted";
    json::Value loudness = space_params(id);
    loudness["loudness"] = muted ? "normal" : "muted";
    add("space.loudness", std::move(loudness), tr(muted ? "Unmute" : "Mute"), Icon::BellOff);
    if (space->group || space->members > 2) {
      json::Value chat = json::Value::object();
      chat["chat"] = static_cast<long long>(id);
      add("room.new", std::move(chat), tr("Make chat a room"), Icon::Door);
    }
    add("space.hide", space_params(id), tr("Hide"), Icon::Archive);
    return menu;
  }

  const bool room = space->kind == "room";
  const std::string_view noun = room ? "room" : "channel";
  bool edit = false, remove = false, open_close = false;
  if (room && is_space_owner(zel, id)) {
    edit = true;
    remove = !space->general;
    open_close = true;
  } else if (const zel_model::Team* team = find_team(zel, space->team)) {
    const bool owner = team->role == "owner";
    edit = owner || team->may_create;
    remove = (owner || team->may_delete) && !space->general;
  }

  menu = notifications_submenu(std::move(menu), with_noun("Notifications for this {noun}", noun), id,
                               space->loudness, root, app, zoom);
  menu.min_width = 230 * zoom;
  if (!last_is_separator(menu))
    menu = std::move(menu).separator();
  pin();
  if (!space->general)
    add("space.hide", space_params(id), with_noun("Hide {noun}", noun), Icon::EyeOff);
  add("space.manage", space_params(id), with_noun("Manage {noun}", noun), Icon::Gear);
  if (may_manage_space(zel, id))
    add("space.hooks", space_params(id), std::nullopt, Icon::Link);
  add("space.link", space_params(id), with_noun("Get link to {noun}", noun), Icon::Link);
  if (edit)
    add("space.manage", space_params(id), with_noun("Edit {noun}", noun), Icon::Pencil);
  if (open_close) {
    json::Value params = space_params(id);
    params["open"] = !space->open;
    add("room.open-for-team", std::move(params), tr(space->open ? "Close to the team" : "Open to the team"),
        Icon::Door);
  }
  if (remove) {
    if (!last_is_separator(menu))
      menu = std::move(menu).separator();
    add("space.archive", space_params(id), with_noun("Archive {noun}", noun), Icon::Archive);
    add("space.delete", space_params(id), with_noun("Delete {noun}", noun), Icon::Trash);
  }
  return menu;
}

}  // namespace zel_app::ui
