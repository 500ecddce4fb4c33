#pragma once

// The named steps through which views, listeners and tasks change the app's
// composers, text fields and the root state: each runs once inside the
// framework's update of the one entity it is given.

#include <map>
#include <string>

#include "lib/ui/app.h"
#include "lib/ui/window.h"
#include "zel/app/input/field.h"
#include "zel/app/ui/compose.h"

namespace widgets {
class CommandPaletteState;
}

namespace zel_app::ui::state {
class Zel;
}

namespace zel_app::ui::state::steps {

using Composer = ::ui::Entity<compose::MessageBox>;
using TextField = ::ui::Entity<input::Field>;
// A mentioned person's name to that person's id in decimal.
using NameTable = std::map<std::string, std::string>;

// Closes the shortlist, then empties the text.
void composer_clear(const Composer& composer, ::ui::App& app);
// The text, its "@Name" mentions resolved through the table.
void composer_fill(const Composer& composer, const std::string& text, const NameTable& names, ::ui::App& app);
// What Enter does: takes the highlighted shortlist entry, else sends unless blank.
void composer_submit(const Composer& composer, ::ui::App& app);
void composer_start_pending(const Composer& composer, ::ui::App& app);

// Set: Enter starts a new line and Ctrl+Enter sends.
void editor_send_key_mode(const Composer& editor, bool new_line_on_enter, ::ui::App& app);
// Replaces the editor's content with the markup (caret at the end), the pre-edit text dropped.
void editor_load_markup(const Composer& editor,
                        const std::string& markup,
                        const NameTable& names,
                        ::ui::App& app);

void field_fill(const TextField& field, std::string text, ::ui::App& app);
void field_clear(const TextField& field, ::ui::App& app);
// The room-name field: emptied, then its placeholder back to "What is this about?".
void field_topic_reset(const TextField& field, ::ui::App& app);
// The placeholder back to "What is this about?"; the typed text stays.
void field_topic_placeholder(const TextField& field, ::ui::App& app);
void field_clear_placeholder(const TextField& field, ::ui::App& app);

void palette_focus(const ::ui::Entity<widgets::CommandPaletteState>& palette,
                   ::ui::Window& window,
                   ::ui::App& app);

// Stores the background-check result; views are told only when it changed.
void background_flag_store(const ::ui::Entity<Zel>& root, bool flag, ::ui::App& app);

}  // namespace zel_app::ui::state::steps
