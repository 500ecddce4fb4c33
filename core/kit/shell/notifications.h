#pragma once

// Short outcomes shown inside a window through the component library's
// notification list. The window's root must be the library's window root.

#include <string>
#include <string_view>

#include "lib/ui/app.h"
#include "lib/ui/window.h"

namespace core_shell {

// The width of a window's notifications: min(382, max(1, window width - 2 x margin)), logical pixels.
float notification_width(float window_width, float margin);

void show_notification(ui::Window& window, ui::App& app, std::string text);
// The text is a catalogue message id, shown translated.
void show_notification_tr(ui::Window& window, ui::App& app, std::string_view message_id);
void show_error_notification_tr(ui::Window& window, ui::App& app, std::string_view message_id);

}  // namespace core_shell
