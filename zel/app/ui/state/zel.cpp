#include "zel/app/ui/state/zel.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <utility>

#include "core/i18n/i18n.h"
#include "zel/app/ui/state/search.h"
#include "zel/app/ui/state/tasks.h"

namespace zel_app::ui::state {

namespace c = zel_model::net::command;

Presence parse_presence(std::string_view status) {
  if (status == "away")
    return Presence::Away;
  if (status == "busy")
    return Presence::Busy;
  if (status == "do-not-disturb" || status == "dnd")
    return Presence::DoNotDisturb;
  if (status == "be-right-back")
    return Presence::BeRightBack;
  if (status == "offline")
    return Presence::Offline;
  if (status == "in-call")
    return Presence::InCall;
  return Presence::Available;
}

std::string_view presence_label(Presence presence) {
  switch (presence) {
    case Presence::Available:
      return "Available";
    case Presence::Away:
      return "Away";
    case Presence::Busy:
      return "Busy";
    case Presence::DoNotDisturb:
      return "Do not disturb";
    case Presence::BeRightBack:
      return "Be right back";
    case Presence::Offline:
      return "Offline";
    case Presence::InCall:
      return "In a call";
  }
  return "Available";
}

std::string_view presence_word(Presence presence) {
  switch (presence) {
    case Presence::Available:
      return "available";
    case Presence::Away:
      return "away";
    case Presence::Busy:
      return "busy";
    case Presence::DoNotDisturb:
      return "do-not-disturb";
    case Presence::BeRightBack:
      return "be-right-back";
    case Presence::Offline:
      return "offline";
    case Presence::InCall:
      return "in-call";
  }
  return "available";
}

WallClock WallClock::system() {
  WallClock clock;
  clock.unix_now = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
  clock.local_minutes = [](std::int64_t at) {
    std::time_t t = static_cast<std::time_t>(at);
    std::tm local{};
    ::localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_hour * 60 + local.tm_min);
  };
  clock.utc_offset_minutes = [] {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&t, &local);
    return static_cast<std::int64_t>(local.tm_gmtoff / 60);
  };
  return clock;
}

CalendarState make_calendar_state(const StartPrefs& prefs, std::int64_t now, int zoom) {
  CalendarState state;
  switch (prefs.calendar.value_or(0)) {
    case 1:
      state.view = 0;
      break;
    case 3:
      state.view = 1;
      break;
    case 4:
      state.view = 3;
      break;
    default:
      state.view = 2;
      break;
  }
  const std::int64_t scale = prefs.time_scale.value_or(0);
  state.time_scale = scale == 15 || scale == 60 || scale == 30 ? static_cast<int>(scale) : 30;
  state.made_at = now;
  state.first_scroll = -13500.0f / static_cast<float>(state.time_scale) * static_cast<float>(zoom) / 100.0f;
  return state;
}

