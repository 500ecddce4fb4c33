#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lib/json/record.h"
#include "zel/model/who.h"

namespace zel_model {

// The last message of a space, in brief; also the payload of the "chat-last" live event.
struct Last {
  std::int64_t id = 0;
  Who author;
  std::string text;
  std::int64_t at = 0;
  bool call = false;

  friend bool operator==(const Last&, const Last&) = default;
};

// A channel, a chat or a room. `kind`, `posting` and `loudness` are kept as the service spells
// them: the client compares them with the words it knows and treats any other text as the
// general case.
struct Space {
  std::int64_t id = 0;
  std::string name;
  std::optional<Who> with;
  std::string kind;  // "channel", "direct", "room"
  bool private_ = false;
  std::optional<std::int64_t> team;
  bool general = false;
  std::string posting = "anyone";  // "anyone", "owners", "warn"
  bool may_start = true;
  std::string loudness = "normal";  // "normal", "mentions", "muted"
  std::int64_t members = 0;
  bool group = false;
  bool archived = false;
  std::optional<std::int64_t> picture;
  bool named = false;
  bool pinned = false;
  bool hidden = false;
  std::string topic;
  bool moderated = false;
  bool replies = true;
  bool bots = true;
  bool may_reply = true;
  std::optional<Last> last;
  bool open = false;

  friend bool operator==(const Space&, const Space&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Last>& json::describe<zel_model::Last>();
template <>
const json::Record<zel_model::Space>& json::describe<zel_model::Space>();
