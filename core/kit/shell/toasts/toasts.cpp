#include "core/kit/shell/toasts/toasts.h"

namespace shell_toasts {

namespace {

constexpr std::string_view kDefaultAction = "default";

// The argument text the user's act echoes: the notification itself stands for its launch argument.
std::string argument_of(const NotificationEvent& event, const std::string& launch) {
  return event.text == kDefaultAction ? launch : event.text;
}

}  // namespace

Toasts::Toasts(std::shared_ptr<Notifier> notifier, std::string app_name, std::string desktop_entry)
    : notifier_(std::move(notifier)),
      app_name_(std::move(app_name)),
      desktop_entry_(std::move(desktop_entry)) {
  std::weak_ptr<Handlers> weak = handlers_;
  notifier_->set_listener([weak](const NotificationEvent& event) {
    const auto handlers = weak.lock();
    if (!handlers)
      return;
    Handler handler;
    {
      std::lock_guard lock(handlers->mutex);
      const auto it = handlers->by_id.find(event.id);
      if (it == handlers->by_id.end())
        return;  // another application's notification, or one let go
      if (event.kind == NotificationEvent::Kind::closed) {
        handlers->by_id.erase(it);
        return;
      }
      handler = it->second;
    }
    handler(event);
  });
}

Toasts::~Toasts() {
  notifier_->set_listener(nullptr);
}

std::expected<void, std::string> Toasts::show_message_toast(const MessageToast& toast,
                                                            ui::Channel<MessageActivation>::Sender sender) {
  Notification n;
  n.app_name = app_name_;
  n.desktop_entry = desktop_entry_;
  n.summary = toast.heading;
  const std::string title = message_title_line(toast);
  n.body = title.empty() ? toast.body : title + "\n" + toast.body;
  const std::string launch = launch_argument(toast.kind, toast.id);
  n.actions = {{std::string(kDefaultAction), ""}};
  if (toast.kind == TargetKind::thread && toast.reply) {
    n.reply_placeholder = "Odpovědět";
    n.reply_label = "Odeslat";
  }
  n.category = "im.received";
  n.sound = toast.sound;
  const auto id = notifier_->show(n);
  if (!id)
    return std::unexpected(id.error());

  const TargetKind kind = toast.kind;
  const std::int64_t target = toast.id;
  {
    std::lock_guard lock(handlers_->mutex);
    handlers_->by_id[*id] = [kind, target, launch, sender](const NotificationEvent& event) {
      const std::string argument =
          event.kind == NotificationEvent::Kind::reply ? launch : argument_of(event, launch);
      MessageActivation activation{kind, target, std::nullopt};
      if (const auto parsed = parse_launch(argument))
        std::tie(activation.kind, activation.id) = *parsed;
      if (event.kind == NotificationEvent::Kind::reply)
        activation.reply = reply_text(event.text);
      sender.send(std::move(activation));  // a closed channel loses it
    };
  }
  std::vector<std::uint32_t> released;
  {
    std::lock_guard lock(message_mutex_);
    shown_messages_.push_back(*id);
    while (shown_messages_.size() > kMessageToastsKept) {
      released.push_back(shown_messages_.front());
      shown_messages_.erase(shown_messages_.begin());
    }
  }
  // A toast cut off the list is let go, not taken off the screen.
  std::lock_guard lock(handlers_->mutex);
  for (const auto old : released)
    handlers_->by_id.erase(old);
  return {};
}

std::expected<void, std::string> Toasts::show_call_toast(const CallToast& toast,
                                                         ui::Channel<CallActivation>::Sender sender) {
  Notification n;
  n.app_name = app_name_;
  n.desktop_entry = desktop_entry_;
  n.summary = toast.caller;
  n.body = toast.video ? "Příchozí videohovor" : "Příchozí hovor";
  n.actions = {{std::string(kDefaultAction), ""}};
  if (toast.video)
    n.actions.emplace_back(call_argument(toast.call, CallChoice::video), "Přijmout s videem");
  n.actions.emplace_back(call_argument(toast.call, CallChoice::audio), "Přijmout");
  n.actions.emplace_back(call_argument(toast.call, CallChoice::decline), "Odmítnout");
  n.image_path = toast.picture;
  n.category = "call.incoming";
  n.critical = true;
  const auto id = notifier_->show(n);
  if (!id)
    return std::unexpected(id.error());

  const std::int64_t call = toast.call;
  const std::string launch = call_argument(call, CallChoice::look);
  {
    std::lock_guard lock(handlers_->mutex);
    handlers_->by_id[*id] = [call, launch, sender](const NotificationEvent& event) {
      if (event.kind != NotificationEvent::Kind::action)
        return;
      CallActivation activation{call, CallChoice::look};
      if (const auto parsed = parse_call_arguments(argument_of(event, launch))) {
        std::tie(activation.call, activation.choice) = *parsed;
      }
      sender.send(activation);
    };
  }
  std::lock_guard lock(call_mutex_);
  shown_calls_.emplace_back(call, *id);
  return {};
}

void Toasts::hide_toasts(std::int64_t call) {
  std::vector<std::uint32_t> taken;
  {
    std::lock_guard lock(call_mutex_);
    std::erase_if(shown_calls_, [&](const auto& entry) {
      if (entry.first != call)
        return false;
      taken.push_back(entry.second);
      return true;
    });
  }
  {
    std::lock_guard lock(handlers_->mutex);
    for (const auto id : taken)
      handlers_->by_id.erase(id);
  }
  for (const auto id : taken)
    notifier_->close(id);
}

std::vector<std::uint32_t> Toasts::shown_message_toasts() const {
  std::lock_guard lock(message_mutex_);
  return shown_messages_;
}

std::vector<std::pair<std::int64_t, std::uint32_t>> Toasts::shown_call_toasts() const {
  std::lock_guard lock(call_mutex_);
  return shown_calls_;
}

}  // namespace shell_toasts
