#pragma once

// Every window of the client is its title band over its body. The main
// window's body stands on the tinted window ground: the side element on the
// left, the sheet (a raised panel with a rounded top-left corner that fades in
// when first shown) filling the rest. Pop-out windows have a plain body on the
// chrome's ground. Built every render from fresh elements.

#include <optional>
#include <variant>

#include "core/kit/ui/looks.h"
#include "core/kit/ui/title_band.h"
#include "lib/ui/element.h"

namespace core_shell {

struct FrameMain {
  ui::AnyElement content;
  std::optional<ui::AnyElement> side;
};
struct FrameChrome {
  ui::AnyElement content;
};
using FrameBody = std::variant<FrameMain, FrameChrome>;

// The region reset, the band, the extra element when given, then the body.
ui::AnyElement window_frame(core_ui::brand::Band band,
                            std::optional<ui::AnyElement> extra,
                            FrameBody body,
                            ui::Window& window,
                            ui::App& app);
ui::AnyElement frame_body(FrameBody body, core_ui::looks::Colour tint);
ui::AnyElement main_body(FrameMain main, core_ui::looks::Colour tint);
ui::AnyElement sheet(ui::AnyElement content);
ui::Div sheet_panel();

// High contrast off, the desktop's transparency on and the look's transparency above 0.
bool transparency_effects_active();

}  // namespace core_shell
