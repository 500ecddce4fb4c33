#pragma once
// Dash patterns of drawn outlines (`LineDash::parse`, `LineDash::pattern` in objects.h) and the
// clamp that layout applies to how far a floating object's effects reach beyond its frame.

#include <array>

#include "scrivlane/doc/objects.h"

namespace scrivlane_doc {

// The four `effect` distances of the placement, in stored order, each within 0..1584 pt (a value
// that is not finite becomes 0).
std::array<float, 4> clamp_effect_extent(const Float& placement);

}  // namespace scrivlane_doc
