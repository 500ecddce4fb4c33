#include "zel/app/ui/state/lists.h"

#include <algorithm>
#include <tuple>

#include "core/search/search.h"

namespace zel_app::ui::state {

const zel_model::Msg* find_message_in(std::span<const std::vector<zel_model::Msg>* const> lists,
                                      std::int64_t id) {
  for (const auto* list : lists) {
    if (!list)
      continue;
    for (const auto& message : *list) {
      if (message.id == id)
        return &message;
      for (const auto& reply : message.tail) {
        if (reply.id == id)
          return &reply;
      }
    }
  }
  return nullptr;
}

std::vector<InviteeTriple> invitee_triples(std::span<const zel_model::Invitee> invitees) {
  std::vector<InviteeTriple> out;
  out.reserve(invitees.size());
  for (const auto& invitee : invitees)
    out.push_back({invitee.email, invitee.name, invitee.answer == "none" ? "needs-action" : invitee.answer});
  return out;
}

std::vector<PaletteEntry> palette_entries(std::span<const PaletteRow> rows) {
  std::vector<PaletteEntry> out;
  out.reserve(rows.size());
  for (const auto& row : rows) {
    out.push_back({row.label, row.detail, row.flag, core_search::fold_keep_case(row.label),
                   core_search::fold_keep_case(row.detail)});
  }
  return out;
}

std::optional<TeamSummary> team_summary(std::span<const zel_model::Space> spaces,
                                        std::int64_t team,
                                        std::span<const zel_model::Row> inbox,
                                        std::uint8_t rail_filter) {
  std::vector<const zel_model::Space*> all;
  all.reserve(spaces.size());
  for (const auto& space : spaces)
    all.push_back(&space);
  return team_summary(std::span<const zel_model::Space* const>(all), team, inbox, rail_filter);
}

std::optional<TeamSummary> team_summary(std::span<const zel_model::Space* const> spaces,
                                        std::int64_t team,
                                        std::span<const zel_model::Row> inbox,
                                        std::uint8_t rail_filter) {
  auto has_rows = [&](std::int64_t space) {
    return std::any_of(inbox.begin(), inbox.end(), [&](const zel_model::Row& row) {
      return row.space == space && row.reason != "draft";
    });
  };
  std::vector<const zel_model::Space*> listed;
  for (const zel_model::Space* space : spaces) {
    if (space->team == team && !space->pinned && space->kind != "direct")
      listed.push_back(space);
  }
  // Channels before rooms, the general channel first, then the spaces the inbox speaks of.
  auto rank = [&](const zel_model::Space* space) {
    return std::tuple(space->kind == "room", !space->general, !has_rows(space->id));
  };
  std::stable_sort(listed.begin(), listed.end(), [&](auto* a, auto* b) { return rank(a) < rank(b); });
  if (listed.empty() && rail_filter != kRailShowsAll)
    return std::nullopt;
  TeamSummary summary;
  summary.team = team;
  for (const auto* space : listed)
    summary.spaces.push_back(space->id);
  summary.count = summary.spaces.size();
  auto listed_space = [&](std::int64_t id) {
    return std::find(summary.spaces.begin(), summary.spaces.end(), id) != summary.spaces.end();
  };
  for (const auto& row : inbox) {
    if (!listed_space(row.space))
      continue;
    if (row.counts && (row.reason == "mentioned" || row.reason == "blocking"))
      ++summary.attention;
    if (row.reason != "draft")
      summary.has_rows = true;
  }
  return summary;
}

std::string form_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '*' || c == '-' || c == '.' || c == '_';
    if (kept) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::vector<std::string> game_lines(std::span<const std::string> lines, std::int64_t first) {
  std::vector<std::string> out;
  out.reserve(lines.size());
  for (const auto& line : lines)
    out.push_back("m" + std::to_string(first++) + "=" + form_encode(line));
  return out;
}

}  // namespace zel_app::ui::state