Zel Zel::make(Inputs inputs, ::ui::Context<Zel>& cx) {
  Zel zel;
  zel.command_sender = inputs.net;
  zel.server_base = inputs.server_base;
  zel.account_name = inputs.account_name;
  zel.prefs_name = inputs.account_name;
  zel.clock = std::move(inputs.clock);

  // The first screen's data; nothing here waits for the network.
  zel.send(c::LoadMe{});
  zel.send(c::LoadInbox{});
  zel.send(c::LoadActivity{});
  zel.send(c::LoadAgenda{});
  zel.send(c::LoadMeetings{});
  zel.send(c::LoadWeather{});
  zel.send(c::SetClockOffset{zel.clock.utc_offset_minutes()});

  zel.reopen_thread = inputs.prefs.thread;
  zel.reopen_space = inputs.prefs.space;
  zel.compact = inputs.prefs.compact;
  zel.follow_system = inputs.prefs.follow_system;
  zel.ctrl_enter = inputs.prefs.ctrl_enter;
  zel.calendar_state = make_calendar_state(inputs.prefs, zel.clock.unix_now(), inputs.zoom);

  zel.composer = cx->new_entity<compose::MessageBox>(
      [](::ui::Context<compose::MessageBox>&) { return compose::MessageBox("Write a message", 0); });
  zel.composer_events = cx.subscribe<events::Pen>(
      *zel.composer, [](Zel& self, const auto&, const events::Pen& event, ::ui::Context<Zel>& cx) {
        self.on_composer_event(event, cx);
      });
  make_other_composers(zel, cx);

  // The planner's fields: a change of any of them is shown.
  zel.plan_fields = input::make_plan_fields(cx.app());
  for (const auto& field : *zel.plan_fields) {
    zel.field_events.push_back(cx.subscribe<input::FieldChanged>(
        field, [](Zel&, const auto&, const input::FieldChanged&, ::ui::Context<Zel>& cx) { cx.notify(); }));
  }
  zel.report_field =
      input::Field::make(cx.app(), "Report", std::string(core_i18n::tr("What is this about?")));

  if (inputs.start_tasks) {
    start_root_tasks(inputs.net, cx);
    if (inputs.fetch_core_me)
      start_core_me_fetch(std::move(inputs.fetch_core_me), cx);
  }
  return zel;
}

void Zel::send(zel_model::net::NetCommand command) const {
  zel_model::net::send_command(command_sender, std::move(command));
}

const zel_model::Space* Zel::find_space(std::int64_t id) const {
  if (!account)
    return nullptr;
  for (const auto& domain : account->domains) {
    for (const auto& space : domain.spaces) {
      if (space.id == id)
        return &space;
    }
  }
  return nullptr;
}

bool Zel::is_chat_space(std::int64_t id) const {
  const zel_model::Space* space = find_space(id);
  return space && (space->kind == "direct" || space->kind == "room");
}

std::optional<std::int64_t> Zel::my_id() const {
  if (!account)
    return std::nullopt;
  return account->id;
}

bool Zel::in_quiet_hours() const {
  if (!account || !account->quiet_from || !account->quiet_to)
    return false;
  const std::int64_t start = *account->quiet_from;
  const std::int64_t end = *account->quiet_to;
  if (start == end)
    return false;
  const std::int64_t m = clock.local_minutes(clock.unix_now());
  if (end < start)
    return m >= start || m < end;
  return start <= m && m < end;
}

bool Zel::on_screen(std::int64_t thread) const {
  if (!window_active)
    return false;
  if (open_thread && open_thread->id == thread)
    return true;
  if (place.kind != PlaceKind::Space || !place.id)
    return false;
  if (auto it = expanded_threads.find(*place.id); it != expanded_threads.end() && it->second == thread)
    return true;
  if (open_space_detail) {
    if (const auto* feed = std::get_if<zel_model::Feed>(&*open_space_detail)) {
      if (feed->space != *place.id)
        return false;
      for (const auto& item : feed->items) {
        if (item.thread == thread)
          return true;
      }
    }
  }
  return false;
}

void Zel::flash_window(::ui::App& app) const {
  if (!main_window)
    return;
  (void)app.update_window(*main_window, [](::ui::Window& window, ::ui::App&) {
    if (!window.is_window_active())
      window.flash();
  });
}

void Zel::show_toast(Toast toast, ::ui::App& app) {
  toast.at = app.now();
  toasts.push_back(std::move(toast));
  // A handful is enough to read; older ones have been seen or missed.
  constexpr std::size_t kShown = 3;
  if (toasts.size() > kShown)
    toasts.erase(toasts.begin(), toasts.end() - kShown);
}

