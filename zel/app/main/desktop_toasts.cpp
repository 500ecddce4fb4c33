#include "zel/app/main/desktop_toasts.h"

#include <algorithm>

#include "core/kit/shell/toasts/toasts.h"
#include "lib/logging/logging.h"
#include "lib/ui/application.h"
#include "zel/app/main/launch.h"
#include "zel/app/nit/links.h"

namespace zel_app::main {

namespace {

using ui::state::Toast;
using ui::state::ToastKind;
using ui::state::Zel;
namespace c = zel_model::net::command;
namespace toasts = shell_toasts;

constexpr std::string_view kTarget = "zel_app::main::desktop_toasts";

struct Watch {
  std::shared_ptr<toasts::Toasts> shown;
  ::ui::Channel<toasts::MessageActivation>::Sender messages;
  ::ui::Channel<toasts::CallActivation>::Sender calls;
  std::optional<Toast> last_seen;  // the newest notice already looked at
  std::optional<std::int64_t> ring;
};

bool same_notice(const Toast& a, const Toast& b) {
  return a.at == b.at && a.kind == b.kind && a.target == b.target && a.author == b.author && a.body == b.body;
}

bool window_active(::ui::WindowHandle window, ::ui::App& app) {
  const ::ui::Window* w = app.window(window);
  return w && w->is_window_active();
}

// Shows what is new in the root state since the last look.
void look(Watch& watch, const Zel& zel, ::ui::WindowHandle window, ::ui::App& app) {
  const bool active = window_active(window, app);
  auto first_new = zel.toasts.begin();
  if (watch.last_seen) {
    const auto known = std::find_if(zel.toasts.rbegin(), zel.toasts.rend(),
                                    [&](const Toast& t) { return same_notice(t, *watch.last_seen); });
    if (known != zel.toasts.rend())
      first_new = known.base();
  }
  for (auto it = first_new; it != zel.toasts.end() && !active; ++it) {
    toasts::MessageToast toast;
    toast.kind = toasts::TargetKind::thread;
    toast.id = it->target;
    toast.heading = it->author;
    toast.title = it->title;
    toast.body = it->body;
    toast.reply = it->reply_box;
    toast.sound = true;  // no preference for the notification sound is kept yet
    if (auto shown = watch.shown->show_message_toast(toast, watch.messages); !shown)
      logging::event(logging::Level::Debug, kTarget, "message toast: " + shown.error());
  }
  if (!zel.toasts.empty())
    watch.last_seen = zel.toasts.back();

  const std::optional<std::int64_t> ring =
      zel.pending_ring ? std::optional(zel.pending_ring->call) : std::nullopt;
  if (ring == watch.ring)
    return;
  // The ring is over (answered, declined or expired) or another began.
  if (watch.ring)
    watch.shown->hide_toasts(*watch.ring);
  watch.ring = ring;
  if (!ring || active)
    return;
  toasts::CallToast toast;
  toast.caller = zel.pending_ring->from.name;
  toast.call = *ring;
  toast.video = zel.pending_ring->kind == "video";
  if (auto shown = watch.shown->show_call_toast(toast, watch.calls); !shown)
    logging::event(logging::Level::Warn, kTarget, "call toast: " + shown.error());
}

void come_forward(::ui::WindowHandle window, ::ui::App& app) {
  ::ui::activate_app(app);
  (void)app.update_window(window, [](::ui::Window& w, ::ui::App&) { w.activate(); });
}

void take_message(const toasts::MessageActivation& answer,
                  const ::ui::Entity<Zel>& root,
                  ::ui::WindowHandle window,
                  ::ui::App& app) {
  if (answer.kind != toasts::TargetKind::thread)
    return come_forward(window, app);
  if (answer.reply) {
    // A quick reply goes into the thread without bringing the window forward.
    root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
      zel.send(c::SendThreadMessage{
          answer.id, *answer.reply, std::nullopt, zel.next_pending++, "", std::nullopt, {}});
      cx.notify();
    });
    return;
  }
  come_forward(window, app);
  root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { zel.open_link(nit::ThreadLink{answer.id}, cx); });
}

void take_call(const toasts::CallActivation& answer,
               const ::ui::Entity<Zel>& root,
               ::ui::WindowHandle window,
               ::ui::App& app) {
  // The choices are the answer bytes: 0 with video, 1 without, 2 decline, 3 only look.
  bool forward = false;
  root.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
    zel.answer_ring_toast(answer.call, static_cast<std::uint8_t>(answer.choice), cx);
    forward = std::exchange(zel.window_forward_requested, false);
    // Looking at the ring opens its thread in the window.
    if (answer.choice == toasts::CallChoice::look && zel.pending_ring &&
        zel.pending_ring->call == answer.call && zel.pending_ring->thread)
      zel.open_link(nit::ThreadLink{zel.pending_ring->thread}, cx);
  });
  if (forward)
    come_forward(window, app);
}

}  // namespace

void start_desktop_toasts(const ::ui::Entity<Zel>& root,
                          ::ui::WindowHandle window,
                          std::shared_ptr<shell_toasts::Notifier> notifier,
                          ::ui::App& app) {
  auto watch = std::make_shared<Watch>();
  watch->shown = std::make_shared<toasts::Toasts>(std::move(notifier), std::string(kDisplayName),
                                                  std::string(kAppIdentity));
  auto [message_tx, message_rx] = ::ui::channel<toasts::MessageActivation>();
  auto [call_tx, call_rx] = ::ui::channel<toasts::CallActivation>();
  watch->messages = std::move(message_tx);
  watch->calls = std::move(call_tx);
  // Notices from before the start are not shown again.
  const Zel& zel = root.read(app);
  if (!zel.toasts.empty())
    watch->last_seen = zel.toasts.back();

  app.observe(root,
              [watch, window](::ui::Entity<Zel> e, ::ui::App& app) {
                look(*watch, e.read(app), window, app);
                return true;
              })
      .detach();
  auto messages = std::make_shared<::ui::Channel<toasts::MessageActivation>::Receiver>(std::move(message_rx));
  app.spawn([messages, root, window](::ui::AsyncApp cx) -> ::ui::Task<void> {
       while (auto answer = co_await messages->recv())
         (void)cx.update([&](::ui::App& app) { take_message(*answer, root, window, app); });
     })
      .detach();
  auto calls = std::make_shared<::ui::Channel<toasts::CallActivation>::Receiver>(std::move(call_rx));
  app.spawn([calls, root, window](::ui::AsyncApp cx) -> ::ui::Task<void> {
       while (auto answer = co_await calls->recv())
         (void)cx.update([&](::ui::App& app) { take_call(*answer, root, window, app); });
     })
      .detach();
  // The desktop's notifications of this client go with it.
  app.on_quit([watch](::ui::App&) -> ::ui::Task<void> {
    if (watch->ring)
      watch->shown->hide_toasts(*watch->ring);
    co_return;
  });
}

}  // namespace zel_app::main
