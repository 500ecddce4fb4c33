#include "zel/app/ui/state/shortcuts.h"

#include <string_view>

#include "core/search/search.h"

namespace zel_app::ui::state {

namespace {

struct Pair {
  std::string_view keys;
  std::string_view text;
};

constexpr Pair kMotion[] = {
    {"Ctrl+P", "Go to anything"},
    {"Ctrl+E", "Search"},
    {"Ctrl+F", "Find in conversation"},
    {"Ctrl+,", "Settings"},
    {"Ctrl+= and Ctrl+-", "zoom in, out"},
    {"Ctrl+0", "Actual size"},
    {"Ctrl+Shift+S", "Saved"},
    {"Ctrl+1\u20265", "switch domain"},
    {"Alt+\u2191 \u2193", "up, down a row"},
    {"Alt+\u2190 \u2192", "previous, next conversation"},
    {"Ctrl+N", "New thread"},
    {"Ctrl+U", "Mark as unread"},
    {"Ctrl+R", "Reload"},
    {"Ctrl+Shift+F", "Report a problem"},
    {"Esc", "Close what is open"},
    {"Ctrl+Shift+M", "in a call: mute, unmute the microphone"},
    {"Ctrl+Shift+O", "in a call: turn the camera off, on"},
    {"Ctrl+Shift+E", "in a call: share the screen"},
    {"Ctrl+Shift+H", "Leave call"},
    {"Ctrl+Shift+K", "in a call: raise, lower the hand"},
};

// The composer's formatting commands (label, keys); one without keys is not listed.
constexpr Pair kFormat[] = {
    {"Ctrl+B", "Bold"},
    {"Ctrl+I", "Italic"},
    {"Ctrl+D", "Strikethrough"},
    {"", "Code"},
    {"Ctrl+Shift+E", "Code block"},
    {"Ctrl+K", "Link"},
    {"Ctrl+Shift+.", "Quote"},
    {"Ctrl+Shift+8", "Bullets"},
    {"Ctrl+Shift+7", "Numbered list"},
};

}  // namespace

std::vector<core_ui::shortcuts::ShortcutSection> shortcut_sections(bool ctrl_enter) {
  using core_ui::shortcuts::ShortcutRow;
  std::vector<ShortcutRow> motion;
  for (const auto& pair : kMotion)
    motion.push_back({std::string(pair.keys), std::string(pair.text)});
  motion.push_back({ctrl_enter ? "Ctrl+Enter" : "Enter", "send"});
  motion.push_back({ctrl_enter ? "Enter" : "Shift+Enter", "new line"});
  std::vector<ShortcutRow> compose;
  for (const auto& pair : kFormat) {
    if (!pair.keys.empty())
      compose.push_back({std::string(pair.keys), core_search::lower(pair.text)});
  }
  return {{"Motion", std::move(motion)}, {"Compose", std::move(compose)}};
}

void show_shortcuts(bool ctrl_enter, ::ui::Window& window, ::ui::App& app) {
  widgets::DialogSpec dialog;
  widgets::open_dialog(
      window, app,
      core_ui::shortcuts::shortcut_overlay(shortcut_sections(ctrl_enter), true, std::move(dialog)));
}

}  // namespace zel_app::ui::state
