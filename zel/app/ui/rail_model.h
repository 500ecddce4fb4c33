#pragma once

// What the navigation rail lists for one organisation: pinned spaces, teams
// with their channels, hidden teams, chats and the archive, each narrowed by
// the rail filter and in the order the rail draws them.

#include <cstdint>
#include <vector>

#include "zel/app/ui/state/zel.h"

namespace zel_app::ui {

// One team of the rail with the channels it shows.
struct TeamEntry {
  std::vector<std::int64_t> channels;
  std::int64_t team = 0;
  std::uint64_t mentions = 0;
  bool active = false;  // some channel has unread activity
  bool operator==(const TeamEntry&) const = default;
};

struct RailLists {
  std::vector<std::int64_t> pinned;
  std::vector<TeamEntry> teams;
  std::vector<TeamEntry> hidden_teams;
  std::vector<std::int64_t> chats;
  std::vector<std::int64_t> archived;
  bool operator==(const RailLists&) const = default;
};

RailLists rail_model(const state::Zel& zel, const zel_model::Domain& domain);

// The chat-list rows that mention the user ("mentioned" or "blocking", counted) in the given spaces.
std::uint64_t mention_count(const state::Zel& zel, const std::vector<std::int64_t>& spaces);

}  // namespace zel_app::ui
