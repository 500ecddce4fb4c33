#include "lib/ui/chrome.h"

#include "lib/ui/window.h"

namespace ui {

std::string TaskbarBadge::text() const {
  switch (kind) {
    case Kind::None:
      return {};
    case Kind::Count:
      return std::to_string(count);
    case Kind::Dot:
      return "\u2022";
  }
  return {};
}

WindowBackground resolve_background(WindowBackground asked, const DesktopChromeSupport& support) {
  if (asked == WindowBackground::Opaque || !support.compositing)
    return WindowBackground::Opaque;
  if (asked == WindowBackground::Blurred && !support.blur)
    return WindowBackground::Transparent;
  return asked;
}

namespace {
struct DesktopChromeSlot {
  std::shared_ptr<DesktopChrome> chrome;
};
}  // namespace

DesktopChrome& desktop_chrome(App& app) {
  auto& slot = app.default_global<DesktopChromeSlot>();
  if (!slot.chrome)
    slot.chrome = make_platform_desktop_chrome();
  return *slot.chrome;
}

void set_desktop_chrome(App& app, std::shared_ptr<DesktopChrome> chrome) {
  app.set_global(DesktopChromeSlot{std::move(chrome)});
}

void RecordingDesktopChrome::apply_background(Window& window, WindowBackground background) {
  records_.push_back({Call::Background, &window, background, {}});
}
void RecordingDesktopChrome::flash(Window& window) {
  records_.push_back({Call::Flash, &window, {}, {}});
}
void RecordingDesktopChrome::set_badge(Window& window, const TaskbarBadge& badge) {
  records_.push_back({Call::Badge, &window, {}, badge});
}

}  // namespace ui
