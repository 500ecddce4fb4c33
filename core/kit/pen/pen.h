#pragma once

// Ink strokes as triangles a GPU can fill: a band around a polyline of
// pressure-carrying points whose width follows a calligraphic nib and the
// pressure, with round caps, round joins at sharp corners and a thin fringe
// outside the nominal edge for anti-aliasing. No state; plain arithmetic.

#include <vector>

namespace core_pen {

struct InkPoint {
  float x = 0, y = 0;  // unzoomed px
  float pressure = 1;  // a factor on the width
};

struct Nib {
  float min_width = 1, max_width = 1;
  float angle = 0;  // degrees
};

// Three corners, then each corner's signed distance from the stroke's nominal
// edge (positive inside): the centre line carries the half-width, the outside
// of the fringe -fringe.
struct InkTriangle {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  float d0 = 0, d1 = 0, d2 = 0;
};

struct Vec {
  float x = 0, y = 0;
};

// The cross-section of a stroke at a point as one of its segments uses it.
struct Edge {
  Vec left, centre, right;
  float half_width = 0;
};

// Half a device pixel in the stroke's units is the usual fringe.
void stroke(const std::vector<InkPoint>& points, const Nib& nib, float fringe, std::vector<InkTriangle>& out);

// The half-width of a point of `pressure` travelling along the unit direction `d`.
float half_width(const Nib& nib, float pressure, Vec d);

// The cross-section at point `i` for segment `segment` (i is segment or segment + 1);
// `directions` are the unit directions of the segments.
Edge edge_at(const std::vector<InkPoint>& points,
             const std::vector<Vec>& directions,
             const Nib& nib,
             float fringe,
             std::size_t i,
             std::size_t segment);

// A fan of triangles for a round cap, join or dot: from the direction `start`
// over `sweep` radians, the radius going from r0 to r1.
void arc_fan(Vec centre,
             Vec start,
             float sweep,
             float r0,
             float r1,
             float fringe,
             std::vector<InkTriangle>& out);

}  // namespace core_pen
