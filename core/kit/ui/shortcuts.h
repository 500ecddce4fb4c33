#pragma once

// The keyboard-shortcut overlay: a dialog of the component library listing
// shortcuts in sections side by side, each drawn as key caps beside its
// description, closed by "Hotovo". It knows nothing of the command table: the
// application hands it the sections.

#include <string>
#include <string_view>
#include <vector>

#include "lib/ui/element.h"
#include "lib/widgets/window_root.h"

namespace core_ui::shortcuts {

struct ShortcutRow {
  // As users read it ("Ctrl+Shift+M"); keystrokes in sequence joined by " a ".
  std::string keys;
  std::string description;
};

struct ShortcutSection {
  std::string_view title;  // a message id; empty: no title
  std::vector<ShortcutRow> rows;
};

// Fills `dialog` (title, width, content, footer) with the sections.
widgets::DialogSpec shortcut_overlay(std::vector<ShortcutSection> sections,
                                     bool wide,
                                     widgets::DialogSpec dialog);
// The caps of one shortcut text: one per key, keystrokes separated by the word "a".
ui::AnyElement key_caps(std::string_view keys);

}  // namespace core_ui::shortcuts
