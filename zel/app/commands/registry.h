#pragma once

// The app command table: every command the key bindings, menus, the palette and
// the control channel can run, declared once as data; the kit's registry runs,
// describes and binds them.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/kit/ui/commands.h"
#include "lib/json/value.h"
#include "lib/ui/keymap.h"
#include "lib/ui/window.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::commands {

using ui::state::Zel;
using Answer = core_ui::command::Answer;

// What running a row does.
using Action = core_ui::command::Action;
using StateCall = core_ui::command::Call<Zel>;
using Handler = core_ui::command::Run<Zel>;

// Availability: nothing when the command can run now, else the reason.
using Check = core_ui::command::Available<Zel>;

using Command = core_ui::command::CommandEntry<Zel>;
using Registry = core_ui::command::Registry<Zel>;

// The rows, in their order.
std::span<const Command> table();
const Registry& registry();

// Runs a row by id in the window; the answer or the refusal text.
Answer execute(std::string_view id,
               const json::Value& params,
               const ::ui::Entity<Zel>& root,
               ::ui::Window& window,
               ::ui::App& app);

// The control channel's listing: the rows whose id, label and location hold every word of `search`.
json::Value list(const json::Value& params, const Zel& zel, const ::ui::App& app);

// The key bindings of the action rows, for the window's keymap.
std::vector<::ui::BindingSpec> key_bindings();

// Parameter readers shared by the call rows.
std::expected<std::int64_t, std::string> param_number(const json::Value& params, std::string_view key);
std::expected<std::string, std::string> param_words(const json::Value& params, std::string_view key);
bool param_flag(const json::Value& params, std::string_view key);
std::optional<std::int64_t> param_maybe_number(const json::Value& params, std::string_view key);
// {"done": true} after marking the root state changed.
json::Value done(::ui::Context<Zel>& cx);

// What the main window shows, for "app.inspect".
json::Value inspect_state(const Zel& zel);

}  // namespace zel_app::commands
