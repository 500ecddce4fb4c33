#pragma once

// Signing out: the server is told on a thread of its own while the window
// goes back to the sign-in at once.

#include <string>

#include "zel/app/ui/state/zel.h"

namespace zel_app::tasks {

// Ends the device's session on the server and forgets it on this computer. The
// job runs on a detached thread; the UI never waits, and a server that was not
// told only leaves a warning in the log.
void spawn_sign_out(std::string server_base);

// The sign-out command: starts the job, then closes the main window and opens
// the sign-in window in its place.
void sign_out(ui::state::Zel& zel, ::ui::WindowHandle main_window, ::ui::Context<ui::state::Zel>& cx);

}  // namespace zel_app::tasks
