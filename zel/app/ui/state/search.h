#pragma once

// What the search views and the find-in-conversation bar compute from loaded
// messages and hits.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zel/model/feed.h"
#include "zel/model/msg.h"

namespace zel_app::ui::state {

// The ids of the messages (and, right after each, its replies) that hold the
// query, ignoring diacritics but not case; deleted messages never match.
std::vector<std::int64_t> find_hits(std::span<const zel_model::Msg> messages, std::string_view query);

// A hit's heading: a chat's name, "# {space}" or "# {space}, {subject}".
std::string result_space_title(const zel_model::Hit& hit);

// The first instant of the search's time filter (1 today, 2 this week from
// Monday, 3 this month) in a zone `utc_offset_minutes` from UTC; none for any time.
std::optional<std::int64_t> search_start(std::uint8_t when,
                                         std::int64_t now,
                                         std::int64_t utc_offset_minutes);

}  // namespace zel_app::ui::state
