#include "core/kit/pen/pen.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace core_pen {
namespace {

// Sharper turns than this (about 36.87 degrees) get a join fan.
constexpr float kSharp = 0.8f;
constexpr float kTiny = 1e-6f;

float dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y;
}
float cross(Vec a, Vec b) {
  return a.x * b.y - a.y * b.x;
}
Vec add(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
Vec scale(Vec a, float s) {
  return {a.x * s, a.y * s};
}
Vec at(const InkPoint& p) {
  return {p.x, p.y};
}
Vec normalised(Vec v) {
  const float length = std::max(std::hypot(v.x, v.y), kTiny);
  return {v.x / length, v.y / length};
}

void triangle(std::vector<InkTriangle>& out, Vec a, Vec b, Vec c, float da, float db, float dc) {
  out.push_back({a.x, a.y, b.x, b.y, c.x, c.y, da, db, dc});
}

bool sharp_at(const std::vector<Vec>& d, std::size_t i) {
  return dot(d[i - 1], d[i]) < kSharp;
}

}  // namespace

float half_width(const Nib& nib, float pressure, Vec d) {
  const float theta = nib.angle * std::numbers::pi_v<float> / 180;
  const float across = std::pow(std::abs(std::sin(theta) * d.x + std::cos(theta) * d.y), 1.6f);
  return (across * (nib.max_width - nib.min_width) + nib.min_width) * pressure * 0.5f;
}

Edge edge_at(const std::vector<InkPoint>& points,
             const std::vector<Vec>& directions,
             const Nib& nib,
             float fringe,
             std::size_t i,
             std::size_t segment) {
  Vec d = directions[segment];
  const bool end = i == 0 || i + 1 == points.size();
  if (!end && !sharp_at(directions, i)) {
    // At a gentle bend both segments share the cross-section along the bisector.
    const Vec other = i == segment ? directions[segment - 1] : directions[segment + 1];
    d = normalised(add(d, other));
  }
  const float w = half_width(nib, points[i].pressure, d);
  const Vec n{-d.y, d.x};
  const Vec c = at(points[i]);
  return {add(c, scale(n, w + fringe)), c, add(c, scale(n, -(w + fringe))), w};
}

void arc_fan(Vec centre,
             Vec start,
             float sweep,
             float r0,
             float r1,
             float fringe,
             std::vector<InkTriangle>& out) {
  const float r = std::max(r0, r1);
  if (r <= 0)
    return;
  const float a0 = std::atan2(start.y, start.x);
  const double wanted = std::ceil(static_cast<double>(r + fringe) * std::abs(sweep) * 1.5);
  const double saturated =
      std::isnan(wanted) ? 0 : std::min<double>(wanted, std::numeric_limits<unsigned>::max());
  const unsigned steps = std::clamp(static_cast<unsigned>(std::max(0.0, saturated)), 3u, 32u);
  for (unsigned i = 0; i < steps; ++i) {
    const float t0 = static_cast<float>(i) / static_cast<float>(steps);
    const float t1 = static_cast<float>(i + 1) / static_cast<float>(steps);
    const float b0 = a0 + sweep * t0, b1 = a0 + sweep * t1;
    const float ra = r0 + (r1 - r0) * t0, rb = r0 + (r1 - r0) * t1;
    triangle(out, centre, add(centre, scale({std::cos(b0), std::sin(b0)}, ra + fringe)),
             add(centre, scale({std::cos(b1), std::sin(b1)}, rb + fringe)), (ra + rb) / 2, -fringe, -fringe);
  }
}

void stroke(const std::vector<InkPoint>& points,
            const Nib& nib,
            float fringe,
            std::vector<InkTriangle>& out) {
  const std::size_t n = points.size();
  if (n == 0)
    return;
  constexpr float pi = std::numbers::pi_v<float>;
  if (n == 1) {
    const float r = nib.max_width * points[0].pressure * 0.5f;
    arc_fan(at(points[0]), {r, 0}, 2 * pi, r, r, fringe, out);
    return;
  }
  std::vector<Vec> d(n - 1);
  for (std::size_t j = 0; j + 1 < n; ++j) {
    const Vec step{points[j + 1].x - points[j].x, points[j + 1].y - points[j].y};
    d[j] = scale(step, 1 / std::max(std::hypot(step.x, step.y), kTiny));
  }
  const float f = fringe;
  for (std::size_t j = 0; j + 1 < n; ++j) {
    const Edge e0 = edge_at(points, d, nib, f, j, j);
    const Edge e1 = edge_at(points, d, nib, f, j + 1, j);
    triangle(out, e0.left, e0.centre, e1.left, -f, e0.half_width, -f);
    triangle(out, e0.centre, e1.centre, e1.left, e0.half_width, e1.half_width, -f);
    triangle(out, e0.centre, e0.right, e1.right, e0.half_width, -f, -f);
    triangle(out, e0.centre, e1.right, e1.centre, e0.half_width, -f, e1.half_width);
  }
  for (std::size_t k = 1; k + 1 < n; ++k) {
    if (!sharp_at(d, k))
      continue;
    const float a = std::atan2(cross(d[k - 1], d[k]), dot(d[k - 1], d[k]));
    const float o = a > 0 ? -1.f : 1.f;
    const float sweep = std::abs(std::abs(a) - pi) < 0.001f ? o * -pi : a;
    arc_fan(at(points[k]), {-d[k - 1].y * o, d[k - 1].x * o}, sweep,
            half_width(nib, points[k].pressure, d[k - 1]), half_width(nib, points[k].pressure, d[k]), f, out);
  }
  const float first = half_width(nib, points[0].pressure, d[0]);
  arc_fan(at(points[0]), {-d[0].y, d[0].x}, pi, first, first, f, out);
  const float last = half_width(nib, points[n - 1].pressure, d[n - 2]);
  arc_fan(at(points[n - 1]), {-d[n - 2].y, d[n - 2].x}, -pi, last, last, f, out);
}

}  // namespace core_pen
