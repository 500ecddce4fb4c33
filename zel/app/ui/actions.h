#pragma once

// The app's named UI actions. Key bindings and the command table make them;
// the root view's listeners carry them out on the root state.

#include "lib/ui/keymap.h"

namespace zel_app::ui::actions {

UI_ACTION(Refresh, "zel::Refresh")
UI_ACTION(GoInbox, "zel::GoInbox")
UI_ACTION(GoSaved, "zel::GoSaved")
UI_ACTION(NextSpace, "zel::NextSpace")
UI_ACTION(PrevSpace, "zel::PrevSpace")
UI_ACTION(ZoomIn, "zel::ZoomIn")
UI_ACTION(ZoomOut, "zel::ZoomOut")
UI_ACTION(ZoomReset, "zel::ZoomReset")
UI_ACTION(Escape, "zel::Escape")

}  // namespace zel_app::ui::actions
