#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QThread>
#include <QVariantMap>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "core/kit/shell/toasts/dbus_notifier.h"
#include "core/kit/shell/toasts/toasts.h"
#include "lib/base/tests/session_bus.h"

namespace {

using namespace std::chrono_literals;

}  // namespace

// A small notification server: it records what it is asked to show and lets the
// test play the user clicking, replying and answering.
class StandInServer : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
 public:
  struct Shown {
    uint id;
    QString app_name, summary, body;
    QStringList actions;
    QVariantMap hints;
    int timeout;
  };
  explicit StandInServer(QDBusConnection bus) : bus_(bus) {}

  std::vector<Shown> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }
  std::vector<uint> closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }
  void emit_signal(const char* name, const QList<QVariant>& args) {
    auto message = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                              "org.freedesktop.Notifications", QString::fromLatin1(name));
    message.setArguments(args);
    bus_.send(message);
  }

 public Q_SLOTS:
  QStringList GetCapabilities() { return {"actions", "body", "inline-reply"}; }
  uint Notify(const QString& app_name,
              uint,
              const QString&,
              const QString& summary,
              const QString& body,
              const QStringList& actions,
              const QVariantMap& hints,
              int timeout) {
    std::lock_guard lock(mutex_);
    const uint id = static_cast<uint>(shown_.size()) + 1;
    shown_.push_back({id, app_name, summary, body, actions, hints, timeout});
    return id;
  }
  void CloseNotification(uint id) {
    {
      std::lock_guard lock(mutex_);
      closed_.push_back(id);
    }
    emit_signal("NotificationClosed", {id, uint{3}});
  }

 private:
  QDBusConnection bus_;
  std::mutex mutex_;
  std::vector<Shown> shown_;
  std::vector<uint> closed_;
};

namespace shell_toasts {
namespace {

// Runs the event loop until a value arrives or two seconds pass.
template <class Receiver>
auto wait_for(Receiver& rx) {
  for (int i = 0; i < 2000; ++i) {
    if (auto v = rx.try_recv())
      return v;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(1ms);
  }
  return rx.try_recv();
}

TEST(DesktopToasts, ShownWithActionsAndAnsweredOverTheSessionBus) {
  if (!base_testing::SessionBus::available())
    GTEST_SKIP() << "dbus-daemon is not installed";
  base_testing::SessionBus bus;
  if (!bus.start("toasts-bus"))
    GTEST_SKIP() << "dbus-daemon did not start";
  int argc = 1;
  char name[] = "shell_toasts_dbus_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication qapp(argc, argv);
  const QString address = QString::fromStdString(bus.address());

  // The server answers on a thread of its own, as a separate process would.
  QThread server_thread;
  server_thread.start();
  auto server_bus = QDBusConnection::connectToBus(address, "server");
  ASSERT_TRUE(server_bus.isConnected());
  auto* server = new StandInServer(server_bus);
  server->moveToThread(&server_thread);
  ASSERT_TRUE(
      server_bus.registerObject("/org/freedesktop/Notifications", server, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(server_bus.registerService("org.freedesktop.Notifications"));

  auto client_bus = QDBusConnection::connectToBus(address, "client");
  ASSERT_TRUE(client_bus.isConnected());
  {
    Toasts toasts(make_dbus_notifier(client_bus), "zél", "Marvask.Zel");
    auto [message_tx, message_rx] = ui::channel<MessageActivation>();
    auto [call_tx, call_rx] = ui::channel<CallActivation>();

    ASSERT_TRUE(toasts.show_message_toast({.kind = TargetKind::thread,
                                           .id = 42,
                                           .heading = "Eva",
                                           .title = "Tým",
                                           .body = "Ahoj",
                                           .reply = true},
                                          message_tx));
    ASSERT_TRUE(toasts.show_call_toast({.caller = "Jan", .call = 5, .video = true}, call_tx));

    const auto shown = server->shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].app_name, "zél");
    EXPECT_EQ(shown[0].summary, "Eva");
    EXPECT_EQ(shown[0].body, "Tým\nAhoj");
    EXPECT_EQ(shown[0].actions, (QStringList{"default", "", "inline-reply", "Odeslat"}));
    EXPECT_EQ(shown[0].hints.value("x-kde-reply-placeholder-text").toString(), "Odpovědět");
    EXPECT_EQ(shown[0].hints.value("desktop-entry").toString(), "Marvask.Zel");
    EXPECT_EQ(shown[1].summary, "Jan");
    EXPECT_EQ(shown[1].body, "Příchozí videohovor");
    EXPECT_EQ(shown[1].actions, (QStringList{"default", "", "call=5;video", "Přijmout s videem",
                                             "call=5;audio", "Přijmout", "call=5;decline", "Odmítnout"}));
    EXPECT_EQ(shown[1].timeout, 0);  // a ringing call stays until answered

    server->emit_signal("NotificationReplied", {shown[0].id, QString("  díky ")});
    EXPECT_EQ(wait_for(message_rx), (MessageActivation{TargetKind::thread, 42, std::string("  díky ")}));
    server->emit_signal("ActionInvoked", {shown[1].id, QString("call=5;audio")});
    EXPECT_EQ(wait_for(call_rx), (CallActivation{5, CallChoice::audio}));

    toasts.hide_toasts(5);
    for (int i = 0; i < 2000 && server->closed().empty(); ++i) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(server->closed(), (std::vector<uint>{shown[1].id}));
    EXPECT_TRUE(toasts.shown_call_toasts().empty());
  }
  server_bus.unregisterObject("/org/freedesktop/Notifications");
  server_thread.quit();
  server_thread.wait();
  delete server;
  QDBusConnection::disconnectFromBus("client");
  QDBusConnection::disconnectFromBus("server");
}

}  // namespace
}  // namespace shell_toasts

#include "dbus_toasts_test.moc"
