#pragma once
// The editing primitives every command uses: typing at the selection, splitting and joining
// paragraphs, deleting with or without change tracking, and what commands read and answer.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/engine/cmd_error.h"
#include "scrivlane/engine/positions.h"

namespace scrivlane_engine {

class EditSession;

// The language tag of a style through its chain; empty when none.
std::string resolved_style_language(const scrivlane_doc::Document& doc, std::string_view style);
// Whether a text begins right to left (the first strong letter, or a direction mark, decides).
bool text_starts_rtl(std::string_view text);

namespace cmd {

struct InsertOutcome {
  scrivlane_doc::Pos caret;
  bool changed = false;  // something was deleted, marked, inserted or split
  bool touched = false;  // changed, or the control guard supplied properties
};
struct DeleteOutcome {
  scrivlane_doc::Pos caret;
  bool deleted = false;
};
// The part of one paragraph that a selection covers.
using ParagraphRange = TextRange;

// Typed is true for typing and the insert commands, false for text pasted as plain text.
CmdResult<InsertOutcome> insert_text(EditSession& session, std::string_view text, bool typed);
CmdResult<scrivlane_doc::Pos> split_paragraph_at(EditSession& session,
                                                 const scrivlane_doc::Pos& pos,
                                                 bool typed);
void leave_list(scrivlane_doc::Paragraph& p);
CmdResult<DeleteOutcome> delete_selection(EditSession& session);
CmdResult<DeleteOutcome> delete_range_tracked(EditSession& session,
                                              const scrivlane_doc::Pos& start,
                                              const scrivlane_doc::Pos& end,
                                              std::uint32_t revision);
bool range_has_live_content(const EditSession& session,
                            const scrivlane_doc::Pos& start,
                            const scrivlane_doc::Pos& end);
bool next_block_is_paragraph(const EditSession& session,
                             scrivlane_doc::StoryRef story,
                             const scrivlane_doc::BlockPath& path);
CmdResult<bool> join_with_next_paragraph(EditSession& session,
                                         scrivlane_doc::StoryRef story,
                                         const scrivlane_doc::BlockPath& path);
CmdResult<bool> remove_empty_paragraph(EditSession& session,
                                       scrivlane_doc::StoryRef story,
                                       const scrivlane_doc::BlockPath& path);
std::vector<ParagraphRange> selected_paragraph_ranges(const EditSession& session);

}  // namespace cmd
}  // namespace scrivlane_engine
