#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/kit/shell/toasts/notifier.h"
#include "core/kit/shell/toasts/toast_xml.h"
#include "lib/ui/task.h"

namespace shell_toasts {

// The toasts of one client: shows message and call toasts on the desktop's
// notification service and sends what the user did with them on the channel
// the application gave. Events may come on any thread; they only parse and
// try-send, never touching the application's state.
class Toasts {
 public:
  // `app_name` is the name the desktop shows, `desktop_entry` the application's
  // .desktop file name without its extension.
  Toasts(std::shared_ptr<Notifier> notifier, std::string app_name, std::string desktop_entry);
  ~Toasts();
  Toasts(const Toasts&) = delete;
  Toasts& operator=(const Toasts&) = delete;

  std::expected<void, std::string> show_message_toast(const MessageToast& toast,
                                                      ui::Channel<MessageActivation>::Sender sender);
  std::expected<void, std::string> show_call_toast(const CallToast& toast,
                                                   ui::Channel<CallActivation>::Sender sender);
  // Withdraws every shown toast of the call; reports nothing.
  void hide_toasts(std::int64_t call);

  static constexpr std::size_t kMessageToastsKept = 20;
  // The notification ids, oldest first.
  std::vector<std::uint32_t> shown_message_toasts() const;
  std::vector<std::pair<std::int64_t, std::uint32_t>> shown_call_toasts() const;

 private:
  using Handler = std::function<void(const NotificationEvent&)>;
  void on_event(const NotificationEvent& event);

  std::shared_ptr<Notifier> notifier_;
  std::string app_name_;
  std::string desktop_entry_;
  mutable std::mutex message_mutex_;
  std::vector<std::uint32_t> shown_messages_;
  mutable std::mutex call_mutex_;
  std::vector<std::pair<std::int64_t, std::uint32_t>> shown_calls_;
  // Shared with the notifier's listener, which may outlive this object by a moment.
  struct Handlers {
    std::mutex mutex;
    std::map<std::uint32_t, Handler> by_id;
  };
  std::shared_ptr<Handlers> handlers_ = std::make_shared<Handlers>();
};

}  // namespace shell_toasts