std::vector<const zel_model::Space*> Zel::spaces_in_order() const {
  std::vector<const zel_model::Space*> spaces;
  if (!account || account->domains.empty())
    return spaces;
  const zel_model::Domain* domain = &account->domains.front();
  if (current_domain) {
    for (const auto& d : account->domains) {
      if (d.id == *current_domain)
        domain = &d;
    }
  }
  for (const auto& space : domain->spaces) {
    if (!space.hidden && !space.archived)
      spaces.push_back(&space);
  }
  // Pinned first, then the most recently active.
  std::stable_sort(spaces.begin(), spaces.end(), [](const zel_model::Space* a, const zel_model::Space* b) {
    if (a->pinned != b->pinned)
      return a->pinned;
    const std::int64_t at_a = a->last ? a->last->at : 0;
    const std::int64_t at_b = b->last ? b->last->at : 0;
    return at_a > at_b;
  });
  return spaces;
}

std::string Zel::picture_url(std::int64_t person) const {
  return server_base + "/api/people/" + std::to_string(person) + "/photo?size=64";
}

void Zel::fetch_picture(const std::string& url) {
  if (!pictures_asked.insert(url).second)
    return;
  send(c::FetchPicture{url});
}

void Zel::fetch_pictures_of(const std::vector<zel_model::Msg>& messages) {
  for (const auto& msg : messages) {
    if (msg.author.id != 0)
      fetch_picture(picture_url(msg.author.id));
  }
}

void Zel::open_space_page(std::int64_t id) const {
  if (is_chat_space(id)) {
    send(c::LoadSpaceChat{id, std::nullopt});
  } else {
    send(c::LoadSpaceFeed{id, std::nullopt});
  }
}

void Zel::open_space(std::int64_t id) {
  place = Place{PlaceKind::Space, id};
  space_threads.clear();
  if (open_space_detail) {
    const std::int64_t shown =
        std::visit([](const auto& detail) { return detail.space; }, *open_space_detail);
    if (shown != id)
      open_space_detail.reset();
  }
  send(c::LoadSpaceThreads{id});
  open_space_page(id);
}

void Zel::open_new_room(std::int64_t domain,
                        std::optional<std::int64_t> team,
                        std::optional<std::int64_t> chat) {
  if (!team && account) {
    for (const auto& d : account->domains) {
      if (d.id != domain)
        continue;
      for (const auto& t : d.teams) {
        if (!t.archived) {
          team = t.id;
          break;
        }
      }
    }
  }
  sheet = Sheet{.kind = SheetKind::NewRoom, .id = team.value_or(0), .second = chat, .domain = domain};
  if (team)
    send(c::LoadTeamMembers{*team});
}

void Zel::open_thread_by_id(std::int64_t id) {
  pending_scroll.reset();
  send(c::LoadThread{id});
}

void Zel::go_to(const Destination& destination, ::ui::Context<Zel>& cx) {
  if (pending_forward) {
    if (const auto* thread = std::get_if<destination::Thread>(&destination)) {
      // The excerpt only names the message in the sheet; the forward carries no note of its own.
      send(c::ForwardMessage{pending_forward->first, thread->id, ""});
      pending_forward.reset();
      notice = std::string(core_i18n::tr("Forwarded"));
      cx.notify();
      return;
    }
  }
  std::visit(
      [&](const auto& d) {
        using D = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<D, destination::Saved>) {
          place = Place{PlaceKind::Saved, std::nullopt};
          send(c::LoadSaved{});
        } else if constexpr (std::is_same_v<D, destination::Space>) {
          open_space(d.id);
        } else if constexpr (std::is_same_v<D, destination::Thread>) {
          open_thread_by_id(d.id);
        } else if constexpr (std::is_same_v<D, destination::Person>) {
          send(c::OpenDirectChat{d.id, current_domain.value_or(0)});
        }
      },
      destination);
  cx.notify();
}

