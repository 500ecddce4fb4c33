#include "scrivlane/engine/guards.h"

#include "scrivlane/doc/control.h"
#include "scrivlane/engine/session.h"

namespace scrivlane_engine {
namespace {

constexpr const char* kLockedContents = "The contents of this content control can't be edited.";

bool contents_locked(const scrivlane_doc::Document& doc, const scrivlane_doc::Pos& pos) {
  const auto control = scrivlane_doc::control_at(doc, pos);
  if (!control)
    return false;
  const auto lock = control->control.lock;
  return lock == scrivlane_doc::Lock::ContentLocked || lock == scrivlane_doc::Lock::SdtContentLocked;
}

}  // namespace

CmdResult<std::optional<scrivlane_doc::CharProps>> guard_content_control_edit(EditSession& session) {
  const auto [start, end] = session.ordered_selection();
  if (contents_locked(session.doc, start) || contents_locked(session.doc, end))
    return std::unexpected(CmdError::refused(kLockedContents));
  return std::nullopt;
}

CmdResult<> guard_content_control_delete(const EditSession& session,
                                         const scrivlane_doc::Pos& start,
                                         const scrivlane_doc::Pos& end) {
  if (contents_locked(session.doc, start) || contents_locked(session.doc, end))
    return std::unexpected(CmdError::refused(kLockedContents));
  return {};
}

bool caret_in_choice_control(const EditSession&) {
  // Drop-down, combo box and picture gallery controls arrive with the content-control commands;
  // until then no control refuses typed text on these grounds.
  return false;
}

}  // namespace scrivlane_engine
