#pragma once

// The app's icons that the chat views draw: SVG pictures of our own on a
// 24-unit grid in the colour of the surrounding text, served at "icons/{name}.svg".

#include <cstdint>
#include <memory>
#include <string_view>

#include "lib/ui/assets.h"
#include "lib/ui/element.h"

namespace zel_app::ui {

enum class Icon : std::uint8_t {
  Chat,
  Video,
  Phone,
  Mail,
  Globe,
  Clock,
  ChevRight,
  ChevLeft,
  Pin,
  File,
  Gear,
  Paperclip,
  AtSign,
  Send,
  TextPen,
  Users,
  Hash,
  Bookmark,
  Bell,
  Search,
  Plus,
  Archive,
  LogOut,
  Pencil,
  Lock,
  Funnel,
  More,
  Door,
  EyeOff,
  BellOff,
  Trash,
  Link,
  Check,
  Forward,
  Windowed,
  Folder,
};

std::string_view icon_path(Icon icon);
// Every icon above and the component library's, for a window's assets.
std::shared_ptr<::ui::Assets> app_assets();
::ui::AnyElement icon_element(Icon icon, float size, ::ui::Rgba colour);

}  // namespace zel_app::ui
