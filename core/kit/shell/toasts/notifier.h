#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The desktop's notification service as the toasts see it: show a notification
// with buttons, take it back, and hear what the user did with it.
namespace shell_toasts {

struct Notification {
  std::string app_name;
  std::string desktop_entry;  // the application's .desktop file name without its extension
  std::string summary;
  std::string body;
  // Button keys and labels; the key "default" is a click on the notification itself.
  std::vector<std::pair<std::string, std::string>> actions;
  // A text box whose content comes back as a reply, when the server offers one.
  std::optional<std::string> reply_placeholder;
  std::string reply_label;
  std::optional<std::string> image_path;
  std::string category;
  bool critical = false;  // stays until the user acts on it
  bool sound = false;
};

struct NotificationEvent {
  enum class Kind { action, reply, closed };
  Kind kind = Kind::action;
  std::uint32_t id = 0;
  std::string text;  // the action key or the reply
};

class Notifier {
 public:
  virtual ~Notifier() = default;
  // The notification's id, or a short text naming the failure.
  virtual std::expected<std::uint32_t, std::string> show(const Notification& notification) = 0;
  virtual void close(std::uint32_t id) = 0;
  // Called with every event of the service, possibly on another thread.
  virtual void set_listener(std::function<void(const NotificationEvent&)> listener) = 0;
};

}  // namespace shell_toasts
