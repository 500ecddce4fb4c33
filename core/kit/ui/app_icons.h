#pragma once

// The application's icon set: 77 SVG pictures of our own on a 24-unit grid,
// drawn in the colour of the surrounding text and served at "icons/{name}.svg"
// by exact path from the program's constant data.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "lib/ui/assets.h"

namespace core_ui::app_icons {

// The picture at exactly this path (byte for byte, no copy), or nothing.
std::optional<std::span<const std::uint8_t>> load(std::string_view path);
// Every path of the set, shortest first (for tests and tables).
std::span<const std::string_view> paths();
// The set as an asset source; it lists nothing.
std::shared_ptr<ui::AssetSource> source();

}  // namespace core_ui::app_icons
