#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/who.h"

namespace zel_model {

// One entry of the activity feed. `kind` is "mention", "reply", "reaction", "call", "meeting",
// "unsent", "announced", or any other text for an item waiting for the user.
struct Happened {
  std::string kind;
  std::int64_t id = 0;
  std::int64_t at = 0;
  Who who;
  std::int64_t thread = 0;
  std::optional<std::int64_t> message;
  std::string space_name;
  std::string title;
  std::string excerpt;
  std::optional<std::string> emoji;
  std::optional<std::string> call_kind;  // "audio"; anything else is a video call
  bool unread = false;

  friend bool operator==(const Happened&, const Happened&) = default;
};

struct Activity {
  std::uint64_t unread = 0;
  std::vector<Happened> items;

  friend bool operator==(const Activity&, const Activity&) = default;
};

// One call of the call history.
struct CallRecord {
  std::int64_t id = 0;
  std::int64_t thread = 0;
  std::int64_t space = 0;
  std::string space_name;
  bool direct = false;
  std::string kind;       // "audio", "meeting"; anything else is a video call
  std::string direction;  // "out"; anything else is incoming
  Who by;
  std::int64_t started_at = 0;
  std::int64_t seconds = 0;
  std::string outcome;  // "missed", "declined", "unanswered"; anything else completed

  friend bool operator==(const CallRecord&, const CallRecord&) = default;
};

// A message pinned in a space.
struct Pinned {
  std::int64_t message = 0;
  std::int64_t thread = 0;
  std::string title;
  Who author;
  std::string excerpt;
  std::int64_t at = 0;

  friend bool operator==(const Pinned&, const Pinned&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Happened>& json::describe<zel_model::Happened>();
template <>
const json::Record<zel_model::Activity>& json::describe<zel_model::Activity>();
template <>
const json::Record<zel_model::CallRecord>& json::describe<zel_model::CallRecord>();
template <>
const json::Record<zel_model::Pinned>& json::describe<zel_model::Pinned>();
