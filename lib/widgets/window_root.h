#pragma once

// The root of a window's element tree: the app's view, and above it the
// layers the library draws into: the open dialog (with its modal overlay) and
// the notifications. Dialogs and notifications are opened on a window from
// anywhere (a deferred step, an action) and the root draws them next frame.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lib/widgets/component.h"

namespace widgets {

struct DialogSpec {
  std::string title;
  float width = 480;
  std::function<ui::AnyElement(ui::Window&, ui::App&)> content;
  std::function<ui::AnyElement(ui::Window&, ui::App&)> footer;  // buttons; none: no footer
  // Called when the dialog closes by Escape, a press outside or `close_dialog`.
  std::function<void(ui::Window&, ui::App&)> on_dismiss;
  bool close_on_outside_press = true;
};

void open_dialog(ui::Window& window, ui::App& app, DialogSpec dialog);
// Closes the window's open dialog (if any) and gives focus back to where it was.
void close_dialog(ui::Window& window, ui::App& app);
bool has_open_dialog(ui::Window& window, ui::App& app);

struct Notification {
  std::string text;
  bool error = false;
  // Leaves by itself after `kNotificationShown`.
  bool autohide = true;
};
inline constexpr std::chrono::seconds kNotificationShown{5};
void push_notification(ui::Window& window, ui::App& app, Notification n);
void dismiss_notification(ui::Window& window, ui::App& app, std::size_t index);
std::vector<Notification> notifications(ui::Window& window, ui::App& app);

class WindowRoot : public Component {
 public:
  explicit WindowRoot(ui::AnyElement content) : content_(std::move(content)) {}

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  ui::AnyElement content_;
};

inline WindowRoot window_root(ui::AnyElement content) {
  return WindowRoot(std::move(content));
}

}  // namespace widgets
