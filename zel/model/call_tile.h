#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/who.h"

namespace zel_model {

// The tile of a call or a meeting in a conversation. A message carries it under "call", and a
// call-changed event carries the thread's tile as it now stands.
struct CallTile {
  std::int64_t id = 0;  // a ringing call carries the same id
  // "audio", "meeting", or anything else for a video call.
  std::string kind;
  // "ringing", "live", or one of "ended", "missed", "declined" once the call is over.
  std::string state;
  Who started_by;
  std::int64_t started_at = 0;
  std::optional<std::int64_t> ended_at;
  std::vector<Who> here;
  std::vector<Who> joined;  // shown instead of `here` once the call is over
  std::optional<std::string> url;

  // Over, the call offers no joining and lists who joined rather than who is there.
  bool is_over() const { return state == "ended" || state == "missed" || state == "declined"; }

  friend bool operator==(const CallTile&, const CallTile&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::CallTile>& json::describe<zel_model::CallTile>();
