#pragma once

// The library's default icons: SVG pictures of its own on a 24-unit grid,
// drawn in the colour of the surrounding text, served at "icons/{name}.svg".

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "lib/ui/assets.h"
#include "lib/ui/element.h"
#include "lib/widgets/component.h"

namespace widgets {

// By name, and by number (the order here, kept stable).
enum class IconName : std::uint16_t {
  Close,
  Check,
  ChevronDown,
  ChevronRight,
  ChevronLeft,
  ChevronUp,
  ExternalLink,
  ArrowDown,
  ArrowUp,
  WindowMinimize,
  WindowMaximize,
  WindowRestore,
  WindowClose,
  TriangleAlert,
  Download,
  Search,
  Plus,
  Minus,
  Info,
  Copy,
  Ellipsis,
};

std::string_view icon_path(IconName name);
std::optional<IconName> icon_by_index(std::uint16_t index);
std::size_t icon_count();
// The asset source serving the set (after the application's own sources).
std::shared_ptr<ui::AssetSource> icon_source();

// Logical pixels of each size.
float icon_px(ControlSize size);
ui::Svg icon(IconName name, ControlSize size = ControlSize::Medium);

}  // namespace widgets
