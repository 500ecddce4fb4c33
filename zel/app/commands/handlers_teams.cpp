// Teams, channels, rooms, chats and the app bar.

#include "core/i18n/i18n.h"
#include "lib/widgets/button.h"
#include "lib/widgets/window_root.h"
#include "zel/app/commands/handlers.h"
#include "zel/app/commands/support.h"
#include "zel/app/ui/add_member_sheet.h"

namespace zel_app::commands::handlers {

namespace c = zel_model::net::command;
namespace st = zel_app::ui::state;
using support::owned_team_param;
using support::space_param;
using support::team_param;

namespace {

// The app kinds of the app bar and the keys that name them.
struct StripKey {
  std::string_view key;
  std::string_view slot;  // the key the service stores
};
constexpr StripKey kStripKeys[] = {{"activity", "activity"},   {"chat", "conversations"},
                                   {"teams", "conversations"}, {"conversations", "conversations"},
                                   {"calendar", "calendar"},   {"calls", "calls"},
                                   {"papers", "papers"}};
constexpr std::string_view kStripOrder[] = {"activity", "conversations", "calendar", "calls", "papers"};

std::expected<std::string_view, std::string> app_param(const json::Value& params) {
  auto key = param_words(params, "place");
  if (!key)
    return std::unexpected(key.error());
  for (const auto& entry : kStripKeys) {
    if (entry.key == *key)
      return entry.slot;
  }
  return std::unexpected("no app " + *key + " in the bar");
}

void open_space_settings(Zel& zel, std::int64_t space, int tab) {
  zel.space_settings_tab = tab;
  zel.place = st::Place{st::PlaceKind::SpaceSettings, space};
  zel.send(c::LoadSpaceMembers{space});
  zel.send(c::LoadSpaceTabs{space});
  zel.send(c::LoadHooks{space});
}

// Asks before archiving or deleting; the request goes out once the user agrees.
void confirm(::ui::Window& window,
             ::ui::App& app,
             std::string title,
             std::string question,
             std::string action,
             zel_model::net::NetCommand command,
             ::ui::WeakEntity<Zel> root) {
  widgets::DialogSpec dialog;
  dialog.title = std::move(title);
  dialog.content = [question = std::move(question)](::ui::Window&, ::ui::App&) {
    return ::ui::AnyElement(::ui::div().child(::ui::text(question)));
  };
  auto shared = std::make_shared<zel_model::net::NetCommand>(std::move(command));
  dialog.footer = [action = std::move(action), shared, root](::ui::Window&, ::ui::App&) {
    auto cancel = widgets::button("confirm-cancel")
                      .label(std::string(core_i18n::tr("Cancel")))
                      .on_click([](const ::ui::ClickEvent&, ::ui::Window& w, ::ui::App& a) {
                        widgets::close_dialog(w, a);
                      });
    auto agree = widgets::button("confirm-ok")
                     .label(action)
                     .danger()
                     .on_click([shared, root](const ::ui::ClickEvent&, ::ui::Window& w, ::ui::App& a) {
                       (void)root.update(a, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                         zel.send(*shared);
                         cx.notify();
                       });
                       widgets::close_dialog(w, a);
                     });
    return ::ui::AnyElement(
        ::ui::div().flex().gap(::ui::rems(0.5f)).child(std::move(cancel)).child(std::move(agree)));
  };
  widgets::open_dialog(window, app, std::move(dialog));
}

}  // namespace

Answer team_manage(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto team = team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  zel.open_team(team->id, 0);
  return done(cx);
}

Answer team_edit(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto team = owned_team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  zel.open_team(team->id, 2);
  return done(cx);
}

Answer team_add_member(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto team = owned_team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  zel_app::ui::open_add_member(zel, team->id, cx);
  return done(cx);
}

Answer team_archive(Zel& zel, const json::Value& params, ::ui::Window& window, ::ui::Context<Zel>& cx) {
  auto team = owned_team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  confirm(window, cx.app(), std::string(core_i18n::tr("Archive team")),
          "\"" + team->name +
              "\": " + std::string(core_i18n::tr("its channels stay, but nobody can write there.")),
          std::string(core_i18n::tr("Archive")), c::ArchiveTeam{team->id, true}, cx.weak_entity());
  return done(cx);
}

