#include "scrivlane/doc/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "scrivlane/doc/geometry.h"

namespace scrivlane_doc {
namespace {

float finite_or_zero(float v) {
  return std::isfinite(v) ? v : 0.0f;
}

float normal_rotation(float rot) {
  if (!std::isfinite(rot))
    return 0;
  rot = std::fmod(rot, 360.0f);
  if (rot < 0)
    rot += 360.0f;
  return rot >= 0 && rot < 360.0f ? rot : 0.0f;
}

bool is_connector(ShapeKind k) {
  return k == ShapeKind::StraightConnector || k == ShapeKind::ElbowConnector ||
         k == ShapeKind::CurvedConnector;
}

// A point of the box (offset from its top-left corner) flipped and turned about the box centre.
PointF place(const BoxF& box, PointF offset, float rot, bool flipH, bool flipV) {
  const double a = normal_rotation(rot) * std::numbers::pi / 180.0;
  const double cx = box[0] + box[2] / 2.0, cy = box[1] + box[3] / 2.0;
  const double dx = (box[0] + offset[0] - cx) * (flipH ? -1 : 1);
  const double dy = (box[1] + offset[1] - cy) * (flipV ? -1 : 1);
  return {static_cast<float>(cx + std::cos(a) * dx - std::sin(a) * dy),
          static_cast<float>(cy + std::sin(a) * dx + std::cos(a) * dy)};
}

PointF bezier(PointF p0, PointF p1, PointF p2, PointF p3, float t) {
  const float u = 1 - t;
  auto at = [&](int i) {
    return u * u * u * p0[i] + 3 * u * u * t * p1[i] + 3 * u * t * t * p2[i] + t * t * t * p3[i];
  };
  return {at(0), at(1)};
}

std::int64_t cross(const PointI& a, const PointI& b, const PointI& c) {
  return (static_cast<std::int64_t>(b[0]) - a[0]) * (static_cast<std::int64_t>(c[1]) - a[1]) -
         (static_cast<std::int64_t>(b[1]) - a[1]) * (static_cast<std::int64_t>(c[0]) - a[0]);
}

}  // namespace

std::vector<PointF> arrow_outline_points(ShapeKind kind, float w, float h) {
  const bool vertical = kind == ShapeKind::ArrowUp || kind == ShapeKind::ArrowDown;
  const float length = vertical ? h : w, breadth = vertical ? w : h;
  const float k = length > 0 ? std::min(breadth * 0.5f / length, 1.0f) : 0.5f;
  switch (kind) {
    case ShapeKind::ArrowLeft:
      return {{1, 0.3f}, {k, 0.3f}, {k, 0}, {0, 0.5f}, {k, 1}, {k, 0.7f}, {1, 0.7f}};
    case ShapeKind::ArrowUp:
      return {{0.3f, 1}, {0.3f, k}, {0, k}, {0.5f, 0}, {1, k}, {0.7f, k}, {0.7f, 1}};
    case ShapeKind::ArrowDown:
      return {{0.3f, 0}, {0.3f, 1 - k}, {0, 1 - k}, {0.5f, 1}, {1, 1 - k}, {0.7f, 1 - k}, {0.7f, 0}};
    default:
      return {{0, 0.3f}, {1 - k, 0.3f}, {1 - k, 0}, {1, 0.5f}, {1 - k, 1}, {1 - k, 0.7f}, {0, 0.7f}};
  }
}

std::optional<std::vector<PointF>> preset_outline_points(ShapeKind kind,
                                                         float w,
                                                         float h,
                                                         std::optional<std::uint32_t> corner) {
  w = std::clamp(finite_or_zero(w), 0.0f, 1000000.0f);
  h = std::clamp(finite_or_zero(h), 0.0f, 1000000.0f);
  std::vector<PointF> out;
  switch (kind) {
    case ShapeKind::RoundedRectangle: {
      const float shorter = h < w ? h : w;
      const float factor =
          corner ? static_cast<float>(std::min<std::uint32_t>(*corner, 50000)) / 100000.0f : 0.16f;
      const float radius = std::max(0.0f, shorter * factor);
      const float rx = w > 0 && h > 0 ? radius / w : 0, ry = w > 0 && h > 0 ? radius / h : 0;
      const std::array<std::array<float, 3>, 4> arcs = {
          {{0, 1 - rx, 1 - ry}, {90, rx, 1 - ry}, {180, rx, ry}, {270, 1 - rx, ry}}};
      for (const auto& [start, cx, cy] : arcs)
        for (int t = 0; t <= 6; ++t) {
          const double a = (start + t * 90.0 / 6) * std::numbers::pi / 180.0;
          out.push_back(
              {static_cast<float>(cx + rx * std::cos(a)), static_cast<float>(cy + ry * std::sin(a))});
        }
      return out;
    }
    case ShapeKind::Ellipse:
    case ShapeKind::FlowchartOr:
      for (int i = 0; i < 48; ++i) {
        const double a = 2 * std::numbers::pi * i / 48;
        out.push_back(
            {static_cast<float>(0.5 + 0.5 * std::cos(a)), static_cast<float>(0.5 + 0.5 * std::sin(a))});
      }
      return out;
    case ShapeKind::Triangle:
      return std::vector<PointF>{{0.5f, 0}, {1, 1}, {0, 1}};
    case ShapeKind::RightTriangle:
      return std::vector<PointF>{{0, 0}, {1, 1}, {0, 1}};
    case ShapeKind::Diamond:
      return std::vector<PointF>{{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
    case ShapeKind::Arrow:
    case ShapeKind::ArrowLeft:
    case ShapeKind::ArrowUp:
    case ShapeKind::ArrowDown:
      return arrow_outline_points(kind, w, h);
    case ShapeKind::Star:
      for (int i = 0; i < 10; ++i) {
        const double a = (-90.0 + 36.0 * i) * std::numbers::pi / 180.0;
        const double r = i % 2 == 0 ? 0.5 : 0.2;
        out.push_back({static_cast<float>(0.5 + r * std::cos(a)), static_cast<float>(0.5 + r * std::sin(a))});
      }
      return out;
    case ShapeKind::Heart: {
      const std::array<std::array<PointF, 4>, 4> segments = {{
          {{{0.5f, 0.3f}, {0.5f, 0}, {0, 0}, {0, 0.3f}}},
          {{{0, 0.3f}, {0, 0.6f}, {0.4f, 0.75f}, {0.5f, 1}}},
          {{{0.5f, 1}, {0.6f, 0.75f}, {1, 0.6f}, {1, 0.3f}}},
          {{{1, 0.3f}, {1, 0}, {0.5f, 0}, {0.5f, 0.3f}}},
      }};
      for (const auto& s : segments)
        for (int t = 0; t < 10; ++t)
          out.push_back(bezier(s[0], s[1], s[2], s[3], static_cast<float>(t) / 10.0f));
      return out;
    }
    default:
      return std::nullopt;
  }
}

std::vector<PointF> connection_sites(ShapeKind kind, float w, float h) {
  w = finite_or_zero(w);
  h = finite_or_zero(h);
  switch (kind) {
    case ShapeKind::Ellipse: {
      const float a = 0.70710677f * w / 2, b = 0.70710677f * h / 2;
      return {{w / 2, 0}, {w / 2 - a, h / 2 - b}, {0, h / 2}, {w / 2 - a, h / 2 + b},
              {w / 2, h}, {w / 2 + a, h / 2 + b}, {w, h / 2}, {w / 2 + a, h / 2 - b}};
    }
    case ShapeKind::Triangle:
      return {{w / 2, 0}, {w / 4, h / 2}, {0, h}, {w / 2, h}, {w, h}, {3 * w / 4, h / 2}};
    case ShapeKind::RightTriangle:
      return {{0, 0}, {0, h / 2}, {0, h}, {w / 2, h}, {w, h}, {w / 2, h / 2}};
    case ShapeKind::Line:
    case ShapeKind::StraightConnector:
    case ShapeKind::ElbowConnector:
    case ShapeKind::CurvedConnector:
      return {{0, 0}, {w, h}};
    default:
      return {{w / 2, 0}, {0, h / 2}, {w / 2, h}, {w, h / 2}};
  }
}

std::optional<PointF> connection_point(ShapeKind kind,
                                       const BoxF& box,
                                       float rot,
                                       bool flipH,
                                       bool flipV,
                                       std::uint32_t site) {
  const auto sites = connection_sites(kind, box[2], box[3]);
  if (site >= sites.size())
    return std::nullopt;
  const PointF p = place(box, sites[site], rot, flipH, flipV);
  if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
    return std::nullopt;
  return p;
}

std::optional<std::tuple<PointF, std::uint32_t, float>> nearest_connection_point(ShapeKind kind,
                                                                                 const BoxF& box,
                                                                                 float rot,
                                                                                 bool flipH,
                                                                                 bool flipV,
                                                                                 PointF point) {
  std::optional<std::tuple<PointF, std::uint32_t, float>> best;
  const auto count = static_cast<std::uint32_t>(connection_sites(kind, box[2], box[3]).size());
  for (std::uint32_t i = 0; i < count; ++i) {
    auto p = connection_point(kind, box, rot, flipH, flipV, i);
    if (!p)
      continue;
    const float d = std::hypot((*p)[0] - point[0], (*p)[1] - point[1]);
    if (!best || std::isnan(std::get<2>(*best)) || d < std::get<2>(*best))
      best = std::tuple{*p, i, d};
  }
  return best;
}

std::optional<std::vector<PathSeg>> connector_path(ShapeKind kind, float w, float h) {
  w = finite_or_zero(w);
  h = finite_or_zero(h);
  switch (kind) {
    case ShapeKind::StraightConnector:
      return std::vector<PathSeg>{PathMove{{0, 0}}, PathLine{{w, h}}};
    case ShapeKind::ElbowConnector:
      return std::vector<PathSeg>{PathMove{{0, 0}}, PathLine{{w / 2, 0}}, PathLine{{w / 2, h}},
                                  PathLine{{w, h}}};
    case ShapeKind::CurvedConnector:
      return std::vector<PathSeg>{PathMove{{0, 0}}, PathCubic{{w / 2, 0, w / 2, h, w, h}}};
    default:
      return std::nullopt;
  }
}

bool reroute_connectors(InlineObject& object) {
  Group* group = object.get_if<Group>();
  if (!group)
    return false;
  auto scale = [](float size, float space) {
    if (!(space > 0) || !std::isfinite(space))
      return 1.0f;
    return finite_or_zero(size) / space;
  };
  const float sx = scale(group->w, group->ch_w), sy = scale(group->h, group->ch_h);
  const bool unusable = !(sx > 0) || !(sy > 0) || std::isinf(sx) || std::isinf(sy);
  const auto targets = collect_connection_targets(group->children);
  bool changed = false;
  for (GroupChild& child : group->children) {
    if (!child.obj)
      continue;
    Shape* shape = child.obj->get_if<Shape>();
    if (!shape || !is_connector(shape->kind))
      continue;
    if (!shape->extra.start && !shape->extra.end)
      continue;
    auto glue = [&](const std::optional<ConnEnd>& end) -> std::optional<PointF> {
      if (!end)
        return std::nullopt;
      for (const ConnectionTarget& t : targets)
        if (t.id == end->id)
          return connection_point(t.kind, t.box, t.rot, t.flipH, t.flipV, end->site);
      return std::nullopt;
    };
    std::optional<PointF> start = glue(shape->extra.start), end = glue(shape->extra.end);
    const bool both_glued = start && end;
    if (!both_glued) {
      if (unusable)
        continue;
      auto outer = [](float v, float s, bool size) {
        float x = finite_or_zero(v) * s;
        if (!std::isfinite(x))
          x = 0;
        return size ? std::clamp(x, 0.0f, 4000.0f) : x;
      };
      const BoxF box{outer(child.x, sx, false), outer(child.y, sy, false), outer(shape->w, sx, true),
                     outer(shape->h, sy, true)};
      auto present = [&](PointF corner) {
        PointF p = place(box, corner, shape->float_.rot, shape->float_.flipH, shape->float_.flipV);
        return PointF{p[0] / sx, p[1] / sy};
      };
      if (!start)
        start = present({0, 0});
      if (!end)
        end = present({box[2], box[3]});
    }
    const float dx = (*end)[0] - (*start)[0], dy = (*end)[1] - (*start)[1];
    if (!std::isfinite((*start)[0]) || !std::isfinite((*start)[1]) || !std::isfinite((*end)[0]) ||
        !std::isfinite((*end)[1]) || std::isinf(dx) || std::isinf(dy))
      continue;
    if (!both_glued && (sx * std::fabs(dx) > 4000 || sy * std::fabs(dy) > 4000))
      continue;
    const float x = std::min((*start)[0], (*end)[0]), y = std::min((*start)[1], (*end)[1]);
    const float w = std::fabs(dx), h = std::fabs(dy);
    const bool flipH = (*end)[0] < (*start)[0], flipV = (*end)[1] < (*start)[1];
    const bool same = std::fabs(x - child.x) < 0.01f && std::fabs(y - child.y) < 0.01f &&
                      std::fabs(w - shape->w) < 0.01f && std::fabs(h - shape->h) < 0.01f &&
                      flipH == shape->float_.flipH && flipV == shape->float_.flipV &&
                      shape->float_.rot == 0.0f;
    if (same)
      continue;
    child.x = x;
    child.y = y;
    shape->w = w;
    shape->h = h;
    shape->float_.flipH = flipH;
    shape->float_.flipV = flipV;
    shape->float_.rot = 0;
    changed = true;
  }
  return changed;
}

std::vector<PointI> convex_hull(std::vector<PointI> points) {
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() <= 2)
    return points;
  std::vector<PointI> hull;
  auto chain = [&](auto begin, auto end) {
    const std::size_t base = hull.size();
    for (auto it = begin; it != end; ++it) {
      while (hull.size() >= base + 2 && cross(hull[hull.size() - 2], hull.back(), *it) <= 0)
        hull.pop_back();
      hull.push_back(*it);
    }
    hull.pop_back();
  };
  chain(points.begin(), points.end());
  chain(points.rbegin(), points.rend());
  return hull;
}

std::vector<PointI> simplify_polygon(std::vector<PointI> points, std::size_t limit) {
  if (limit < 4)
    limit = 3;
  while (points.size() > limit) {
    const std::size_t n = points.size();
    std::size_t worst = 0;
    std::int64_t smallest = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::int64_t area = std::llabs(cross(points[(i + n - 1) % n], points[i], points[(i + 1) % n]));
      if (i == 0 || area < smallest) {
        smallest = area;
        worst = i;
      }
    }
    points.erase(points.begin() + static_cast<std::ptrdiff_t>(worst));
  }
  return points;
}

}  // namespace scrivlane_doc
