#include "zel/app/ui/icons.h"

#include <iterator>
#include <string>

#include "core/kit/shell/kit.h"
#include "core/kit/ui/app_icons.h"

namespace zel_app::ui {

namespace {

// In Icon order; the pictures are the application's icon set's.
constexpr std::string_view kPaths[] = {
    "icons/chat.svg",    "icons/video.svg",    "icons/phone.svg",      "icons/mail.svg",
    "icons/globe.svg",   "icons/clock.svg",    "icons/chev-right.svg", "icons/chev-left.svg",
    "icons/pin.svg",     "icons/file.svg",     "icons/gear.svg",       "icons/paperclip.svg",
    "icons/at-sign.svg", "icons/send.svg",     "icons/text-pen.svg",   "icons/users.svg",
    "icons/hash.svg",    "icons/bookmark.svg", "icons/bell.svg",       "icons/search.svg",
    "icons/plus.svg",    "icons/archive.svg",  "icons/log-out.svg",    "icons/pencil.svg",
    "icons/lock.svg",    "icons/funnel.svg",   "icons/more.svg",       "icons/door.svg",
    "icons/eye-off.svg", "icons/bell-off.svg", "icons/trash.svg",      "icons/link.svg",
    "icons/check.svg",   "icons/forward.svg",  "icons/windowed.svg",   "icons/folder.svg",
};
static_assert(std::size(kPaths) == static_cast<std::size_t>(Icon::Folder) + 1);

}  // namespace

std::string_view icon_path(Icon icon) {
  return kPaths[static_cast<std::size_t>(icon)];
}

std::shared_ptr<::ui::Assets> app_assets() {
  // The application's icon set over the kit's and the component library's.
  auto assets = std::make_shared<::ui::Assets>();
  assets->push_source(std::make_shared<core_shell::ShellAssets>(
      std::vector<std::shared_ptr<::ui::AssetSource>>{core_ui::app_icons::source()}));
  return assets;
}

::ui::AnyElement icon_element(Icon icon, float size, ::ui::Rgba colour) {
  return ::ui::svg().path(std::string(icon_path(icon))).size(size).flex_none().text_color(colour);
}

}  // namespace zel_app::ui
