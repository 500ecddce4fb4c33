#pragma once

// The headings and texts the shell's own pages are drawn with, and the
// display text of key combinations.

#include <optional>
#include <string>
#include <string_view>

#include "lib/ui/element.h"

namespace core_shell {

// A page's title (a catalogue message id) and, when given, its description under it.
ui::Div page_title(std::string_view message_id, std::optional<std::string> description = std::nullopt);
// A section: a heading row (its title, a catalogue message id, and an optional note) over the body.
ui::Div page_section(std::string_view message_id, std::optional<std::string> note, ui::AnyElement body);

// "ctrl-shift-m" as users read it: "Ctrl+Shift+M".
std::string key_text(std::string_view keys);

}  // namespace core_shell
