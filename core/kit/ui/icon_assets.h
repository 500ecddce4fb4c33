#pragma once

// The kit's own nine icons (sign-out, keyboard, download, bug, settings,
// palette, account, information, message), line drawings on a 24-unit grid in
// the current colour, compiled into the program and served by exact path.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/ui/assets.h"

namespace core_ui::icons {

// The document at exactly this path (byte for byte), without a copy.
std::optional<std::span<const std::uint8_t>> load(std::string_view path);
// The paths that begin with `prefix`, in table order.
std::vector<std::string> list(std::string_view prefix);
// The table as an asset source, for the shell's layered assets.
std::shared_ptr<ui::AssetSource> kit_icon_source();

}  // namespace core_ui::icons
