#pragma once

// The unread count on the application's taskbar entry.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace ui {
class Window;
}

namespace shell_toasts {

// A 16 x 16 image, rows from the top, each pixel a premultiplied word with
// alpha in the top byte, then red, green and blue: a red disc with the count
// in white pixel digits ("9+" from ten up). Nothing for 0.
using BadgePixels = std::array<std::uint32_t, 256>;
std::optional<BadgePixels> badge_pixels(std::uint64_t count);

// "{n} nepřečtených" through the catalogue; empty for 0.
std::string badge_description(std::uint64_t count);

// Shows the count on the window's taskbar entry (0 clears it). The desktop's
// launcher draws the count itself where it takes one. Reports nothing.
void set_badge(ui::Window& window, std::uint64_t count);

}  // namespace shell_toasts
