#include "scrivlane/engine/cmd_json.h"

#include <limits>

#include "scrivlane/engine/session.h"

namespace scrivlane_engine {

using scrivlane_doc::Pos;
using scrivlane_doc::StoryRef;

json::Value story_to_value(StoryRef story) {
  if (story.is_body())
    return "body";
  json::Value v = json::Value::object();
  v["part"] = story.id;
  return v;
}

std::optional<StoryRef> story_from_value(const json::Value& v) {
  if (const std::string* s = v.as_string()) {
    if (*s == "body")
      return StoryRef::body();
    return std::nullopt;
  }
  const json::Value::Object* o = v.as_object();
  if (!o || o->size() != 1)
    return std::nullopt;
  const auto& [key, value] = o->front();
  if (key == "body")
    return StoryRef::body();
  if (key != "part")
    return std::nullopt;
  auto id = value.as_u64();
  if (!id || *id > std::numeric_limits<std::uint32_t>::max())
    return std::nullopt;
  return StoryRef::part(static_cast<std::uint32_t>(*id));
}

json::Value pos_to_value(const Pos& pos) {
  json::Value v = json::Value::object();
  v["story"] = story_to_value(pos.story);
  json::Value path = json::Value::array();
  for (std::uint32_t e : pos.path.entries)
    path.push_back(e);
  v["path"] = std::move(path);
  v["off"] = pos.off;
  return v;
}

std::optional<Pos> pos_from_value(const json::Value& v) {
  if (!v.is_object())
    return std::nullopt;
  Pos pos;
  if (const json::Value* story = v.find("story"); story && !story->is_null()) {
    auto s = story_from_value(*story);
    if (!s)
      return std::nullopt;
    pos.story = *s;
  }
  const json::Value* path = v.find("path");
  const json::Value* off = v.find("off");
  if (!path || !path->as_array() || !off || !off->as_u64())
    return std::nullopt;
  for (const json::Value& e : *path->as_array()) {
    auto n = e.as_u64();
    if (!n || *n > std::numeric_limits<std::uint32_t>::max())
      return std::nullopt;
    pos.path.entries.push_back(static_cast<std::uint32_t>(*n));
  }
  pos.off = *off->as_u64();
  return pos;
}

namespace cmd {

json::Value selection_json(const EditSession& session) {
  json::Value v = json::Value::object();
  v["anchor"] = pos_to_value(session.selection.anchor);
  v["focus"] = pos_to_value(session.selection.focus);
  return v;
}

json::Value pos_json(const Pos& pos) {
  return pos_to_value(pos);
}

StoryRef story_arg(const EditSession& session, const json::Value& args) {
  if (const json::Value* v = args.find("story"))
    if (auto story = story_from_value(*v))
      return *story;
  return session.selection.focus.story;
}

}  // namespace cmd
}  // namespace scrivlane_engine
