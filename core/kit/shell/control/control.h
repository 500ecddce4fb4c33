#pragma once

// The application's side of the control channel: it starts the channel for the
// main window, takes the authorised requests on the UI thread one after
// another, carries each out in the main window and answers it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/kit/shell/control/server.h"
#include "lib/json/value.h"
#include "lib/ui/app.h"
#include "lib/ui/window.h"

namespace core_shell::control {

// What the application offers the channel: its command registry and a
// description of its state.
struct ControlHandler {
  // Runs a registered command in the window: its result or its error text.
  std::function<std::expected<json::Value, std::string>(std::string_view id,
                                                        const json::Value& params,
                                                        ui::Window& window,
                                                        ui::App& app)>
      execute;
  // Whether a command of that id is registered.
  std::function<bool(std::string_view id)> has_command;
  // The registry's descriptions of the commands whose id, label and location
  // hold every word of the search, in registry order.
  std::function<json::Value(std::string_view search, ui::App& app)> describe_commands;
  // The application's state as JSON.
  std::function<json::Value(ui::App& app)> inspect;
};

json::Value control_ok(json::Value result);
json::Value control_fail(std::string error);

// Starts the channel with the key file in `config_dir(app_name)`, serves its
// requests in `window` until the application quits and removes the key file
// then. A channel this application started earlier on the same port (for a
// main window opened before) is stopped first and its key file removed, so
// the new one gets the port and a new key. The key file's path, or the
// channel's error text.
std::expected<std::filesystem::path, std::string> start_app_control(std::uint16_t port,
                                                                    std::string_view app_name,
                                                                    ui::WindowHandle window,
                                                                    ControlHandler handler,
                                                                    ui::App& app,
                                                                    server::Limits limits = {});

// One method in the main window: "app.quit", "app.execute", "app.inspect",
// "app.commands", "app.screenshot" or a registered command's id.
json::Value dispatch_control_method(std::string_view method,
                                    const json::Value& params,
                                    const ControlHandler& handler,
                                    ui::Window& window,
                                    ui::App& app);

}  // namespace core_shell::control
