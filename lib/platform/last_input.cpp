#include "lib/platform/last_input.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace platform {

namespace {

class XLastInput final : public LastInput {
 public:
  explicit XLastInput(std::optional<std::string> display) : name_(std::move(display)) {}
  ~XLastInput() override {
    if (info_)
      XFree(info_);
    if (display_)
      XCloseDisplay(display_);
  }

  std::optional<std::uint64_t> idle_milliseconds() override {
    std::lock_guard lock(mutex_);
    if (!connect())
      return std::nullopt;
    if (!XScreenSaverQueryInfo(display_, DefaultRootWindow(display_), info_))
      return std::nullopt;
    return static_cast<std::uint64_t>(info_->idle);
  }

 private:
  // One attempt only: a display that is not there at the first sample does not appear later for us.
  bool connect() {
    if (tried_)
      return display_ && info_;
    tried_ = true;
    const char* name = name_ ? name_->c_str() : nullptr;
    if (!name_ && !std::getenv("DISPLAY"))
      return false;
    display_ = XOpenDisplay(name);
    if (!display_)
      return false;
    int event_base = 0, error_base = 0;
    if (!XScreenSaverQueryExtension(display_, &event_base, &error_base))
      return false;
    info_ = XScreenSaverAllocInfo();
    return info_ != nullptr;
  }

  std::mutex mutex_;
  std::optional<std::string> name_;
  bool tried_ = false;
  Display* display_ = nullptr;
  XScreenSaverInfo* info_ = nullptr;
};

std::unique_ptr<LastInput>& current() {
  static std::unique_ptr<LastInput> reader = x_last_input();
  return reader;
}

}  // namespace

std::unique_ptr<LastInput> x_last_input(std::optional<std::string> display) {
  return std::make_unique<XLastInput>(std::move(display));
}

LastInput& last_input() {
  return *current();
}

std::unique_ptr<LastInput> set_last_input(std::unique_ptr<LastInput> reader) {
  if (!reader)
    reader = x_last_input();
  std::swap(current(), reader);
  return reader;
}

}  // namespace platform
