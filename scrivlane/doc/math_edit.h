#pragma once
// Editing one equation in place at the caret: typing, inserting structures, deleting, moving
// through the structure, placeholders, command names, and the actions of the structures around
// the caret. Positions are clamped first; nothing fails, an impossible move answers none.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/math.h"
#include "scrivlane/doc/math_pos.h"

namespace scrivlane_doc {

MathPos math_insert_text(MList& nodes, const MathPos& pos, std::string_view text, bool normal_text);
MathPos math_insert_nodes(MList& nodes, const MathPos& pos, MList inserted);
MathPos math_delete_backward(MList& nodes, const MathPos& pos);
MathPos math_delete_forward(MList& nodes, const MathPos& pos);
std::optional<MathPos> math_move_right(const MList& nodes, const MathPos& pos);
std::optional<MathPos> math_move_vertical(const MList& nodes, const MathPos& pos, bool up);
std::optional<MathPath> next_placeholder(const MList& nodes, const MathPath& caret, bool backwards);
std::optional<MathPos> math_autocorrect_command(MList& nodes, const MathPos& pos);
bool wrap_numbered_equation(MList& nodes);
// A placeholder inside the node, as a path whose first step's index is left for the caller.
std::optional<MathPath> first_empty_slot(const MNode& node, std::size_t depth);

struct MathContextOp {
  std::string id;
  std::size_t level = 0;
  std::string label;
  bool operator==(const MathContextOp&) const = default;
};

std::vector<MathContextOp> math_context_ops(const MList& nodes, const MathPos& pos);
std::optional<MathPos> apply_math_context_op(MList& nodes,
                                             const MathPos& pos,
                                             std::size_t level,
                                             std::string_view id);

}  // namespace scrivlane_doc
