// The composer's importance, the call stage, narrowing, files, meetings, the
// status and the rows of the profile menu.

#include "core/i18n/i18n.h"
#include "zel/app/commands/handlers.h"
#include "zel/app/commands/support.h"
#include "zel/app/tasks/sign_out.h"
#include "zel/app/ui/photo.h"

namespace zel_app::commands::handlers {

namespace c = zel_model::net::command;
namespace st = zel_app::ui::state;

namespace {

std::expected<zel_model::Occurrence, std::string> find_event(const Zel& zel, const json::Value& params) {
  auto id = param_number(params, "event");
  if (!id)
    return std::unexpected(id.error());
  for (const auto& occurrence : zel.meetings) {
    if (occurrence.occurrence == *id)
      return occurrence;
  }
  return std::unexpected("no event " + std::to_string(*id) + " in the calendar");
}

// "accepted", "tentative" and "declined" answer an invitation; "edit" and "cancel" act on a meeting of mine.
bool is_answer(std::string_view word) {
  return word == "accepted" || word == "tentative" || word == "declined";
}

void act_on_meeting(Zel& zel, const zel_model::Occurrence& event, std::string_view act, bool whole) {
  const std::optional<std::int64_t> occurrence =
      whole ? std::nullopt : std::optional<std::int64_t>(event.occurrence);
  if (act == "edit") {
    zel.planner = st::Planner{event.space, 0};
    zel.sheet = st::Sheet{st::SheetKind::Planner, event.meeting};
  } else if (act == "cancel") {
    zel.send(c::CancelMeeting{event.meeting, occurrence});
  } else {
    zel.send(c::AnswerMeeting{event.meeting, std::string(act), occurrence});
  }
}

// The call stage's panel: shown, with the stage made large.
void open_call_panel(Zel& zel, st::CallPanel panel) {
  zel.call_panel = panel;
  zel.call_enlarged = true;
}

std::expected<std::pair<support::LibraryRef, std::string>, std::string> library_and(const json::Value& params,
                                                                                    std::string_view key) {
  auto item = support::param_library(params);
  if (!item)
    return std::unexpected(item.error());
  if (!key.empty()) {
    if (auto extra = param_words(params, key); !extra)
      return std::unexpected(extra.error());
  }
  return item;
}

constexpr std::string_view kFilesPage = "the files page's sheets";

}  // namespace

Answer composer_priority(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto priority = param_words(params, "priority");
  if (!priority)
    return std::unexpected(priority.error());
  if (!priority->empty() && *priority != "important" && *priority != "urgent")
    return std::unexpected(std::string("priority is empty, important or urgent"));
  zel.composer_priority = *priority;
  return done(cx);
}

Answer call_device(Zel&, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>&) {
  auto pick = param_words(params, "pick");
  if (!pick)
    return std::unexpected(pick.error());
  return support::not_built("choosing the call's devices");
}

Answer call_view(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto view = param_words(params, "view");
  if (!view)
    return std::unexpected(view.error());
  if (*view != "gallery" && *view != "speaker")
    return std::unexpected("no view " + *view);
  zel.speaker_view = *view == "speaker";
  zel.spotlight.reset();
  return done(cx);
}

Answer call_chat(Zel& zel, const json::Value&, ::ui::Window&, ::ui::Context<Zel>& cx) {
  zel.call_panel = zel.call_panel == st::CallPanel::Chat ? st::CallPanel::None : st::CallPanel::Chat;
  return done(cx);
}

Answer call_devices(Zel& zel, const json::Value&, ::ui::Window&, ::ui::Context<Zel>& cx) {
  open_call_panel(zel, st::CallPanel::Devices);
  return done(cx);
}

Answer call_effects(Zel& zel, const json::Value&, ::ui::Window&, ::ui::Context<Zel>& cx) {
  open_call_panel(zel, st::CallPanel::Effects);
  return done(cx);
}

Answer call_pop_out(Zel& zel, const json::Value&, ::ui::Window&, ::ui::Context<Zel>& cx) {
  zel.call_popped_out = true;
  return done(cx);
}

Answer call_size(Zel& zel, const json::Value&, ::ui::Window&, ::ui::Context<Zel>& cx) {
  zel.call_enlarged = !zel.call_enlarged;
  return done(cx);
}

Answer call_fullscreen(Zel& zel, const json::Value&, ::ui::Window& window, ::ui::Context<Zel>& cx) {
  const bool was = window.is_fullscreen();
  window.toggle_fullscreen();
  if (!was)
    zel.call_enlarged = true;
  return done(cx);
}

Answer call_end(Zel& zel, const json::Value&, ::ui::Window& window, ::ui::Context<Zel>& cx) {
  if (!zel.current_call || !zel.current_call->own || !zel.current_call->meeting)
    return std::unexpected(std::string("only whoever started the meeting"));
  if (zel.meeting_call_thread)
    zel.send(c::EndThreadCall{*zel.meeting_call_thread});
  if (zel.call_enlarged) {
    zel.call_enlarged = false;
    if (window.is_fullscreen())
      window.toggle_fullscreen();
  }
  zel.current_call.reset();
  zel.call_panel = st::CallPanel::None;
  zel.meeting_call_thread.reset();
  return done(cx);
}

Answer files_narrow(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  const std::string refused = R"(needs {"by": "person" or "place"})";
  if (!params.is_object())
    return std::unexpected(refused);
  const json::Value* value = params.find("value");
  std::optional<std::string> text =
      value && value->as_string() ? std::optional(*value->as_string()) : std::nullopt;
  const json::Value* by = params.find("by");
  const std::string word = by && by->as_string() ? *by->as_string() : "";
  if (word == "place") {
    zel.files_place_filter = std::move(text);
  } else if (word == "person") {
    zel.files_person_filter = std::move(text);
  } else {
    return std::unexpected(refused);
  }
  return done(cx);
}

Answer search_narrow(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  const std::string refused = R"(needs {"from": ...}, {"space": ...} or {"when": ...})";
  if (!params.is_object())
    return std::unexpected(refused);
  std::string key;
  for (const char* k : {"from", "space", "when"}) {
    if (params.find(k)) {
      key = k;
      break;
    }
  }
  if (key.empty())
    return std::unexpected(refused);
  const json::Value& value = *params.find(key);
  if (key == "when") {
    static constexpr std::string_view kWhen[] = {"any", "today", "week", "month"};
    std::uint8_t when = 0;
    if (value.as_string()) {
      auto found = std::find(std::begin(kWhen), std::end(kWhen), *value.as_string());
      if (found == std::end(kWhen))
        return std::unexpected("no time " + *value.as_string());
      when = static_cast<std::uint8_t>(found - std::begin(kWhen));
    }
    zel.search_when = when;
  } else if (key == "from") {
    zel.search_from = value.as_string() ? std::optional(*value.as_string()) : std::nullopt;
  } else {
    zel.search_space = param_maybe_number(params, "space");
  }
  zel.run_search(cx);
  return done(cx);
}

Answer drive_edit(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto item = library_and(params, "");
  if (!item)
    return std::unexpected(item.error());
  zel.send(c::DriveEdit{item->first.scope(), item->second});
  return done(cx);
}

Answer drive_versions(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto item = library_and(params, "");
  if (!item)
    return std::unexpected(item.error());
  zel.send(c::DriveVersions{item->first.scope(), item->second});
  return done(cx);
}

Answer drive_conversation(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto item = library_and(params, "");
  if (!item)
    return std::unexpected(item.error());
  if (item->first.kind != support::LibraryRef::Kind::Channel)
    return std::unexpected(std::string("only a file in a channel has a conversation"));
  zel.send(c::FileConversation{item->first.scope(), item->second});
  return done(cx);
}

Answer drive_history(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto item = library_and(params, "name");
  if (!item)
    return std::unexpected(item.error());
  zel.send(c::DriveHistory{item->first.scope(), item->second});
  return done(cx);
}

Answer drive_rename(Zel&, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>&) {
  auto item = library_and(params, "name");
  if (!item)
    return std::unexpected(item.error());
  return support::not_built(kFilesPage);
}

Answer drive_confidential(Zel&, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>&) {
  auto item = library_and(params, "folder");
  if (!item)
    return std::unexpected(item.error());
  // Whether an item may be marked is known only from the files page's listings.
  return std::unexpected(std::string("this item may not be marked"));
}

Answer drive_label(Zel&, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>&) {
  auto item = library_and(params, "");
  if (!item)
    return std::unexpected(item.error());
  return support::not_built(kFilesPage);
}

Answer drive_hold(Zel&, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>&) {
  auto item = library_and(params, "name");
  if (!item)
    return std::unexpected(item.error());
  return support::not_built(kFilesPage);
}

Answer drive_move(Zel&, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>&) {
  auto item = library_and(params, "name");
  if (!item)
    return std::unexpected(item.error());
  return support::not_built(kFilesPage);
}

Answer drive_copy(Zel&, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>&) {
  auto item = library_and(params, "name");
  if (!item)
    return std::unexpected(item.error());
  return support::not_built(kFilesPage);
}

Answer drive_trash(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto item = support::param_library(params);
  if (!item)
    return std::unexpected(item.error());
  auto folder = param_words(params, "folder");
  if (!folder)
    return std::unexpected(folder.error());
  zel.send(c::DriveTrashItem{item->first.scope(), *folder, item->second});
  return done(cx);
}

Answer meeting_plan(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  zel.planner = st::Planner{param_maybe_number(params, "space"), 0};
  zel.sheet = st::Sheet{st::SheetKind::Planner};
  return done(cx);
}

Answer calendar_open(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto event = param_number(params, "event");
  if (!event)
    return std::unexpected(event.error());
  zel.selected_event = *event;
  return done(cx);
}

Answer meeting_join(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto event = find_event(zel, params);
  if (!event)
    return std::unexpected(event.error());
  if (event->cancelled || !event->online || !event->thread)
    return std::unexpected(std::string("not an online meeting that is on"));
  zel.send(c::JoinMeeting{event->meeting});
  return done(cx);
}

Answer meeting_answer(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto event = find_event(zel, params);
  if (!event)
    return std::unexpected(event.error());
  auto answer = param_words(params, "answer");
  if (!answer || !is_answer(*answer))
    return std::unexpected(std::string("answer is accepted, tentative or declined"));
  if (event->mine || event->cancelled)
    return std::unexpected(std::string("only an invitation that is on"));
  if (!event->repeat.empty() && event->repeat != "none") {
    zel.selected_event = event->occurrence;
  } else {
    act_on_meeting(zel, *event, *answer, true);
  }
  return done(cx);
}

Answer meeting_series(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto event = find_event(zel, params);
  if (!event)
    return std::unexpected(event.error());
  auto act = param_words(params, "act");
  if (!act || (!is_answer(*act) && *act != "edit" && *act != "cancel"))
    return std::unexpected(std::string("act is edit, cancel, accepted, tentative or declined"));
  act_on_meeting(zel, *event, *act, param_flag(params, "whole"));
  return done(cx);
}

Answer plan_repeat(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto repeat = param_words(params, "repeat");
  if (!repeat)
    return std::unexpected(repeat.error());
  static constexpr std::string_view kRepeats[] = {"none", "daily", "weekdays", "weekly", "monthly"};
  auto found = std::find(std::begin(kRepeats), std::end(kRepeats), *repeat);
  if (found == std::end(kRepeats))
    return std::unexpected(std::string("no such repeat"));
  if (!zel.planner)
    return std::unexpected(std::string("no meeting is being planned"));
  zel.planner->repeat = static_cast<int>(found - std::begin(kRepeats));
  return done(cx);
}

Answer plan_channel(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = param_maybe_number(params, "space");
  if (!zel.planner)
    return std::unexpected(std::string("no meeting is being planned"));
  zel.planner->channel = space;
  return done(cx);
}

Answer activity_filter(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  const json::Value* filter = params.is_object() ? params.find("filter") : nullptr;
  std::optional<std::string> word;
  if (filter && filter->as_string()) {
    static constexpr std::string_view kFilters[] = {"unread", "mentions", "replies", "reactions", "missed"};
    if (std::find(std::begin(kFilters), std::end(kFilters), *filter->as_string()) == std::end(kFilters))
      return std::unexpected("no filter " + *filter->as_string());
    word = *filter->as_string();
  }
  zel.activity_filter = word;
  zel.send(c::LoadActivity{word});
  return done(cx);
}

Answer space_call(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = param_number(params, "space");
  if (!space)
    return std::unexpected(space.error());
  const json::Value* kind = params.find("kind");
  const bool audio = kind && kind->as_string() && *kind->as_string() == "audio";
  zel.send(c::CallSpace{*space, audio ? "audio" : "video"});
  return done(cx);
}

Answer thread_open(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto thread = param_number(params, "thread");
  if (!thread)
    return std::unexpected(thread.error());
  if (auto space = param_maybe_number(params, "space"); space && zel.find_space(*space))
    zel.go_to(st::destination::Space{*space}, cx);
  zel.go_to(st::destination::Thread{*thread}, cx);
  return done(cx);
}

Answer send_later(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = param_number(params, "space");
  if (!space)
    return std::unexpected(space.error());
  auto at = param_number(params, "at");
  if (!at)
    return std::unexpected(at.error());
  if (!zel.composer)
    return std::unexpected(std::string("nothing written"));
  std::string body = zel.composer->read(cx.app()).text;
  if (body.find_first_not_of(" \t\r\n") == std::string::npos)
    return std::unexpected(std::string("nothing written"));
  zel.send(c::SchedulePost{*space, std::move(body), {}, *at, false});
  zel.composer->update(cx.app(), [](ui::compose::MessageBox& box,
                                    ::ui::Context<ui::compose::MessageBox>& bcx) { box.set_text("", bcx); });
  if (const json::Value* when = params.find("when"); when && when->as_string())
    zel.notice = std::string(core_i18n::tr("Sends")) + " " + *when->as_string();
  return done(cx);
}

Answer space_remove_member(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto space = param_number(params, "space");
  if (!space)
    return std::unexpected(space.error());
  auto person = param_number(params, "person");
  if (!person)
    return std::unexpected(person.error());
  zel.send(c::ChangeSpaceMember{*space, *person, true});
  return done(cx);
}

Answer team_new(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto domain = param_number(params, "domain");
  if (!domain)
    return std::unexpected(domain.error());
  zel.sheet = st::Sheet{st::SheetKind::NewTeam, *domain};
  return done(cx);
}

Answer teams_browse(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto domain = param_number(params, "domain");
  if (!domain)
    return std::unexpected(domain.error());
  zel.sheet = st::Sheet{st::SheetKind::BrowseTeams, *domain};
  zel.send(c::LoadDomainTeams{*domain});
  zel.send(c::LoadDomainChannels{*domain});
  return done(cx);
}

Answer app_update(Zel&, const json::Value&, ::ui::Window&, ::ui::Context<Zel>&) {
  // The row's check refuses first: no update controller runs in this build.
  return std::unexpected(std::string("this app does not update"));
}

Answer app_sign_out(Zel& zel, const json::Value&, ::ui::Window& window, ::ui::Context<Zel>& cx) {
  tasks::sign_out(zel, window.handle(), cx);
  return done(cx);
}

Answer app_photo(Zel&, const json::Value&, ::ui::Window&, ::ui::Context<Zel>& cx) {
  zel_app::ui::photo::pick_photo(st::PhotoPurpose{0, 0}, cx);
  return done(cx);
}

Answer status_set(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto status = param_words(params, "status");
  if (!status)
    return std::unexpected(status.error());
  static constexpr std::string_view kStatuses[] = {"available",     "busy", "do-not-disturb",
                                                   "be-right-back", "away", "offline"};
  if (std::find(std::begin(kStatuses), std::end(kStatuses), *status) == std::end(kStatuses))
    return std::unexpected("no status " + *status);
  zel.my_presence = st::parse_presence(*status);
  zel.send(c::SetStatus{*status, zel.status_reset_at});
  return done(cx);
}

Answer status_reset(Zel& zel, const json::Value&, ::ui::Window&, ::ui::Context<Zel>& cx) {
  zel.my_presence = st::Presence::Available;
  zel.status_reset_after.reset();
  zel.status_reset_at.reset();
  zel.send(c::SetStatus{"available", std::nullopt});
  return done(cx);
}

Answer status_expire(Zel& zel, const json::Value& params, ::ui::Window&, ::ui::Context<Zel>& cx) {
  auto after = param_number(params, "after");
  if (!after)
    return std::unexpected(after.error());
  if (*after < 0 || *after > 5)
    return std::unexpected(std::string("no such reset"));
  const std::int64_t now = zel.clock.unix_now();
  const std::int64_t midnight = now - zel.clock.local_minutes(now) * 60;
  std::optional<std::int64_t> at;
  switch (*after) {
    case 0:
      at = now + 1800;
      break;
    case 1:
      at = now + 3600;
      break;
    case 2:
      at = now + 7200;
      break;
    case 3:
      at = midnight + 86400;
      break;
    case 4: {
      // Days since Monday: the Unix epoch began on a Thursday.
      const std::int64_t local_day = (now + zel.clock.utc_offset_minutes() * 60) / 86400;
      const std::int64_t since_monday = ((local_day + 3) % 7 + 7) % 7;
      at = midnight + (7 - since_monday) * 86400;
      break;
    }
    default:
      break;
  }
  zel.status_reset_after = static_cast<int>(*after);
  zel.status_reset_at = at;
  zel.send(c::SetStatus{std::string(st::presence_word(zel.my_presence)), at});
  return done(cx);
}

Answer status_away(Zel& zel, const json::Value&, ::ui::Window&, ::ui::Context<Zel>& cx) {
  zel.sheet = st::Sheet{st::SheetKind::Settings, 0, 7};
  return done(cx);
}

Answer status_message(Zel& zel, const json::Value&, ::ui::Window&, ::ui::Context<Zel>& cx) {
  zel.sheet = st::Sheet{st::SheetKind::StatusMessage};
  return done(cx);
}

}  // namespace zel_app::commands::handlers
