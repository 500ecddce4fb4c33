#pragma once
// Content controls held as a pair of objects in paragraph text: new controls, visits of every
// control of a block list, and the spans of the paired controls with the queries over them.

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "scrivlane/doc/control.h"

namespace scrivlane_doc {

// A control held as a start and an end object, with the positions of both objects and the number
// of controls of its block list still open around it.
using InlineControlSpan = ControlRange;

// The text a new control of that kind shows until something is entered.
std::string_view placeholder_text_of(const ControlKind& kind);
// A fresh control of a kind: no id, unlocked, its kind's placeholder text.
ContentControl new_content_control(ControlKind kind);

// Calls `visitor` with every control of the list: the start objects of paragraphs, and the
// control lists of tables, their rows and cells, descending into cells. Block lists more than 16
// tables deep are not visited; call with level 0.
void for_each_control(const BlockList& blocks,
                      const std::function<void(const ContentControl&)>& visitor,
                      std::size_t level);

// Appends the paired object controls of the list and of its tables' cells (lists at most 16
// tables deep), their paths below `prefix`; call with an empty prefix and level 0.
void collect_control_spans(StoryRef story,
                           const BlockList& blocks,
                           const BlockPath& prefix,
                           std::size_t level,
                           std::vector<InlineControlSpan>& out);

// The first position inside the span: just after its start object.
Pos position_after_start(const InlineControlSpan& span);

// Whether the position lies inside the span: after its start object, up to and including the
// position of its end object.
bool span_contains(const InlineControlSpan& span, const Pos& pos);
// The first span, in list order, that contains the position.
std::optional<InlineControlSpan> first_control_containing(const std::vector<InlineControlSpan>& spans,
                                                          const Pos& pos);
// Of `best` and the spans containing the position, the one starting last (on equal starts the
// later in the list).
InlineControlSpan innermost_control_containing(const std::vector<InlineControlSpan>& spans,
                                               InlineControlSpan best,
                                               const Pos& pos);

}  // namespace scrivlane_doc
