#pragma once
// WordArt: the preset text warps (`TextWarp::from_preset`, `TextWarp::normalized`,
// `TextWarp::adj_value` in objects.h) and the named text-effect styles (`TextEffects::preset` in
// props.h). Gradient stops are normalised by `normalize_grad_stops` (geometry.h).

#include <span>
#include <string_view>

#include "scrivlane/doc/objects.h"

namespace scrivlane_doc {

// The 41 preset text-warp names, in their fixed order.
std::span<const std::string_view> text_warp_presets();

}  // namespace scrivlane_doc
