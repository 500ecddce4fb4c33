#pragma once

// What every view of the main window shares: the zoom of the process and the
// colour tokens of the current look, resolved when the element is built.

#include <string>
#include <string_view>

#include "core/kit/ui/looks.h"
#include "lib/ui/element.h"

namespace zel_app::ui {

// The zoom percentage of the process (80 to 150); view lengths are multiplied by it.
struct Zoom {
  int percent = 100;
  float px(float length) const { return length * static_cast<float>(percent) / 100.0f; }
};

using Token = core_ui::looks::Token;

// A colour token of the current look (its high-contrast colour in high-contrast mode).
inline ::ui::Rgba tok(Token token, float opacity = 1) {
  return core_ui::looks::to_rgba(core_ui::looks::resolve(token), opacity);
}

// The catalogue text of a message id, or the id itself.
std::string tr(std::string_view id);
// "{}" of a format text filled with `value`; the catalogue's entry fills its placeholder "0".
std::string tr_fill(std::string_view id, std::string_view value);

// A tooltip of one line of text in a small raised box.
::ui::Window::TooltipBuilder tip_box(std::string text, const Zoom& z);

// The first line of a text: up to the first line feed, a carriage return before it dropped.
std::string_view first_line(std::string_view text);

}  // namespace zel_app::ui
