#pragma once

// The bridge between a window's accessible elements and Qt's accessibility
// (published on Linux through AT-SPI): the QWindow's accessible interface is
// the root, each element with a role a child interface under it.

class QAccessibleEvent;
class QWindow;

namespace ui {
class Window;
}

namespace ui::detail {

// Serves `window`'s elements as the accessible children of `qwindow` until
// either goes away (or `detach_accessibility`).
void attach_accessibility(QWindow& qwindow, Window& window);
void detach_accessibility(QWindow& qwindow);

// Where the bridge's events go instead of Qt (which drops them while no
// assistive technology listens); null restores Qt. For tests.
void set_accessible_event_sink(void (*sink)(QAccessibleEvent*));

}  // namespace ui::detail
