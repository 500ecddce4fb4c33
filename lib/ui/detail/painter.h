#pragma once

#include <cstdint>
#include <vector>

#include "lib/ui/scene.h"

class QPainter;
class QImage;

namespace ui {
class Assets;
namespace detail {

// Draws a display list with QPainter (logical coordinates; the painter carries the scale).
void paint_display_list(QPainter& painter, const DisplayList& list);
// Renders into a fresh image of `size` x `scale` device pixels, transparent first.
QImage render_image(const DisplayList& list, Size size, float scale);
std::vector<std::uint8_t> render_png(const DisplayList& list, Size size, float scale);

}  // namespace detail
}  // namespace ui
