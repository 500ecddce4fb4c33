#pragma once
// Positions, stories and the selection in their JSON forms, as commands read and answer them.

#include <optional>

#include "lib/json/value.h"
#include "scrivlane/doc/pos.h"

namespace scrivlane_engine {

class EditSession;

// "body", or {"part": id}.
json::Value story_to_value(scrivlane_doc::StoryRef story);
std::optional<scrivlane_doc::StoryRef> story_from_value(const json::Value& v);
// {"story": ..., "path": [...], "off": n}.
json::Value pos_to_value(const scrivlane_doc::Pos& pos);
std::optional<scrivlane_doc::Pos> pos_from_value(const json::Value& v);

namespace cmd {
// {"anchor": position, "focus": position}.
json::Value selection_json(const EditSession& session);
json::Value pos_json(const scrivlane_doc::Pos& pos);
// The "story" argument, else the story of the selection's focus.
scrivlane_doc::StoryRef story_arg(const EditSession& session, const json::Value& args);
}  // namespace cmd

}  // namespace scrivlane_engine
