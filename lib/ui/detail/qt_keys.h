#pragma once

// Qt key events as our keystrokes (platform_window.cpp), kept apart for tests.

#include <QString>
#include <Qt>

#include "lib/ui/input.h"

namespace ui::detail {

// `scan` is the X11 keycode (evdev code + 8), 0 when unknown.
Keystroke keystroke_from_qt(int key, const QString& text, Qt::KeyboardModifiers modifiers, quint32 scan);

}  // namespace ui::detail
