#pragma once

#include <cstdint>
#include <vector>

#include "lib/ui/scene.h"

class QPainter;
class QImage;

namespace ui {
class Assets;
namespace detail {

// Draws a display list with QPainter (logical coordinates; the painter carries
// the scale). With `cull`, what lies wholly outside it is not drawn.
void paint_display_list(QPainter& painter, const DisplayList& list, const Bounds* cull = nullptr);
// Paints `list` into `target` (device pixels at `scale`) inside `damage` only
// (logical rectangles), each cleared to `clear` first. Large areas are cut
// into bands that several threads paint at once.
void raster(QImage& target,
            const DisplayList& list,
            float scale,
            const std::vector<Bounds>& damage,
            std::uint32_t clear_argb);
// Renders into a fresh image of `size` x `scale` device pixels, transparent first.
QImage render_image(const DisplayList& list, Size size, float scale);
std::vector<std::uint8_t> render_png(const DisplayList& list, Size size, float scale);

}  // namespace detail
}  // namespace ui
