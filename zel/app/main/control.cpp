#include "zel/app/main/control.h"

#include <algorithm>

#include "zel/app/commands/registry.h"

namespace zel_app::main {

core_shell::control::ControlHandler control_handler(const ::ui::Entity<ui::state::Zel>& root) {
  core_shell::control::ControlHandler handler;
  handler.execute = [root](std::string_view id, const json::Value& params, ::ui::Window& window,
                           ::ui::App& app) { return commands::execute(id, params, root, window, app); };
  handler.has_command = [](std::string_view id) {
    const auto rows = commands::table();
    return std::any_of(rows.begin(), rows.end(), [&](const commands::Command& row) { return row.id == id; });
  };
  handler.describe_commands = [root](std::string_view search, ::ui::App& app) {
    json::Value params = json::Value::object();
    params["search"] = search;
    return commands::list(params, root.read(app), app);
  };
  handler.inspect = [root](::ui::App& app) { return commands::inspect_state(root.read(app)); };
  return handler;
}

}  // namespace zel_app::main
