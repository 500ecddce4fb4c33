#pragma once

// Elements that measure themselves after layout so that a view can react to
// its own size: each stores what it measured in a cell it shares with the
// view and asks for a redraw only when the value moved.

#include <cmath>
#include <functional>
#include <memory>

#include "lib/ui/element.h"

namespace zel_app::ui {

// A float shared by a view and its probe.
using Cell = std::shared_ptr<float>;

// Stores the element's height (px as laid out); the window redraws once per change of height.
void height_probe_step(const Cell& height, float measured, const std::function<void()>& redraw);
::ui::AnyElement height_probe(Cell height);

// Stores the top (every time) and the width (only when it moved by more than 0.5 px), both divided back
// to zoom 100; `changed` runs after the width was stored.
void calendar_probe_step(const Cell& top,
                         const Cell& width,
                         float measured_top,
                         float measured_width,
                         int zoom_percent,
                         const std::function<void()>& changed);
::ui::AnyElement calendar_probe(Cell top, Cell width, std::function<void(::ui::App&)> changed);

}  // namespace zel_app::ui
