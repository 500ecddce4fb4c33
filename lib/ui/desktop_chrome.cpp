// The desktop chrome of a Linux session: see-through surfaces where a
// compositor runs, KWin's blur-behind where it is offered, the urgency hint
// for the attention flash, and the launcher-entry signal on the session bus
// for badges.

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "lib/ui/chrome.h"
#include "lib/ui/detail/platform.h"
#include "lib/ui/window.h"

#if defined(ZEL_UI_HAVE_XCB) && QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#define ZEL_UI_XCB 1
#endif

#ifdef ZEL_UI_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>
#endif

namespace ui {
namespace {

#ifdef ZEL_UI_XCB
xcb_connection_t* x11_connection() {
  if (!QGuiApplication::instance() || QGuiApplication::platformName() != "xcb")
    return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t intern(xcb_connection_t* c, const std::string& name, bool only_if_exists) {
  auto cookie = xcb_intern_atom(c, only_if_exists, static_cast<std::uint16_t>(name.size()), name.c_str());
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
  const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The X screen this process draws on: the part after the dot of DISPLAY.
int x11_screen_number() {
  const char* display = std::getenv("DISPLAY");
  if (!display)
    return 0;
  const char* colon = std::strrchr(display, ':');
  const char* dot = colon ? std::strchr(colon, '.') : nullptr;
  return dot ? std::atoi(dot + 1) : 0;
}

xcb_window_t x11_root(xcb_connection_t* c) {
  auto it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int n = x11_screen_number(); n > 0 && it.rem > 1; --n)
    xcb_screen_next(&it);
  return it.rem > 0 ? it.data->root : 0;
}

// A compositing manager owns the selection _NET_WM_CM_S<screen>.
bool x11_compositing(xcb_connection_t* c) {
  const xcb_atom_t selection = intern(c, "_NET_WM_CM_S" + std::to_string(x11_screen_number()), false);
  if (selection == XCB_ATOM_NONE)
    return false;
  xcb_get_selection_owner_reply_t* reply =
      xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr);
  const bool owned = reply && reply->owner != XCB_NONE;
  std::free(reply);
  return owned;
}

constexpr const char* kBlurBehind = "_KDE_NET_WM_BLUR_BEHIND_REGION";

// KWin offers its blur by putting the property's name on the root window.
bool x11_blur_offered(xcb_connection_t* c) {
  const xcb_atom_t atom = intern(c, kBlurBehind, true);
  if (atom == XCB_ATOM_NONE)
    return false;
  xcb_get_property_reply_t* reply =
      xcb_get_property_reply(c, xcb_get_property(c, 0, x11_root(c), atom, XCB_ATOM_ANY, 0, 0), nullptr);
  const bool offered = reply && reply->type != XCB_NONE;
  std::free(reply);
  return offered;
}

// An empty region asks for the whole window to be blurred.
void x11_set_blur(xcb_connection_t* c, xcb_window_t window, bool on) {
  const xcb_atom_t atom = intern(c, kBlurBehind, false);
  if (atom == XCB_ATOM_NONE)
    return;
  if (on) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom, XCB_ATOM_CARDINAL, 32, 0, nullptr);
  } else {
    xcb_delete_property(c, window, atom);
  }
  xcb_flush(c);
}
#endif

#ifdef ZEL_UI_HAVE_DBUS
// The launcher entry is known by the application's desktop file.
QString launcher_uri() {
  QString id = QGuiApplication::desktopFileName();
  if (id.isEmpty())
    id = QCoreApplication::applicationName();
  if (!id.endsWith(QLatin1String(".desktop")))
    id += QLatin1String(".desktop");
  return QLatin1String("application://") + id;
}
#endif

class QtDesktopChrome final : public DesktopChrome {
 public:
  DesktopChromeSupport support() const override {
    DesktopChromeSupport out;
    if (!QGuiApplication::instance())
      return out;
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(QLatin1String("wayland")))
      out.compositing = true;
#ifdef ZEL_UI_XCB
    if (auto* c = x11_connection()) {
      out.compositing = x11_compositing(c);
      out.blur = out.compositing && x11_blur_offered(c);
    }
#endif
#ifdef ZEL_UI_HAVE_DBUS
    out.badge = QDBusConnection::sessionBus().isConnected();
#endif
    return out;
  }

  void apply_background(Window& window, WindowBackground background) override {
    PlatformWindow* platform = window.platform();
    if (!platform)
      return;
    platform->set_background(background);
#ifdef ZEL_UI_XCB
    auto* qwindow = dynamic_cast<QWindow*>(platform);
    if (auto* c = x11_connection(); c && qwindow) {
      x11_set_blur(c, static_cast<xcb_window_t>(qwindow->winId()), background == WindowBackground::Blurred);
    }
#endif
  }

  void flash(Window& window) override {
    if (auto* platform = window.platform())
      platform->flash();
  }

  void set_badge([[maybe_unused]] Window& window, [[maybe_unused]] const TaskbarBadge& badge) override {
#ifdef ZEL_UI_HAVE_DBUS
    // The launcher knows one entry per application, not per window. It has
    // no dot: the attention mark stands for one.
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
      return;
    const QString uri = launcher_uri();
    QDBusMessage message = QDBusMessage::createSignal(
        QLatin1String("/com/canonical/unity/launcherentry/") + QString::number(qHash(uri)),
        QLatin1String("com.canonical.Unity.LauncherEntry"), QLatin1String("Update"));
    QVariantMap properties;
    const auto count = std::min<std::uint64_t>(badge.count, std::numeric_limits<qint64>::max());
    properties.insert(QLatin1String("count"), static_cast<qint64>(count));
    properties.insert(QLatin1String("count-visible"), badge.kind == TaskbarBadge::Kind::Count);
    properties.insert(QLatin1String("urgent"), badge.kind == TaskbarBadge::Kind::Dot);
    message << uri << properties;
    bus.send(message);
#endif
  }
};

}  // namespace

std::shared_ptr<DesktopChrome> make_platform_desktop_chrome() {
  return std::make_shared<QtDesktopChrome>();
}

}  // namespace ui
