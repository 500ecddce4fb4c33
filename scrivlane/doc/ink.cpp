// Ink strokes as freeform drawings: building one from a stroke, placing it on the page and
// measuring how far a point lies from it (hit tests and the eraser).

#include <algorithm>
#include <cmath>

#include "scrivlane/doc/objects.h"

namespace scrivlane_doc {
namespace {

// Placing and measuring stop here; the rest of a drawing is kept but not drawn or hit.
constexpr std::size_t kMaxPlacedPaths = 256;
constexpr std::size_t kMaxPlacedPoints = 5000;

float pen_opacity(PenKind ink) {
  switch (ink) {
    case PenKind::Pencil:
      return 0.85f;
    case PenKind::Highlighter:
      return 0.5f;
    case PenKind::Pen:
      break;
  }
  return 1.0f;
}

float axis_scale(float extent, float own) {
  if (!(own > 0))
    return 1;
  const float s = extent / own;
  return std::isfinite(s) ? s : 1;
}

using Point = std::array<float, 2>;

double segment_distance(const Point& a, const Point& b, const Point& p) {
  const double dx = static_cast<double>(b[0]) - a[0], dy = static_cast<double>(b[1]) - a[1];
  const double len2 = dx * dx + dy * dy;
  double t = 0;
  if (len2 > 0)
    t = std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len2, 0.0, 1.0);
  return std::hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy));
}

}  // namespace

Freeform Freeform::from_stroke(PenKind ink, float w, float h, std::vector<std::array<float, 2>> points) {
  Freeform f;
  f.w = w;
  f.h = h;
  f.paths.push_back(FreePath{std::move(points), false});
  f.alpha = pen_opacity(ink);
  f.ink = ink;
  return std::move(f).normalize();
}

std::vector<FreePath> Freeform::placed_paths(float x0, float y0, float width, float height) const {
  const float sx = axis_scale(width, w), sy = axis_scale(height, h);
  std::vector<FreePath> out;
  out.reserve(std::min(paths.size(), kMaxPlacedPaths));
  for (std::size_t i = 0; i < std::min(paths.size(), kMaxPlacedPaths); ++i) {
    const FreePath& path = paths[i];
    FreePath placed{{}, path.closed};
    const std::size_t n = std::min(path.pts.size(), kMaxPlacedPoints);
    placed.pts.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
      placed.pts.push_back({x0 + path.pts[k][0] * sx, y0 + path.pts[k][1] * sy});
    out.push_back(std::move(placed));
  }
  return out;
}

std::optional<float> Freeform::distance_to(float x0, float y0, float width, float height, float px, float py)
    const {
  const Point p{px, py};
  std::optional<double> best;
  auto consider = [&](double d) {
    if (std::isfinite(d) && (!best || d < *best))
      best = d;
  };
  for (const FreePath& path : placed_paths(x0, y0, width, height)) {
    const std::size_t n = path.pts.size();
    if (n == 1)
      consider(
          std::hypot(static_cast<double>(px) - path.pts[0][0], static_cast<double>(py) - path.pts[0][1]));
    if (n < 2)
      continue;
    const std::size_t segments = path.closed && n > 2 ? n : n - 1;
    for (std::size_t i = 0; i < segments; ++i)
      consider(segment_distance(path.pts[i], path.pts[(i + 1) % n], p));
  }
  if (!best)
    return std::nullopt;
  return static_cast<float>(*best);
}

}  // namespace scrivlane_doc
