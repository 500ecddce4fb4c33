#pragma once

// One-pass conversions of loaded records into what a view or a protocol
// answer holds: each keeps the input order and owns its texts.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zel/model/conversation.h"
#include "zel/model/meeting.h"
#include "zel/model/msg.h"
#include "zel/model/space.h"

namespace zel_app::ui::state {

// The first message with the id, walking each list in turn and each message's
// replies right after it.
const zel_model::Msg* find_message_in(std::span<const std::vector<zel_model::Msg>* const> lists,
                                      std::int64_t id);

// (email, name, answer) of the planner's invitees; "none" is a request still waiting ("needs-action").
struct InviteeTriple {
  std::string email;
  std::string name;
  std::string answer;
  bool operator==(const InviteeTriple&) const = default;
};
std::vector<InviteeTriple> invitee_triples(std::span<const zel_model::Invitee> invitees);

// A row of the "Go to anything" palette with its two search keys.
struct PaletteRow {
  std::string label;
  std::string detail;
  bool flag = false;
};
struct PaletteEntry {
  std::string label;
  std::string detail;
  bool flag = false;
  std::string label_key;
  std::string detail_key;
};
std::vector<PaletteEntry> palette_entries(std::span<const PaletteRow> rows);

// (id in decimal, name) of records with an `id` and a `name`.
template <class Record>
std::vector<std::pair<std::string, std::string>> id_name_pairs(std::span<const Record> records) {
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(records.size());
  for (const auto& record : records)
    out.emplace_back(std::to_string(record.id), record.name);
  return out;
}

// ASCII letters, digits and "*-._" stay; every other byte is "%" and two upper-case hex digits.
std::string form_encode(std::string_view text);
// "m{n}={line}" for each line, numbered from `first`, the line form-encoded.
std::vector<std::string> game_lines(std::span<const std::string> lines, std::int64_t first);

// A team's row of the spaces rail: its listed spaces (its own, neither pinned
// nor direct chats) in rail order, how many marked mentions and blockers of the
// inbox concern them, and whether any inbox row but a draft does.
struct TeamSummary {
  std::vector<std::int64_t> spaces;
  std::size_t count = 0;
  std::int64_t team = 0;
  std::int64_t attention = 0;
  bool has_rows = false;
  bool operator==(const TeamSummary&) const = default;
};
// The rail filter 2 shows everything: a team without listed spaces still gets its row then.
inline constexpr std::uint8_t kRailShowsAll = 2;
std::optional<TeamSummary> team_summary(std::span<const zel_model::Space> spaces,
                                        std::int64_t team,
                                        std::span<const zel_model::Row> inbox,
                                        std::uint8_t rail_filter);
// The same over the spaces the rail shows (those its filter keeps).
std::optional<TeamSummary> team_summary(std::span<const zel_model::Space* const> spaces,
                                        std::int64_t team,
                                        std::span<const zel_model::Row> inbox,
                                        std::uint8_t rail_filter);

}  // namespace zel_app::ui::state
