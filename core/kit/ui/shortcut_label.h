#pragma once

// Key binding texts as users read them: "ctrl-shift-m" is "Ctrl+Shift+M", the
// sequence "ctrl-k ctrl-s" is "Ctrl+K Ctrl+S". Key names are Czech message ids
// that go through the translation look-up ("alt-left" is "Alt+Vlevo", or
// "Alt+Left" under the English catalogue).

#include <string>
#include <string_view>

namespace core_ui::command {

// A whole binding text: its keystrokes labelled and joined by single spaces.
std::string shortcut_label(std::string_view binding);
// One keystroke: its parts named and joined by "+"; "ctrl--" is "Ctrl+-".
std::string keystroke_label(std::string_view keystroke);
// One modifier or key; a part the list does not know keeps its spelling with
// the first character upper-cased.
std::string key_name(std::string_view part);

}  // namespace core_ui::command
