#include "core/kit/shell/toasts/dbus_notifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <mutex>

namespace shell_toasts {

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

QString q(const std::string& text) {
  return QString::fromStdString(text);
}

// Servers that take markup in the body would read "<" and "&" as tags.
QString markup_escaped(const std::string& text) {
  return q(text).toHtmlEscaped();
}

}  // namespace

class DBusNotifier final : public QObject, public Notifier {
  Q_OBJECT
 public:
  explicit DBusNotifier(const QDBusConnection& bus) : bus_(bus) {
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(action_invoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationReplied"), this,
                 SLOT(replied(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(closed(uint, uint)));
  }

  std::expected<std::uint32_t, std::string> show(const Notification& n) override {
    if (!bus_.isConnected())
      return std::unexpected("no session bus");
    // The server may change between two toasts: ask what it offers each time.
    QDBusReply<QStringList> caps = bus_.call(
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetCapabilities")));
    if (!caps.isValid())
      return std::unexpected(caps.error().message().toStdString());
    const QStringList capabilities = caps.value();

    QStringList actions;
    for (const auto& [key, label] : n.actions)
      actions << q(key) << q(label);
    QVariantMap hints;
    if (n.reply_placeholder && capabilities.contains(QStringLiteral("inline-reply"))) {
      actions << QStringLiteral("inline-reply") << q(n.reply_label);
      hints.insert(QStringLiteral("x-kde-reply-placeholder-text"), q(*n.reply_placeholder));
    }
    if (!n.desktop_entry.empty())
      hints.insert(QStringLiteral("desktop-entry"), q(n.desktop_entry));
    if (!n.category.empty())
      hints.insert(QStringLiteral("category"), q(n.category));
    if (n.image_path)
      hints.insert(QStringLiteral("image-path"), q(*n.image_path));
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(n.critical ? 2 : 1));
    if (n.sound) {
      hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    } else {
      hints.insert(QStringLiteral("suppress-sound"), true);
    }
    const bool markup = capabilities.contains(QStringLiteral("body-markup"));

    auto call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    call << q(n.app_name) << uint{0} << QString() << q(n.summary)
         << (markup ? markup_escaped(n.body) : q(n.body)) << actions << hints << (n.critical ? 0 : -1);
    QDBusReply<uint> reply = bus_.call(call);
    if (!reply.isValid())
      return std::unexpected(reply.error().message().toStdString());
    return reply.value();
  }

  void close(std::uint32_t id) override {
    auto call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("CloseNotification"));
    call << uint{id};
    bus_.call(call, QDBus::NoBlock);
  }

  void set_listener(std::function<void(const NotificationEvent&)> listener) override {
    std::lock_guard lock(mutex_);
    listener_ = std::move(listener);
  }

 private Q_SLOTS:
  void action_invoked(uint id, const QString& key) {
    // The inline reply's own button also reports itself as an action on some servers.
    if (key == QStringLiteral("inline-reply"))
      return;
    deliver({NotificationEvent::Kind::action, id, key.toStdString()});
  }
  void replied(uint id, const QString& text) {
    deliver({NotificationEvent::Kind::reply, id, text.toStdString()});
  }
  void closed(uint id, uint) { deliver({NotificationEvent::Kind::closed, id, {}}); }

 private:
  void deliver(const NotificationEvent& event) {
    std::function<void(const NotificationEvent&)> listener;
    {
      std::lock_guard lock(mutex_);
      listener = listener_;
    }
    if (listener)
      listener(event);
  }

  QDBusConnection bus_;
  std::mutex mutex_;
  std::function<void(const NotificationEvent&)> listener_;
};

std::shared_ptr<Notifier> make_dbus_notifier() {
  return make_dbus_notifier(QDBusConnection::sessionBus());
}

std::shared_ptr<Notifier> make_dbus_notifier(const QDBusConnection& connection) {
  return std::make_shared<DBusNotifier>(connection);
}

}  // namespace shell_toasts

#include "dbus_notifier.moc"
