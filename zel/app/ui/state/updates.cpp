// The small updates that the app's tasks and the settings controls run on the
// root state, each in one exclusive update.

#include <algorithm>

#include "core/kit/ui/looks.h"
#include "zel/app/tasks/desktop.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::state {

namespace c = zel_model::net::command;

void Zel::store_core_me(std::string text, ::ui::Context<Zel>& cx) {
  core_me = std::move(text);
  cx.notify();
}

void Zel::store_recorder_state(bool on, ::ui::Context<Zel>& cx) {
  if (recorder_on == on)
    return;
  recorder_on = on;
  cx.notify();
}

void Zel::store_sync_app_state(SyncAppState state, ::ui::Context<Zel>& cx) {
  if (sync_app == state)
    return;
  sync_app = std::move(state);
  push_sync_status();
  cx.notify();
}

void Zel::push_sync_status() {
  sync_lines = sync_lines_of(files_libraries, sync_app ? *sync_app : SyncAppState{}, clock.local_minutes);
}

void Zel::apply_idle(std::optional<std::uint32_t> idle_seconds) {
  constexpr std::uint32_t kIdleAfter = 300;
  const bool now_idle = idle_seconds && *idle_seconds >= kIdleAfter;
  if (now_idle == idle)
    return;
  idle = now_idle;
  // With no socket thread listening the frame is dropped; the state stays recorded, so it is not retried.
  (void)command_sender.frames.send(now_idle ? R"({"t":"idle"})" : R"({"t":"active"})");
}

void Zel::minute_tick(std::uint32_t count, ::ui::Context<Zel>& cx) {
  if (count % 5 == 0)
    send(c::LoadMeetings{});
  if (!agenda || agenda->state != "ok")
    return;
  if (count % 5 == 0)
    send(c::LoadAgenda{});
  if (count % 15 == 0)
    send(c::LoadWeather{});
  cx.notify();
}

void Zel::finish_download(const std::expected<std::filesystem::path, std::string>& saved,
                          ::ui::Context<Zel>& cx) {
  if (saved)
    zel_app::tasks::desktop().open_file(*saved);
  else
    notice = saved.error();
  cx.notify();
}

void Zel::toggle_section(std::int64_t section, std::uint8_t kind, bool on, ::ui::Context<Zel>& cx) {
  if (on)
    toggled_sections.insert({section, kind});
  else
    toggled_sections.erase({section, kind});
  cx.notify();
}

void Zel::store_stage_window(::ui::WindowHandle window, ::ui::Context<Zel>& cx) {
  stage_window = window;
  cx.notify();
}

void Zel::set_look_choice(int choice, ::ui::Context<Zel>& cx) {
  auto& look = core_ui::looks::look_state();
  follow_system = choice == 2;
  look.high_contrast = zel_app::tasks::desktop().high_contrast();
  if (choice != 2)
    look.dark = choice == 1;
  cx.notify();
}

Zel::AgendaInputs Zel::agenda_inputs() const {
  AgendaInputs inputs;
  if (account) {
    inputs.work_days = account->settings.work_days;
    inputs.work_start = account->settings.work_from;
    inputs.work_end = account->settings.work_to;
  }
  inputs.agenda_ready = agenda && agenda->state == "ok";
  return inputs;
}

std::array<Zel::HoursStep, 4> Zel::hours_steps(std::int64_t start, std::int64_t end) {
  constexpr std::int64_t kStep = 30;
  return {{
      {"work-from-down", "\u2039", start - kStep, end, start - kStep >= 0},
      {"work-from-up", "\u203A", start + kStep, end, start + kStep < end},
      {"work-to-down", "\u2039", start, end - kStep, end - kStep > start},
      {"work-to-up", "\u203A", start, end + kStep, end + kStep <= 24 * 60},
  }};
}

void Zel::hours_step(std::int64_t days,
                     std::int64_t start,
                     std::int64_t end,
                     bool allowed,
                     ::ui::Context<Zel>& cx) {
  if (!allowed)
    return;
  if (account) {
    account->settings.work_days = days;
    account->settings.work_from = start;
    account->settings.work_to = end;
  }
  send(c::SetWorkTime{days, start, end});
  cx.notify();
}

void Zel::set_zoom(int percent, ::ui::Context<Zel>& cx) {
  core_ui::looks::look_state().zoom = static_cast<std::uint32_t>(std::clamp(percent, 80, 150));
  cx.notify();
}

void Zel::finish_photo(std::expected<PhotoEdit, std::string> prepared, ::ui::Context<Zel>& cx) {
  if (!prepared) {
    apply_net_event(zel_model::net::event::Failed{std::move(prepared.error())}, cx);
    cx.notify();
    return;
  }
  photo_editor = std::move(*prepared);
  sheet = Sheet{SheetKind::PhotoEditor};
  cx.notify();
}

}  // namespace zel_app::ui::state
