#pragma once

#include "lib/ui/window.h"

namespace widgets {

// The focus handle of the control `id` (in the current id scope), kept while the control is drawn.
inline ui::FocusHandle focus_handle_for(ui::Window& window, const ui::ElementId& id, bool tab_stop = true) {
  return window.element_state<ui::FocusHandle>(window.global_id_of(id), [tab_stop] {
    ui::FocusHandle h;
    h.tab_stop(tab_stop);
    return h;
  });
}

// Focus shown as a ring only when it came from the keyboard.
inline bool shows_focus_ring(ui::Window& window, const ui::FocusHandle& handle) {
  return handle.is_focused(window) && window.last_input_was_keyboard();
}

}  // namespace widgets
