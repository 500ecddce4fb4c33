#pragma once

// Paints ink triangles (as the pen library makes them) in one colour: corners
// scaled by the zoom and moved to the drawing origin, each triangle kept only
// where its interpolated edge distance is 0 or more, anti-aliased at the edge.

#include <span>

#include "core/kit/pen/pen.h"
#include "lib/ui/window.h"

namespace core_ui::looks {

// (paint) Nothing for no triangles or a colour without alpha.
void paint_triangles(ui::Window& window,
                     ui::Point origin,
                     ui::Hsla colour,
                     std::span<const core_pen::InkTriangle> triangles);

// The part of a triangle whose interpolated distance is 0 or more, as a polygon (3 to 4 corners, or none).
std::vector<ui::Point> inside_part(const core_pen::InkTriangle& t);

struct InkStroke {
  float width = 1;  // unzoomed px
  ui::Hsla colour;
  float opacity = 1;
};

// (paint) The part of a polyline (unzoomed px, drawn from `origin`) between
// the distances `from` and `to` along it, stroked with round ends; nothing
// for an empty part or an invisible stroke.
void paint_ink_span(ui::Window& window,
                    ui::Point origin,
                    std::span<const ui::Point> points,
                    float from,
                    float to,
                    const InkStroke& stroke);

}  // namespace core_ui::looks