void Zel::step_conversation(int step, ::ui::Context<Zel>& cx) {
  const zel_model::Domain* domain = shown_domain();
  if (!domain)
    return;
  // Folded sections are stepped over, unless the open space sits in one.
  auto order = rail_order(domain->id, true);
  const bool on_space = place.kind == PlaceKind::Space && place.id;
  if (on_space && std::find(order.begin(), order.end(), *place.id) == order.end())
    order = rail_order(domain->id, false);
  std::ptrdiff_t at = -1;
  if (on_space) {
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (order[i] == *place.id)
        at = static_cast<std::ptrdiff_t>(i);
    }
  }
  const std::ptrdiff_t next = at + step;
  if (next < 0) {
    if (place.kind == PlaceKind::Inbox)
      return;
    place = Place{};
    open_space_detail.reset();
    send(c::LoadInbox{});
  } else if (next < static_cast<std::ptrdiff_t>(order.size())) {
    open_thread.reset();
    open_space(order[static_cast<std::size_t>(next)]);
  } else {
    return;
  }
  cx.notify();
}

bool Zel::open_link(const nit::OpenLink& link, ::ui::Context<Zel>& cx) {
  if (!account) {
    pending_open = link;
    return true;
  }
  const auto leave_sheet = [&] {
    sheet.reset();
    person_card.reset();
  };
  const bool opened = std::visit(
      [&](const auto& target) -> bool {
        using T = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<T, nit::SpaceLink>) {
          if (!find_space(target.space))
            return false;
          leave_sheet();
          open_thread.reset();
          open_space(target.space);
        } else if constexpr (std::is_same_v<T, nit::TeamLink>) {
          const zel_model::Space* general = nullptr;
          bool known = false;
          for (const auto& domain : account->domains) {
            for (const auto& team : domain.teams)
              known = known || team.id == target.team;
            for (const auto& space : domain.spaces) {
              if (!general && space.team == target.team && space.general)
                general = &space;
            }
          }
          if (!known)
            return false;
          leave_sheet();
          if (general) {
            open_thread.reset();
            open_space(general->id);
          } else {
            place = Place{PlaceKind::Team, target.team};
            load_place(place);
          }
        } else if constexpr (std::is_same_v<T, nit::ThreadLink>) {
          leave_sheet();
          cancel_edit(cx);
          reopen_thread.reset();
          pending_link_thread = target.thread;
          open_thread_by_id(target.thread);
        } else if constexpr (std::is_same_v<T, nit::MessageLink>) {
          leave_sheet();
          cancel_edit(cx);
          reopen_thread.reset();
          pending_link_thread = target.thread;
          pending_scroll = target.message;
          send(c::LoadThreadAround{target.thread, target.message});
        } else {
          if (my_id().value_or(0) == target.person)
            return false;
          for (const auto& [domain, people] : people_by_domain) {
            for (const auto& person : people) {
              if (person.id == target.person && person.is_bot)
                return false;
            }
          }
          leave_sheet();
          std::int64_t domain = 0;
          if (auto found = team_of_person(target.person))
            domain = *found;
          else if (const zel_model::Domain* shown = shown_domain())
            domain = shown->id;
          send(c::OpenDirectChat{target.person, domain});
        }
        return true;
      },
      link);
  if (!opened)
    notice = std::string(core_i18n::tr("This link can't be opened"));
  cx.notify();
  return opened;
}

void Zel::reload_open_space() const {
  if (place.kind == PlaceKind::Space && place.id) {
    send(c::LoadSpaceThreads{*place.id});
    open_space_page(*place.id);
  }
}

void Zel::reload_activity() const {
  send(c::LoadActivity{activity_filter});
}

void Zel::open_team(std::int64_t team, int tab) {
  place = Place{PlaceKind::Team, team};
  team_tab = tab;
  send(c::LoadTeamChannels{team});
  send(c::LoadTeamMembers{team});
}

void Zel::run_search(::ui::Context<Zel>& cx) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  std::string_view text = last_search;
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(kBlank)));
  text = text.substr(0, text.find_last_not_of(kBlank) + 1);
  zel_model::net::SearchQuery query;
  query.tab = "messages";
  query.text = std::string(text);
  query.space = search_space;
  query.after = search_start(search_when, clock.unix_now(), clock.utc_offset_minutes());
  query.from = search_from;
  search_query = query;
  search_hits.reset();
  send(c::SearchTabbed{std::move(query)});
  cx.notify();
}

