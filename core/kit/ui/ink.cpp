#include "core/kit/ui/ink.h"

#include <cmath>

#include "core/kit/ui/looks.h"

namespace core_ui::looks {

std::vector<ui::Point> inside_part(const core_pen::InkTriangle& t) {
  const ui::Point p[3] = {{t.x0, t.y0}, {t.x1, t.y1}, {t.x2, t.y2}};
  const float d[3] = {t.d0, t.d1, t.d2};
  std::vector<ui::Point> out;
  // One pass of polygon clipping against the half-plane where the distance is not negative.
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    if (d[i] >= 0)
      out.push_back(p[i]);
    if ((d[i] >= 0) != (d[j] >= 0)) {
      const float s = d[i] / (d[i] - d[j]);
      out.push_back({p[i].x + (p[j].x - p[i].x) * s, p[i].y + (p[j].y - p[i].y) * s});
    }
  }
  if (out.size() < 3)
    out.clear();
  return out;
}

void paint_triangles(ui::Window& window,
                     ui::Point origin,
                     ui::Hsla colour,
                     std::span<const core_pen::InkTriangle> triangles) {
  if (triangles.empty() || colour.a <= 0)
    return;
  const float z = zoomed(1);
  const ui::Rgba rgba = ui::Rgba(colour);
  for (const auto& t : triangles) {
    auto corners = inside_part(t);
    if (corners.empty())
      continue;
    for (auto& c : corners)
      c = {origin.x + c.x * z, origin.y + c.y * z};
    ui::PathCmd path;
    path.points = std::move(corners);
    path.color = rgba;
    window.paint_path(std::move(path));
  }
}

void paint_ink_span(ui::Window& window,
                    ui::Point origin,
                    std::span<const ui::Point> points,
                    float from,
                    float to,
                    const InkStroke& stroke) {
  if (from >= to || stroke.opacity <= 0)
    return;
  std::vector<core_pen::InkPoint> span;
  float walked = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (to < walked)
      break;
    const ui::Point a = points[i - 1];
    const ui::Point b = points[i];
    const float length = std::hypot(b.x - a.x, b.y - a.y);
    if (length == 0 || walked + length < from) {
      walked += length;
      continue;
    }
    const auto at = [&](float distance) {
      const float t = (distance - walked) / length;
      return core_pen::InkPoint{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 1};
    };
    if (span.empty())
      span.push_back(at(std::max(from, walked)));
    span.push_back(at(std::min(to, walked + length)));
    walked += length;
  }
  if (span.empty())
    return;
  // Half a device pixel of fringe, in the polyline's own units.
  const float fringe = 0.5f / (zoomed(1) * window.scale_factor());
  std::vector<core_pen::InkTriangle> triangles;
  core_pen::stroke(span, core_pen::Nib{stroke.width, stroke.width, 0}, fringe, triangles);
  ui::Hsla colour = stroke.colour;
  colour.a *= stroke.opacity;
  paint_triangles(window, origin, colour, triangles);
}

}  // namespace core_ui::looks
