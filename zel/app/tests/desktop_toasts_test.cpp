#include "zel/app/main/desktop_toasts.h"

#include <gtest/gtest.h>

#include "lib/ui/element.h"
#include "zel/app/tests/fixture.h"

namespace {

using namespace zel_app_test;
using shell_toasts::NotificationEvent;
using zel_app::ui::state::Ring;
using zel_app::ui::state::Toast;
using zel_app::ui::state::ToastKind;

// The desktop's notification service as the test sees it.
struct FakeNotifier final : shell_toasts::Notifier {
  std::vector<shell_toasts::Notification> shown;
  std::vector<std::uint32_t> closed;
  std::function<void(const NotificationEvent&)> listener;
  std::expected<std::uint32_t, std::string> show(const shell_toasts::Notification& n) override {
    shown.push_back(n);
    return static_cast<std::uint32_t>(shown.size());
  }
  void close(std::uint32_t id) override { closed.push_back(id); }
  void set_listener(std::function<void(const NotificationEvent&)> l) override { listener = std::move(l); }
};

struct DesktopToasts : RootState {
  std::shared_ptr<FakeNotifier> desktop = std::make_shared<FakeNotifier>();
  ui::WindowHandle window;

  void start() {
    make();
    ui::WindowOptions options;
    options.headless = true;
    options.size = {400, 300};
    window = ui::open_window(app, options, [](ui::Window&, ui::App&) { return ui::AnyElement(ui::div()); });
    app.window(window)->set_active(false);
    zel_app::main::start_desktop_toasts(*root, window, desktop, app);
    (void)queued();  // the start's own
  }
  void notice(Toast toast) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
      zel.show_toast(std::move(toast), app);
      cx.notify();
    });
    dispatcher->run_until_parked();
  }
  void ring(std::optional<Ring> ring) {
    root->update(app, [&](Zel& zel, ui::Context<Zel>& cx) {
      zel.pending_ring = std::move(ring);
      cx.notify();
    });
    dispatcher->run_until_parked();
  }
  void user(NotificationEvent::Kind kind, std::uint32_t id, std::string text) {
    desktop->listener(NotificationEvent{kind, id, std::move(text)});
    dispatcher->run_until_parked();
  }
};

TEST_F(DesktopToasts, ANewNoticeIsShownAndItsQuickReplyIsSentIntoTheThread) {
  start();
  notice(Toast{ToastKind::Message, "Ema", "Obecné", "ahoj", 3000, true, {}});
  ASSERT_EQ(desktop->shown.size(), 1u);
  EXPECT_EQ(desktop->shown[0].summary, "Ema");
  EXPECT_EQ(desktop->shown[0].body, "Obecné\nahoj");
  EXPECT_EQ(desktop->shown[0].desktop_entry, "Marvask.Zel");

  user(NotificationEvent::Kind::reply, 1, "  díky ");
  const auto sent_now = queued_commands();
  ASSERT_EQ(sent_now.size(), 1u);
  const auto* reply = std::get_if<cmd::SendThreadMessage>(&sent_now[0]);
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->thread, 3000);
  EXPECT_EQ(reply->body, "  díky ");

  // Another change of the state shows nothing again; a notice while the window is active is not shown.
  ring(std::nullopt);
  app.window(window)->set_active(true);
  notice(Toast{ToastKind::Nudge, "Petr", "Obecné", "haló", 3000, false, {}});
  EXPECT_EQ(desktop->shown.size(), 1u);
}

TEST_F(DesktopToasts, ARingShowsItsAnswersAndItsEndTakesTheToastBack) {
  start();
  zel_model::Who caller;
  caller.name = "Petr";
  ring(Ring{caller, "Obecné", "video", 5, 3000});
  ASSERT_EQ(desktop->shown.size(), 1u);
  EXPECT_EQ(desktop->shown[0].summary, "Petr");
  EXPECT_TRUE(desktop->shown[0].critical);

  user(NotificationEvent::Kind::action, 1, "call=5;decline");
  const auto sent_now = queued_commands();
  ASSERT_EQ(sent_now.size(), 1u);
  const auto* decline = std::get_if<cmd::DeclineCall>(&sent_now[0]);
  ASSERT_TRUE(decline);
  EXPECT_EQ(decline->call, 5);

  ring(std::nullopt);
  EXPECT_EQ(desktop->closed, (std::vector<std::uint32_t>{1}));
}

}  // namespace
