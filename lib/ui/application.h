#pragma once

#include <functional>

#include "lib/ui/app.h"

namespace ui {

// Starts the platform and an app over Qt's event loop, runs `on_launch` once
// the platform is ready, and returns the exit code when the app has quit
// (after its quit hooks).
int run_application(int argc, char** argv, std::function<void(App&)> on_launch);

// Brings the app to the foreground, taking focus from other apps where the
// desktop allows it (Wayland asks for an activation token).
void activate_app(App& app);

}  // namespace ui
