#pragma once

// The loopback control channel: a local automation client connects to
// 127.0.0.1 on the given port, presents the key written to the key file, and
// sends one JSON request per line; each is carried out in the main window and
// answered with one JSON line.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>

#include "lib/json/value.h"
#include "lib/ui/app.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::main {

// Starts the listener and the task that serves its requests; the key file's path or why it could not start.
std::expected<std::filesystem::path, std::string> start_app_control(std::uint16_t port,
                                                                    const ::ui::Entity<ui::state::Zel>& root,
                                                                    ::ui::WindowHandle window,
                                                                    ::ui::App& app);

// One method against the main window: the reply object {"ok":..., "result"|"error":...}.
json::Value dispatch_control_method(std::string_view method,
                                    const json::Value& params,
                                    const ::ui::Entity<ui::state::Zel>& root,
                                    ::ui::Window& window,
                                    ::ui::App& app);

}  // namespace zel_app::main
