#pragma once

// The client's notices on the desktop: while the main window is not the
// active one, each new notice of the root state becomes a desktop
// notification, and a ringing call one with its answers. What the user does
// with them comes back on the UI thread: a click brings the window forward
// and opens the thread, a quick reply is sent into the thread, a declined call
// is declined.

#include <memory>

#include "core/kit/shell/toasts/notifier.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::main {

void start_desktop_toasts(const ::ui::Entity<ui::state::Zel>& root,
                          ::ui::WindowHandle window,
                          std::shared_ptr<shell_toasts::Notifier> notifier,
                          ::ui::App& app);

}  // namespace zel_app::main
