#pragma once

// The app command table: every command the key bindings, menus, the palette and
// the control channel can run, declared once as data, and the one generic piece
// that runs, lists and binds them.

#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lib/json/value.h"
#include "lib/ui/keymap.h"
#include "lib/ui/window.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::commands {

using ui::state::Zel;
using Answer = std::expected<json::Value, std::string>;

// What running a row does.
struct Action {
  std::unique_ptr<::ui::Action> (*make)();
};
struct StateCall {
  Answer (*call)(Zel& zel, const json::Value& params, ::ui::Window& window, ::ui::Context<Zel>& cx);
};
using Handler = std::variant<Action, StateCall>;

// Availability: nothing when the command can run now, else the reason.
using Check = std::optional<std::string> (*)(const Zel& zel);

struct Command {
  Handler handler;
  std::string_view id;
  std::string_view label;
  std::string_view location;
  std::vector<std::string_view> keys;
  std::vector<std::string_view> contexts;
  std::string_view params;
  Check check;
  bool mutates = false;
};

// The rows, in their order.
std::span<const Command> table();

// Runs a row by id in the window; the answer or the refusal text.
Answer execute(std::string_view id,
               const json::Value& params,
               const ::ui::Entity<Zel>& root,
               ::ui::Window& window,
               ::ui::App& app);

// The control channel's listing: the rows whose id, label and location hold every word of `search`.
json::Value list(const json::Value& params, const Zel& zel);

// The key bindings of the action rows, for the window's keymap.
std::vector<::ui::BindingSpec> key_bindings();

// "ctrl-shift-m" as the user reads it: "Ctrl+Shift+M".
std::string key_display(std::string_view keystroke);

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
