#include <gtest/gtest.h>

#include <thread>

#include "core/kit/shell/toasts/toasts.h"

namespace shell_toasts {
namespace {

// Records what was shown and closed; the test plays the user.
class FakeNotifier : public Notifier {
 public:
  std::expected<std::uint32_t, std::string> show(const Notification& n) override {
    if (fail)
      return std::unexpected("refused");
    shown.push_back(n);
    return static_cast<std::uint32_t>(shown.size());
  }
  void close(std::uint32_t id) override { closed.push_back(id); }
  void set_listener(std::function<void(const NotificationEvent&)> l) override { listener = std::move(l); }
  // From another thread, as the desktop does.
  void act(NotificationEvent event) {
    std::thread([&, event] { listener(event); }).join();
  }

  bool fail = false;
  std::vector<Notification> shown;
  std::vector<std::uint32_t> closed;
  std::function<void(const NotificationEvent&)> listener;
};

using Kind = NotificationEvent::Kind;

TEST(Toasts, MessageActivationsFallBackToTheToastsOwnTarget) {
  auto notifier = std::make_shared<FakeNotifier>();
  Toasts toasts(notifier, "zél", "Marvask.Zel");
  auto [tx, rx] = ui::channel<MessageActivation>();
  ASSERT_TRUE(toasts.show_message_toast({.kind = TargetKind::thread, .id = 42, .reply = true}, tx));

  struct Case {
    NotificationEvent event;
    MessageActivation expected;
  };
  const Case cases[] = {
      {{Kind::action, 1, "default"}, {TargetKind::thread, 42, std::nullopt}},
      {{Kind::reply, 1, "  ahoj "}, {TargetKind::thread, 42, "  ahoj "}},
      {{Kind::reply, 1, "   "}, {TargetKind::thread, 42, std::nullopt}},
      {{Kind::action, 1, "meeting=-7"}, {TargetKind::meeting, -7, std::nullopt}},
      {{Kind::action, 1, "thread=x"}, {TargetKind::thread, 42, std::nullopt}},
  };
  for (const auto& c : cases) {
    notifier->act(c.event);
    EXPECT_EQ(rx.try_recv(), c.expected) << c.event.text;
  }
  // Another application's notification, and a toast the desktop has closed, deliver nothing.
  notifier->act({Kind::action, 99, "default"});
  notifier->act({Kind::closed, 1, ""});
  notifier->act({Kind::action, 1, "default"});
  EXPECT_EQ(rx.try_recv(), std::nullopt);
}

TEST(Toasts, KeepsTheNewestTwentyMessageToasts) {
  auto notifier = std::make_shared<FakeNotifier>();
  Toasts toasts(notifier, "zél", "Marvask.Zel");
  auto [tx, rx] = ui::channel<MessageActivation>();
  for (int i = 0; i < 21; ++i)
    ASSERT_TRUE(toasts.show_message_toast({.id = i}, tx));
  const auto kept = toasts.shown_message_toasts();
  ASSERT_EQ(kept.size(), 20u);
  EXPECT_EQ(kept.front(), 2u);
  EXPECT_EQ(kept.back(), 21u);
  EXPECT_TRUE(notifier->closed.empty());  // let go, not taken off the screen
}

TEST(Toasts, CallToastsAnswerAndHideByCall) {
  auto notifier = std::make_shared<FakeNotifier>();
  Toasts toasts(notifier, "zél", "Marvask.Zel");
  auto [tx, rx] = ui::channel<CallActivation>();
  ASSERT_TRUE(toasts.show_call_toast({.caller = "Eva", .call = 9, .video = true}, tx));
  ASSERT_TRUE(toasts.show_call_toast({.caller = "Eva", .call = 9}, tx));
  ASSERT_TRUE(toasts.show_call_toast({.caller = "Jan", .call = 10}, tx));
  ASSERT_EQ(notifier->shown[0].actions.size(), 4u);
  EXPECT_EQ(notifier->shown[0].actions[1],
            (std::pair<std::string, std::string>{"call=9;video", "Přijmout s videem"}));
  EXPECT_EQ(notifier->shown[1].actions.size(), 3u);

  notifier->act({Kind::action, 1, "call=9;video"});
  EXPECT_EQ(rx.try_recv(), (CallActivation{9, CallChoice::video}));
  notifier->act({Kind::action, 3, "default"});
  EXPECT_EQ(rx.try_recv(), (CallActivation{10, CallChoice::look}));
  notifier->act({Kind::action, 3, "call=10;Video"});
  EXPECT_EQ(rx.try_recv(), (CallActivation{10, CallChoice::look}));

  toasts.hide_toasts(9);
  EXPECT_EQ(notifier->closed, (std::vector<std::uint32_t>{1, 2}));
  EXPECT_EQ(toasts.shown_call_toasts(), (std::vector<std::pair<std::int64_t, std::uint32_t>>{{10, 3}}));
}

TEST(Toasts, AFailedShowReturnsTheErrorAndRecordsNothing) {
  auto notifier = std::make_shared<FakeNotifier>();
  notifier->fail = true;
  Toasts toasts(notifier, "zél", "Marvask.Zel");
  auto [tx, rx] = ui::channel<CallActivation>();
  EXPECT_EQ(toasts.show_call_toast({.call = 1}, tx).error(), "refused");
  EXPECT_TRUE(toasts.shown_call_toasts().empty());
}

TEST(Toasts, AClosedChannelLosesTheActivation) {
  auto notifier = std::make_shared<FakeNotifier>();
  Toasts toasts(notifier, "zél", "Marvask.Zel");
  auto [tx, rx] = ui::channel<MessageActivation>();
  ASSERT_TRUE(toasts.show_message_toast({.id = 1}, tx));
  { auto gone = std::move(rx); }
  notifier->act({Kind::action, 1, "default"});  // no crash, nothing to see
}

}  // namespace
}  // namespace shell_toasts