Answer team_delete(Zel& zel, const json::Value& params, ::ui::Window& window, ::ui::Context<Zel>& cx) {
  auto team = owned_team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  confirm(window, cx.app(), std::string(core_i18n::tr("Delete team")),
          "\"" + team->name + "\": " + std::string(core_i18n::tr("the team and its channels are deleted.")),
          std::string(core_i18n::tr("Delete")), c::DeleteTeam{team->id}, cx.weak_entity());
  return done(cx);
}

Answer team_link(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto team = team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  support::copy_text(zel, "zel://team/" + std::to_string(team->id), std::nullopt);
  return done(cx);
}

Answer team_hide(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto team = team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  zel.send(c::HideTeam{team->id, !team->hidden});
  return done(cx);
}

Answer team_leave(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto team = team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  if (team->role == "owner") {
    if (auto members = zel.members_by_team.find(team->id); members != zel.members_by_team.end()) {
      const auto owners = std::count_if(members->second.begin(), members->second.end(),
                                        [](const zel_model::Member& m) { return m.role == "owner"; });
      if (owners == 1) {
        zel.notice = std::string(core_i18n::tr("A team needs at least one owner."));
        cx.notify();
        return std::unexpected(std::string("a team must keep at least one owner"));
      }
    }
  }
  zel.send(c::ChangeTeamMember{team->id, std::nullopt, true, std::nullopt});
  if (zel.place == st::Place{st::PlaceKind::Team, team->id}) {
    zel.place = st::Place{};
    zel.send(c::LoadInbox{});
  }
  return done(cx);
}

Answer team_role(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto team = owned_team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  auto person = param_number(params, "person");
  if (!person)
    return std::unexpected(person.error());
  const json::Value* role = params.find("role");
  if (!role || !role->as_string() || (*role->as_string() != "member" && *role->as_string() != "owner"))
    return std::unexpected(std::string("role is member or owner"));
  zel.send(c::ChangeTeamMember{team->id, *person, false, *role->as_string()});
  zel.send(c::LoadTeamMembers{team->id});
  return done(cx);
}

Answer channel_new(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto team = team_param(zel, params);
  if (!team)
    return std::unexpected(team.error());
  if (team->role != "owner" && !team->may_create)
    return std::unexpected(std::string("only whoever may add channels to the team"));
  zel.sheet = st::Sheet{st::SheetKind::NewChannel, team->id, 0, support::domain_of_team(zel, team->id)};
  return done(cx);
}

Answer room_new(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  const auto team = param_maybe_number(params, "team");
  const auto chat = param_maybe_number(params, "chat");
  if (!team && !chat)
    return std::unexpected(std::string(R"(needs {"team": id} or {"chat": id})"));
  const std::int64_t domain =
      team ? support::domain_of_team(zel, *team) : support::domain_of_space(zel, *chat);
  zel.open_new_room(domain, team, chat);
  return done(cx);
}

Answer space_manage(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = space_param(zel, params);
  if (!space)
    return std::unexpected(space.error());
  open_space_settings(zel, *space, 0);
  return done(cx);
}

Answer space_hooks(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = space_param(zel, params);
  if (!space)
    return std::unexpected(space.error());
  // Whoever owns the channel's team, or moderates the channel, manages its hooks.
  const zel_model::Space* record = zel.find_space(*space);
  const zel_model::Team* team = record->team ? support::find_team(zel, *record->team) : nullptr;
  bool moderator = false;
  if (auto members = zel.members_by_space.find(*space); members != zel.members_by_space.end()) {
    const auto me = zel.my_id().value_or(0);
    moderator = std::any_of(members->second.begin(), members->second.end(),
                            [&](const zel_model::Member& m) { return m.id == me && m.moderator; });
  }
  if (!(team && team->role == "owner") && !moderator)
    return std::unexpected(std::string("only whoever manages the channel's hooks"));
  open_space_settings(zel, *space, 2);
  return done(cx);
}

Answer space_link(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = space_param(zel, params);
  if (!space)
    return std::unexpected(space.error());
  support::copy_text(zel, "zel://space/" + std::to_string(*space), std::nullopt);
  return done(cx);
}

