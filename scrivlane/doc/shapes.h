#pragma once
// Geometry of the preset shapes: outlines, connection sites, connector paths and the re-routing
// of glued connectors in a group; the polygon helpers of wrap contours.

#include <array>
#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "scrivlane/doc/objects.h"

namespace scrivlane_doc {

using PointF = std::array<float, 2>;
using PointI = std::array<std::int32_t, 2>;
// x, y, width, height.
using BoxF = std::array<float, 4>;

// The outline in box-relative units ((0, 0) top left, (1, 1) bottom right), or none where the box,
// a line or the freeform's own paths serve.
std::optional<std::vector<PointF>> preset_outline_points(ShapeKind kind,
                                                         float w,
                                                         float h,
                                                         std::optional<std::uint32_t> corner);
std::vector<PointF> arrow_outline_points(ShapeKind kind, float w, float h);
std::vector<PointF> connection_sites(ShapeKind kind, float w, float h);
std::optional<PointF> connection_point(ShapeKind kind,
                                       const BoxF& box,
                                       float rot,
                                       bool flipH,
                                       bool flipV,
                                       std::uint32_t site);
std::optional<std::tuple<PointF, std::uint32_t, float>> nearest_connection_point(ShapeKind kind,
                                                                                 const BoxF& box,
                                                                                 float rot,
                                                                                 bool flipH,
                                                                                 bool flipV,
                                                                                 PointF point);
std::optional<std::vector<PathSeg>> connector_path(ShapeKind kind, float w, float h);
// Re-fits the group's connectors to the shapes they are glued to; whether one changed.
bool reroute_connectors(InlineObject& group);
std::vector<PointI> convex_hull(std::vector<PointI> points);
std::vector<PointI> simplify_polygon(std::vector<PointI> points, std::size_t limit);

}  // namespace scrivlane_doc
