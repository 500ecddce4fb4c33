#pragma once
// The content-control guards that typing, pasting and deleting ask first.

#include <optional>

#include "scrivlane/doc/doc.h"
#include "scrivlane/engine/cmd_error.h"

namespace scrivlane_engine {

class EditSession;

// Refuses typing into a control whose contents are locked; may give the properties that text
// typed into a control's placeholder takes.
CmdResult<std::optional<scrivlane_doc::CharProps>> guard_content_control_edit(EditSession& session);
// Refuses a deletion that cuts into a control whose contents are locked.
CmdResult<> guard_content_control_delete(const EditSession& session,
                                         const scrivlane_doc::Pos& start,
                                         const scrivlane_doc::Pos& end);
// Whether the selection sits in a list-type control that takes no typed text.
bool caret_in_choice_control(const EditSession& session);

}  // namespace scrivlane_engine