void Zel::queue_refresh_set() const {
  send(c::LoadInbox{});
  send(c::LoadActivity{activity_filter});
  if (place.kind == PlaceKind::Calls)
    send(c::LoadCalls{calls_filter});
  reload_open_space();
}

bool Zel::send_text(std::string text,
                    std::vector<std::int64_t> mentions,
                    std::optional<std::int64_t> reply_to) {
  Outgoing out;
  out.pending = next_pending++;
  out.body = text;
  if (open_thread) {
    out.space = open_thread->space;
    out.thread = open_thread->id;
    send(c::SendThreadMessage{open_thread->id, std::move(text), reply_to, out.pending, "", std::nullopt,
                              std::move(mentions)});
  } else if (place.kind == PlaceKind::Space && place.id) {
    out.space = *place.id;
    if (is_chat_space(*place.id)) {
      send(c::SendChatMessage{*place.id, std::move(text), reply_to, "", std::nullopt, std::move(mentions),
                              out.pending});
    } else {
      send(c::CreatePost{*place.id, std::move(text), "", std::move(mentions), false});
    }
  } else {
    return false;
  }
  restored_compose = false;
  outbox.push_back(std::move(out));
  return true;
}

std::optional<std::int64_t> Zel::composer_thread() const {
  if (open_thread)
    return open_thread->id;
  if (place.kind == PlaceKind::Space && place.id && open_space_detail) {
    if (const auto* chat = std::get_if<zel_model::Chat>(&*open_space_detail);
        chat && chat->space == *place.id)
      return chat->thread;
  }
  return std::nullopt;
}

void Zel::on_composer_event(const events::Pen& event, ::ui::Context<Zel>& cx) {
  if (std::holds_alternative<events::Typing>(event)) {
    const auto thread = composer_thread();
    const auto now = clock.unix_now();
    if (thread && (!typing_sent_at || now - *typing_sent_at >= 2)) {
      typing_sent_at = now;
      (void)command_sender.frames.send(R"({"t":"typing","thread":)" + std::to_string(*thread) + "}");
    }
  } else if (const auto& sent = std::get<events::Sent>(event); sent.composer != compose::kNoteEditor) {
    // The composer is shown only while a place to write into is open.
    typing_sent_at.reset();
    std::vector<std::int64_t> mentions;
    for (const auto& [id, name] : sent.mentions) {
      std::int64_t value = 0;
      const char* end = id.data() + id.size();
      const char* start = id.data() + (!id.empty() && id[0] == '+' ? 1 : 0);
      if (start != id.data() && start != end && *start == '-')
        continue;
      if (auto [at, error] = std::from_chars(start, end, value);
          error == std::errc() && at == end && start != end)
        mentions.push_back(value);
    }
    std::optional<std::int64_t> edit = sent.edit;
    if (edit_target.composer == sent.composer)
      edit = std::exchange(edit_target, EditTarget{}).message;
    if (edit) {
      send(c::EditMessage{*edit, sent.text, std::move(mentions)});
    } else if (sent.composer == 0) {
      const auto reply = std::exchange(reply_target, std::nullopt);
      (void)send_text(sent.text, std::move(mentions), reply ? std::optional(reply->message) : std::nullopt);
    } else if (sent.composer == 3 && post_thread.conversation) {
      Outgoing out{next_pending++, post_thread.conversation->space, post_thread.conversation->id, sent.text};
      send(c::SendThreadMessage{post_thread.conversation->id, sent.text, std::nullopt, out.pending, "",
                                std::nullopt, std::move(mentions)});
      outbox.push_back(std::move(out));
    } else if (sent.composer == 1 && place.kind == PlaceKind::Space && place.id) {
      // The space composer writes into the space itself, never into a thread opened beside it.
      auto open = std::exchange(open_thread, std::nullopt);
      (void)send_text(sent.text, std::move(mentions));
      open_thread = std::move(open);
    }
  }
  cx.notify();
}

}  // namespace zel_app::ui::state
