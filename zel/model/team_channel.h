#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"

namespace zel_model {

struct TeamChannel {
  std::int64_t id = 0;
  std::string name;
  std::string topic;
  bool inside = false;
  bool hidden = false;
  std::int64_t members = 0;
  bool private_ = false;
  bool general = false;
  bool archived = false;
  std::optional<std::int64_t> last_at;

  friend bool operator==(const TeamChannel&, const TeamChannel&) = default;
};

struct DeletedChannel {
  std::int64_t id = 0;
  std::string name;
  bool private_ = false;
  std::int64_t deleted_at = 0;

  friend bool operator==(const DeletedChannel&, const DeletedChannel&) = default;
};

// Message counts of one channel per week, oldest first; the last entry is the current week.
struct ChannelWeeks {
  std::string name;
  std::vector<std::int64_t> weeks;

  friend bool operator==(const ChannelWeeks&, const ChannelWeeks&) = default;
};

// A tab of a space. Every kind that is not exactly "note" is handled as a web tab.
struct Tab {
  std::int64_t id = 0;
  std::string kind;
  std::string name;
  std::string url;
  std::string body;

  friend bool operator==(const Tab&, const Tab&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::TeamChannel>& json::describe<zel_model::TeamChannel>();
template <>
const json::Record<zel_model::DeletedChannel>& json::describe<zel_model::DeletedChannel>();
template <>
const json::Record<zel_model::ChannelWeeks>& json::describe<zel_model::ChannelWeeks>();
template <>
const json::Record<zel_model::Tab>& json::describe<zel_model::Tab>();
