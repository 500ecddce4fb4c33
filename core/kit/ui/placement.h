#pragma once

// Small per-user settings beside each other in an application's configuration
// folder: "window.txt" (the language) and one placement file per window or
// window part (its rectangle plus key=value settings other parts keep there).

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/ui/geometry.h"

namespace core_ui::placement {

struct WindowSettings {
  std::optional<std::string> language;  // "cs", "en", "uk", "sk" or "de"
};
WindowSettings read_window_settings(const std::filesystem::path& folder);

struct WindowPlacement {
  std::map<std::string, std::string> extras;  // by the keys' bytes
  bool has_rect = false;
  float x = 0, y = 0, w = 0, h = 0;

  static WindowPlacement parse(std::string_view text);
  std::string to_text() const;
  void put_digit(const std::string& key, unsigned digit);
  bool operator==(const WindowPlacement&) const = default;
};

// "window-{a}.txt" or "window-{a}-{b}.txt", each part cut to 40 characters
// with everything but letters and digits turned into '_'.
std::string placement_file_name(std::string_view first, std::string_view second);
std::filesystem::path window_placement_path(std::string_view app,
                                            std::string_view first,
                                            std::string_view second);
// Empty when the file is missing, unreadable or not UTF-8 text.
WindowPlacement read_window_placement(std::string_view app, std::string_view first, std::string_view second);
// Replaces the file whole; a failure loses the settings silently.
void save_window_placement(std::string_view app,
                           std::string_view first,
                           std::string_view second,
                           const WindowPlacement& placement);
std::string fold_key(std::string_view section);

// KIT_WINDOW_AT as "x,y".
std::optional<std::pair<float, float>> window_at_override();

struct Display {
  ui::Bounds bounds;
  bool primary = false;
};
// Where a window opens: on its saved rectangle while that still lies on a
// display, else `default_size` (kept inside the primary display) centred (no origin).
struct InitialBounds {
  std::optional<ui::Point> origin;  // none: centred on the primary display
  ui::Size size;
  bool operator==(const InitialBounds&) const = default;
};
InitialBounds initial_window_bounds(std::optional<ui::Bounds> saved,
                                    ui::Size default_size,
                                    const std::vector<Display>& displays);
// The same for the displays the UI framework reports.
InitialBounds initial_window_bounds(std::optional<ui::Bounds> saved, ui::Size default_size);

}  // namespace core_ui::placement
