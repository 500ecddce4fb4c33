#include "core/kit/shell/notifications.h"

#include <algorithm>

#include "core/i18n/i18n.h"
#include "lib/widgets/theme.h"
#include "lib/widgets/window_root.h"

namespace core_shell {
namespace {

// Fits the notifications to the window's width before one is pushed.
void push(ui::Window& window, ui::App& app, std::string text, bool error) {
  const float width =
      notification_width(window.viewport_size().width, widgets::theme(app).notification_margin);
  if (widgets::theme(app).notification_width != width)
    widgets::theme_mut(app).notification_width = width;
  widgets::push_notification(window, app, {std::move(text), error});
}

}  // namespace

float notification_width(float window_width, float margin) {
  return std::min(382.0f, std::max(1.0f, window_width - 2 * margin));
}

void show_notification(ui::Window& window, ui::App& app, std::string text) {
  push(window, app, std::move(text), false);
}

void show_notification_tr(ui::Window& window, ui::App& app, std::string_view message_id) {
  push(window, app, std::string(core_i18n::tr(message_id)), false);
}

void show_error_notification_tr(ui::Window& window, ui::App& app, std::string_view message_id) {
  push(window, app, std::string(core_i18n::tr(message_id)), true);
}

}  // namespace core_shell
