#pragma once

// The open conversation: its header and info row, the pinned strip, the
// message log, the read line, the typing line and the composer area.

#include "lib/ui/app.h"
#include "lib/ui/element.h"
#include "zel/app/ui/state/zel.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

// The open conversation, else the open chat space, else an empty frame.
::ui::AnyElement conversation_view(const ::ui::Entity<state::Zel>& root,
                                   ::ui::Window& window,
                                   ::ui::App& app);

// The notice, the edit and reply banners and the composer box with its tools.
::ui::AnyElement composer_area(const ::ui::Entity<state::Zel>& root,
                               const state::Zel& zel,
                               ::ui::Window& window,
                               ::ui::App& app,
                               const Zoom& z);

// "{who} is typing…" for the thread, or nothing.
::ui::AnyElement typing_indicator(const state::Zel& zel, std::int64_t thread);

}  // namespace zel_app::ui