Answer space_pin(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = space_param(zel, params);
  if (!space)
    return std::unexpected(space.error());
  zel.send(c::PinSpace{*space, param_flag(params, "on")});
  return done(cx);
}

Answer space_hide(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = space_param(zel, params);
  if (!space)
    return std::unexpected(space.error());
  zel.send(c::HideSpace{*space, true});
  return done(cx);
}

Answer space_loudness(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = space_param(zel, params);
  if (!space)
    return std::unexpected(space.error());
  const json::Value* loudness = params.find("loudness");
  const std::string word = loudness && loudness->as_string() ? *loudness->as_string() : "";
  if (word != "normal" && word != "mentions" && word != "muted")
    return std::unexpected(std::string("loudness is normal, mentions or muted"));
  zel.send(c::SetSpaceLoudness{*space, word});
  return done(cx);
}

Answer space_archive(Zel& zel, const json::Value& params, ::ui::Window& window, ::ui::Context<Zel>& cx) {
  auto space = space_param(zel, params);
  if (!space)
    return std::unexpected(space.error());
  confirm(window, cx.app(), std::string(core_i18n::tr("Archive channel")),
          "\"" + zel.find_space(*space)->name +
              "\": " + std::string(core_i18n::tr("its messages stay, but nobody can write there.")),
          std::string(core_i18n::tr("Archive")), c::ArchiveSpace{*space, true}, cx.weak_entity());
  return done(cx);
}

Answer space_delete(Zel& zel, const json::Value& params, ::ui::Window& window, ::ui::Context<Zel>& cx) {
  auto space = space_param(zel, params);
  if (!space)
    return std::unexpected(space.error());
  confirm(
      window, cx.app(), std::string(core_i18n::tr("Delete channel")),
      "\"" + zel.find_space(*space)->name + "\": " + std::string(core_i18n::tr("the channel is deleted.")),
      std::string(core_i18n::tr("Delete")), c::DeleteSpace{*space}, cx.weak_entity());
  return done(cx);
}

Answer room_open_for_team(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = space_param(zel, params);
  if (!space)
    return std::unexpected(space.error());
  // A room is its owner's: the team's owner, as far as the client knows.
  const zel_model::Space* record = zel.find_space(*space);
  const zel_model::Team* team = record->team ? support::find_team(zel, *record->team) : nullptr;
  if (record->kind != "room" || !team || team->role != "owner")
    return std::unexpected(std::string("only the room's owner"));
  zel.send(c::SetSpaceOpen{*space, param_flag(params, "open")});
  return done(cx);
}

Answer place_go(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto slot = app_param(params);
  if (!slot)
    return std::unexpected(slot.error());
  if (*slot == "activity") {
    zel.place = st::Place{st::PlaceKind::Activity};
    zel.send(c::LoadActivity{zel.activity_filter});
  } else if (*slot == "calendar") {
    zel.place = st::Place{st::PlaceKind::Calendar};
    zel.send(c::LoadMeetings{});
  } else if (*slot == "calls") {
    zel.place = st::Place{st::PlaceKind::Calls};
    zel.send(c::LoadCalls{zel.calls_filter});
  } else if (*slot == "papers") {
    zel.place = st::Place{st::PlaceKind::Files};
    zel.send(c::DriveHome{});
  } else {
    zel.place = st::Place{};
    zel.send(c::LoadInbox{});
  }
  return done(cx);
}

Answer place_pin(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto slot = app_param(params);
  if (!slot)
    return std::unexpected(slot.error());
  const bool on = param_flag(params, "on");
  // The stored order, completed with the apps it does not list yet.
  auto places = zel.strip_places;
  if (places.empty() && zel.account)
    places = zel.account->settings.apps;
  for (auto key : kStripOrder) {
    if (std::none_of(places.begin(), places.end(), [&](const zel_model::AppSlot& s) { return s.key == key; }))
      places.push_back({std::string(key), true});
  }
  for (auto& place : places) {
    if (place.key == *slot)
      place.pinned = on;
  }
  zel.strip_places = places;
  zel.send(c::SetStripApps{std::move(places)});
  return done(cx);
}

}  // namespace zel_app::commands::handlers
