#pragma once

// The window transparency percent kept in "look.txt" (shared with the maker's
// other applications), the desktop's transparency switch, and the frame each
// window was given for the current look.

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>

#include "lib/ui/app.h"
#include "lib/ui/window.h"

namespace core_ui::looks {

// The percent a look file's text gives (68 when it says nothing usable).
std::uint8_t parse_look_text(std::string_view text);
std::string look_file_text(std::uint8_t percent);

// Reads "look.txt" in `folder`; a readable file that is not in the one-line form
// is rewritten in it (a foreign, non-text file is left as it is).
std::uint8_t read_look_file(const std::filesystem::path& folder);
// Writes the one-line form; failures are ignored (the percent still counts for this run).
void write_look_file(const std::filesystem::path& folder, std::uint8_t percent);
// The "suite" configuration folder that holds "look.txt".
std::filesystem::path look_folder();

// Once at start-up, before the first window.
void init_looks(ui::App& app);
// The settings page's transparency control.
void set_transparency(float value, ui::Window& window, ui::App& app);
// Gives a window its background for the current look and records what it got.
void apply_window_frame(ui::Window& window);

struct WindowFrame {
  std::uint8_t surface = 0;     // the background asked: 0 opaque, 3 translucent, 2 blurred
  std::uint8_t backdrop = 255;  // 1 none, 3 translucent backdrop, 0 the desktop refused; 255 never framed
  bool operator==(const WindowFrame&) const = default;
};
WindowFrame window_frame_of(ui::WindowHandle window);

}  // namespace core_ui::looks
