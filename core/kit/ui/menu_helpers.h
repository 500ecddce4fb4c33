#pragma once

// Small pieces the kit's menus and the application share: the icon at the
// head of a menu row, the "Check for updates" row with its progress bar, a
// colour swatch and the shortening of a text for a one-line label.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/kit/ui/looks.h"
#include "lib/ui/element.h"
#include "lib/widgets/icon.h"

namespace core_ui::menu {

struct NoIcon {};
using IconBuilder = std::shared_ptr<const std::function<ui::AnyElement()>>;
using TintedIconBuilder =
    std::shared_ptr<const std::function<ui::AnyElement(looks::ColourToken, looks::Colour)>>;
using MenuIcon = std::variant<NoIcon, widgets::IconName, IconBuilder, TintedIconBuilder>;

// Nothing for `NoIcon`; an icon of the set is 16 px in the token's colour
// (`colour` for the custom token).
std::optional<ui::AnyElement> menu_icon(const MenuIcon& icon,
                                        looks::ColourToken token,
                                        looks::Colour colour = 0);

// What the update row of the profile menu shows.
struct UpdateState {
  std::optional<std::uint32_t> percent;
  std::string label;
  bool ready = false;
  std::uint8_t phase = 0;
};
// `enabled`: the update command is available now.
ui::AnyElement update_row(const UpdateState& state, bool enabled);

ui::AnyElement swatch(looks::Colour colour);

// Trimmed; nothing when blank; cut to 24 characters and "…" when longer.
std::optional<std::string> short_text(std::string_view text);

}  // namespace core_ui::menu
