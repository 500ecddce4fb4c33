#pragma once

// Lengths and colours of the shell's views, as the look gives them.

#include "core/kit/ui/looks.h"
#include "lib/ui/style.h"

namespace core_shell::detail {

// A kit length (given at 100 %) at the current zoom.
inline ui::Length zoomed(float px) {
  return ui::px(core_ui::looks::zoomed(px));
}

inline ui::Rgba colour_of(core_ui::looks::ColourToken token) {
  return core_ui::looks::to_rgba(core_ui::looks::resolve(token));
}

}  // namespace core_shell::detail
