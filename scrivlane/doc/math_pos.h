#pragma once
// Positions inside an equation and the small walks every equation edit stands on. Offsets count
// units: one per character of a run, one per any other node.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/math.h"

namespace scrivlane_doc {

// Walks below the list they start from stop this many levels down.
inline constexpr std::size_t kMathDepthLimit = 64;

// One step down: the element index in the current list and the slot entered.
using MathStep = std::pair<std::size_t, std::size_t>;
using MathPath = std::vector<MathStep>;

struct MathPos {
  MathPath path;
  std::size_t off = 0;

  // A valid position as close as possible to `pos`: stale steps are dropped, the offset capped.
  static MathPos clamp(const MList& nodes, const MathPos& pos);
  bool operator==(const MathPos&) const = default;
};

// The slots the caret visits, in caret order; empty for a run.
std::vector<std::size_t> visible_slots(const MNode& node);
// How many argument slots the node has, shown or hidden.
std::size_t slot_count(const MNode& node);

std::size_t count_units(const MList& list);
std::size_t node_units(const MNode& node);
// The units of the first `index` elements.
std::size_t units_before(const MList& list, std::size_t index);
std::size_t char_count(std::string_view text);
// Byte offset after the first n characters; the byte length when the text is shorter.
std::size_t char_byte_offset(std::string_view text, std::size_t n);

// The list a path reaches, or null when a step does not hold.
const MList* math_list_at(const MList& nodes, const MathPath& path);
MList* math_list_at(MList& nodes, const MathPath& path);

// Makes unit offset k an element boundary; returns the index of the element that starts there.
std::size_t split_at_unit(MList& list, std::size_t k);
// The elements of the node's visible slots in caret order; hidden slots are dropped.
MList take_node_contents(MNode node);
// Every argument list in pre-order, the top list first; at most 10001 paths.
void collect_slots(const MList& list, const MathPath& path, std::vector<MathPath>& out, std::size_t depth);
// No empty runs; equal neighbouring runs merged, except that a run with a manual break starts anew.
void normalize_math(MList& list, std::size_t depth);
bool math_runs_match(const MRun& a, const MRun& b);

MathPos math_line_edge(const MList& nodes, const MathPos& pos, bool end);
std::optional<MathPos> math_move_left(const MList& nodes, const MathPos& pos);
void for_each_math_run(const MList& list, const std::function<void(const MRun&)>& visit, std::size_t depth);

}  // namespace scrivlane_doc
