#pragma once

#include <optional>
#include <unordered_map>

#include "lib/ui/window.h"

namespace widgets {

// The library's focusable elements of a window by handle id, so that a popover
// or dialog can hand focus back to whichever of them had it.
struct FocusRegistry {
  std::unordered_map<std::uint64_t, ui::FocusHandle> handles;
};
inline FocusRegistry& focus_registry(ui::Window& window) {
  constexpr std::uint64_t kKey = 0x7769646765747366;  // one slot per window
  return window.element_state<FocusRegistry>(kKey, [] { return FocusRegistry{}; });
}
inline void remember_focusable(ui::Window& window, const ui::FocusHandle& handle) {
  focus_registry(window).handles.emplace(handle.id(), handle);
}
// Focuses the element that had focus (`id` from `window.focused()`); blurs when it is not known.
inline void return_focus(ui::Window& window, std::optional<std::uint64_t> id) {
  auto& handles = focus_registry(window).handles;
  if (auto it = id ? handles.find(*id) : handles.end(); it != handles.end())
    it->second.focus(window);
  else
    window.blur();
}

// The focus handle of the control `id` (in the current id scope), kept while the control is drawn.
inline ui::FocusHandle focus_handle_for(ui::Window& window, const ui::ElementId& id, bool tab_stop = true) {
  auto handle = window.element_state<ui::FocusHandle>(window.global_id_of(id), [tab_stop] {
    ui::FocusHandle h;
    h.tab_stop(tab_stop);
    return h;
  });
  remember_focusable(window, handle);
  return handle;
}

// Focus shown as a ring only when it came from the keyboard.
inline bool shows_focus_ring(ui::Window& window, const ui::FocusHandle& handle) {
  return handle.is_focused(window) && window.last_input_was_keyboard();
}

}  // namespace widgets
