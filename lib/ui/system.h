#pragma once

// What the views need of the desktop: the clipboard, the system's handlers
// for URLs and files, a file chooser, and readers of desktop settings known
// by their Windows names (mapped to Linux as documented at each).

#include <chrono>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lib/ui/app.h"

namespace ui {

class Image;

// ---- clipboard
struct ClipboardEntry {
  std::variant<std::string, std::shared_ptr<Image>> value;  // plain text or a picture
};
std::vector<ClipboardEntry> read_clipboard();
// Replaces the clipboard with exactly one plain-text entry.
void write_clipboard_text(std::string_view text);

// ---- system handlers (xdg-open underneath)
std::expected<void, std::string> open_url(std::string_view url);
// Shows the file's folder in the file manager.
std::expected<void, std::string> reveal_path(std::string_view path);
std::expected<void, std::string> open_path(std::string_view path);

// ---- file chooser
struct PathPrompt {
  std::string title;
  bool files = true;
  bool directories = false;
  bool multiple = false;
  // The chooser program and its arguments; empty: zenity, else kdialog, whichever is installed.
  std::vector<std::string> command;
};
// Paths chosen, nothing when the user cancelled, or the failure.
using PromptAnswer = std::expected<std::optional<std::vector<std::string>>, std::string>;
Task<PromptAnswer> prompt_for_paths(App& app, PathPrompt prompt);

// ---- system settings
// Client-area animations (SPI_GETCLIENTAREAANIMATION): GNOME's
// org.gnome.desktop.interface enable-animations, else on.
bool client_area_animations();
// High contrast (SPI_GETHIGHCONTRAST): GNOME's org.gnome.desktop.a11y.interface
// high-contrast, or a GTK theme whose name says HighContrast.
bool high_contrast();
// Transparency effects: a compositing session (Wayland, or an X11 desktop session).
bool transparency_effects();
// Preferred UI languages, most wanted first (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
std::vector<std::string> preferred_ui_languages();
// Seconds since the user last gave input to any of our windows (GetLastInputInfo
// on Windows sees the whole desktop; Linux has no common equivalent).
double user_idle_seconds(const App& app);
void note_user_input(App& app);

// Parsers of `gsettings get` output, kept apart for testing.
std::optional<bool> parse_gsettings_bool(std::string_view output);

}  // namespace ui
