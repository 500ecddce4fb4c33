#pragma once

#include <memory>

#include "core/kit/shell/toasts/notifier.h"

class QDBusConnection;

namespace shell_toasts {

// org.freedesktop.Notifications on a D-Bus connection (the session bus unless
// given). The events arrive through the Qt event loop of the creating thread.
std::shared_ptr<Notifier> make_dbus_notifier();
std::shared_ptr<Notifier> make_dbus_notifier(const QDBusConnection& connection);

}  // namespace shell_toasts
