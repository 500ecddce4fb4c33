#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QGuiApplication>
#include <QObject>
#include <QVariantMap>
#include <chrono>
#include <filesystem>
#include <thread>

#include "lib/base/tests/session_bus.h"
#include "lib/ui/chrome.h"
#include "lib/ui/element.h"

// The taskbar badge on a session bus of the test's own: what a dock listening
// for launcher entries receives.
namespace {

using namespace std::chrono_literals;

}  // namespace

class LauncherListener : public QObject {
  Q_OBJECT
 public:
  struct Update {
    QString uri;
    QVariantMap properties;
  };
  std::vector<Update> updates;
 public Q_SLOTS:
  void update(const QString& uri, const QVariantMap& properties) { updates.push_back({uri, properties}); }
};

namespace {

TEST(TaskbarBadge, ReachesTheLauncherOverTheSessionBus) {
  if (!base_testing::SessionBus::available())
    GTEST_SKIP() << "dbus-daemon is not installed";
  base_testing::SessionBus bus;
  if (!bus.start("ui-badge"))
    GTEST_SKIP() << "dbus-daemon did not start";
  setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int argc = 1;
  char name[] = "ui_badge_tests";
  char* argv[] = {name, nullptr};
  QGuiApplication qapp(argc, argv);
  QGuiApplication::setDesktopFileName("org.example.Chat");

  LauncherListener listener;
  auto listening = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "listener");
  ASSERT_TRUE(listening.isConnected());
  ASSERT_TRUE(listening.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update",
                                &listener, SLOT(update(QString, QVariantMap))));

  ui::App app{std::make_shared<ui::ManualDispatcher>()};
  ui::WindowOptions o;
  o.headless = true;
  auto* w = app.window(ui::open_window(app, o, [](ui::Window&, ui::App&) { return ui::div(); }));
  EXPECT_TRUE(ui::desktop_chrome(app).support().badge);

  w->set_badge(ui::TaskbarBadge::of_count(12));
  w->set_badge(ui::TaskbarBadge::dot());
  w->set_badge(ui::TaskbarBadge::of_count(0));
  for (int i = 0; i < 2000 && listener.updates.size() < 3; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(listener.updates.size(), 3u);
  struct Expected {
    qint64 count;
    bool count_visible, urgent;
  };
  const Expected expected[] = {{12, true, false}, {0, false, true}, {0, false, false}};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto& u = listener.updates[i];
    EXPECT_EQ(u.uri, "application://org.example.Chat.desktop");
    EXPECT_EQ(u.properties.value("count").toLongLong(), expected[i].count) << i;
    EXPECT_EQ(u.properties.value("count-visible").toBool(), expected[i].count_visible) << i;
    EXPECT_EQ(u.properties.value("urgent").toBool(), expected[i].urgent) << i;
  }
  QDBusConnection::disconnectFromBus("listener");
}

}  // namespace

#include "badge_test.moc"
