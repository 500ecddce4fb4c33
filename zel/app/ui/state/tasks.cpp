#include "zel/app/ui/state/tasks.h"

#include <functional>
#include <thread>

#include "lib/base/thread.h"
#include "zel/app/sync/plikant.h"
#include "zel/app/tasks/desktop.h"
#include "zel/app/ui/state/zel.h"
#include "zel/model/net/recorder.h"

namespace zel_app::ui::state {

namespace {

using namespace std::chrono_literals;

// The engine's channel blocks its reader; a thread of its own carries each
// event into a channel that wakes the UI loop. It ends when the engine stops
// (every sender gone) or the pump has gone (nothing to hand to).
std::shared_ptr<zel_model::net::EventReceiver> engine_events(
    const zel_model::net::NetHandle& net,
    ::ui::Channel<zel_model::net::NetEvent>::Sender to_ui) {
  auto events = net.events;
  if (!events)
    return nullptr;
  std::thread([events, to_ui = std::move(to_ui)] {
    base::set_thread_name("zel-net-bridge");
    while (auto event = events->recv()) {
      if (!to_ui.send(std::move(*event)))
        return;
    }
  }).detach();
  return events;
}

// Runs `step` in an update of the root state every `period` (ticks counted from 1) while it exists.
void every(::ui::Context<Zel>& cx,
           ::ui::Duration period,
           std::function<void(Zel&, ::ui::Context<Zel>&, std::int64_t)> step) {
  cx.spawn([period, step = std::move(step)](::ui::WeakEntity<Zel> weak,
                                            ::ui::AsyncApp app) -> ::ui::Task<void> {
      for (std::int64_t tick = 1;; ++tick) {
        co_await app.timer(period);
        auto alive = weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { step(zel, cx, tick); });
        if (!alive)
          co_return;
      }
    }).detach();
}

}  // namespace

bool expire_typing(Zel& zel, ::ui::Clock::time_point now) {
  return std::erase_if(zel.typing_by_thread, [&](const auto& entry) { return now - entry.second.at >= 4s; }) >
         0;
}

void start_call_tasks(std::shared_ptr<::ui::Channel<calls::CallSeamEvent>::Receiver> events,
                      std::uint64_t session,
                      ::ui::Context<Zel>& cx) {
  // The session's reports, one update each, while they are the current session's.
  cx.spawn([events = std::move(events), session](::ui::WeakEntity<Zel> weak,
                                                 ::ui::AsyncApp app) -> ::ui::Task<void> {
      while (auto event = co_await events->recv()) {
        bool current = false;
        auto alive = weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
          current = zel.apply_call_event(std::move(*event), session, cx);
        });
        if (!alive || !current)
          co_return;
      }
    }).detach();
  cx.spawn([session](::ui::WeakEntity<Zel> weak, ::ui::AsyncApp app) -> ::ui::Task<void> {
      for (;;) {
        co_await app.timer(1s);
        bool current = false;
        auto alive =
            weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { current = zel.call_tick(session, cx); });
        if (!alive || !current)
          co_return;
      }
    }).detach();
}

void start_core_me_fetch(std::function<std::optional<std::string>()> fetch, ::ui::Context<Zel>& cx) {
  cx.spawn([fetch = std::move(fetch)](::ui::WeakEntity<Zel> weak, ::ui::AsyncApp app) -> ::ui::Task<void> {
      auto* ui_app = app.app();
      if (!ui_app)
        co_return;
      auto answer = co_await ui_app->background().spawn(fetch);
      if (!answer || !*answer)
        co_return;
      (void)weak.update(
          app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.store_core_me(std::move(**answer), cx); });
    }).detach();
}

void start_root_tasks(const zel_model::net::NetHandle& net, ::ui::Context<Zel>& cx) {
  auto [to_ui, from_engine] = ::ui::channel<zel_model::net::NetEvent>();
  engine_events(net, std::move(to_ui));

  // The net event pump: every event in arrival order, each in its own update.
  cx.spawn([events = std::make_shared<::ui::Channel<zel_model::net::NetEvent>::Receiver>(
                std::move(from_engine))](::ui::WeakEntity<Zel> weak, ::ui::AsyncApp app) -> ::ui::Task<void> {
      while (auto event = co_await events->recv()) {
        auto applied = weak.update(
            app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.apply_net_event(std::move(*event), cx); });
        if (!applied)
          co_return;
      }
    }).detach();

  every(cx, 900ms, [](Zel& zel, ::ui::Context<Zel>& cx, std::int64_t) {
    if (expire_typing(zel, cx->now()))
      cx.notify();
  });
  every(cx, 60s, [](Zel& zel, ::ui::Context<Zel>& cx, std::int64_t tick) {
    zel.minute_tick(static_cast<std::uint32_t>(tick), cx);
  });
  // Presence: measured every 15 s, announced only when it changes.
  every(cx, 15s, [](Zel& zel, ::ui::Context<Zel>& cx, std::int64_t) {
    zel.apply_idle(zel_app::tasks::desktop().idle_seconds(cx.app()));
  });
  // The recording assistant: asked at once, then 5 s after each answer, never twice at a time.
  cx.spawn([](::ui::WeakEntity<Zel> weak, ::ui::AsyncApp app) -> ::ui::Task<void> {
      for (;;) {
        auto* ui_app = app.app();
        if (!ui_app)
          co_return;
        auto on = co_await ui_app->background().spawn([] {
          auto& recorder = zel_model::net::recorder::process();
          if (!recorder.installed())
            return false;
          recorder.refresh();
          return recorder.on();
        });
        if (!on)
          co_return;
        auto alive =
            weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.store_recorder_state(*on, cx); });
        if (!alive)
          co_return;
        co_await app.timer(5s);
      }
    }).detach();
  // The sibling sync application: read at once, then 3 s after each reading, never twice at a time.
  cx.spawn([](::ui::WeakEntity<Zel> weak, ::ui::AsyncApp app) -> ::ui::Task<void> {
      for (;;) {
        auto* ui_app = app.app();
        if (!ui_app)
          co_return;
        auto read = co_await ui_app->background().spawn(
            [] { return sync::read_sync_app(sync::plikant_config_dir()); });
        if (!read)
          co_return;
        auto alive = weak.update(
            app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.store_sync_app_state(std::move(*read), cx); });
        if (!alive)
          co_return;
        co_await app.timer(3s);
      }
    }).detach();
  // In-window notices fade after a few seconds.
  every(cx, 1s, [](Zel& zel, ::ui::Context<Zel>& cx, std::int64_t) {
    const auto now = cx->now();
    if (std::erase_if(zel.toasts, [&](const Toast& t) { return now - t.at >= 6s; }) > 0)
      cx.notify();
  });
}

}  // namespace zel_app::ui::state
