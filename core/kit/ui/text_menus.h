#pragma once

// The kit's ready-made context menus for text, filled into a fresh popup menu:
// the edit menu of a text field, the copy menu of read-only selectable text
// and the link menu of selectable text that may hold links. None keeps state.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/kit/ui/menu.h"

namespace core_ui::text {

using popup::menu::PopupMenu;
using popup::menu::PopupMenuEntry;

// A plain entry; enabled, it dispatches `action` to the menu's action context,
// else it is shown disabled and carries none.
PopupMenuEntry action_entry(std::string label, std::shared_ptr<const ui::Action> action, bool enabled);
// Writes `text` (shared with the entry) to the clipboard as one plain-text entry.
popup::menu::ClickHandler copy_text_handler(std::shared_ptr<const std::string> text);
PopupMenuEntry copy_item(std::optional<std::string> icon, std::string label, std::string text);

// "Vyjmout", "Kopírovat", "Vložit", "Vybrat vše" for the text input behind `focus`.
PopupMenu edit_menu(PopupMenu menu,
                    ui::App& app,
                    ui::FocusHandle focus,
                    bool has_selection,
                    bool masked,
                    bool has_text);
// "Kopírovat" (the window's selected read-only text, as it is now) and "Vybrat vše", then `extra`.
PopupMenu text_menu(PopupMenu menu, ui::Window& window, ui::App& app, std::vector<PopupMenuEntry> extra = {});
// "Kopírovat", and for a link under the right press "Otevřít odkaz" and
// "Kopírovat odkaz"; icons: copy, open link, copy link.
PopupMenu selectable_link_menu(PopupMenu menu,
                               ui::Window& window,
                               ui::App& app,
                               std::array<std::optional<std::string>, 3> icons);

}  // namespace core_ui::text
