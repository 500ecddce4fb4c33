#pragma once
// Turning what was just typed into an equation into structure: the plain runs and structures
// before the caret are read as linear (or LaTeX-like) text and, when that gives something new and
// complete, replaced by the parsed nodes.

#include <optional>

#include "scrivlane/doc/math.h"
#include "scrivlane/doc/math_pos.h"

namespace scrivlane_doc {

// The caret after the built nodes, or none when nothing was built. The equation is left in
// normal form either way.
std::optional<MathPos> math_build_up(MList& nodes, const MathPos& caret, bool latex);

}  // namespace scrivlane_doc
