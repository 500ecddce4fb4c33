#include "zel/app/ui/rail_model.h"

#include <algorithm>

#include "zel/app/ui/state/lists.h"

namespace zel_app::ui {

namespace {

using state::PlaceKind;
using state::RailFilter;
using state::SectionKind;
using state::Zel;
namespace c = zel_model::net::command;

bool has_activity(const Zel& zel, std::int64_t space) {
  return std::any_of(zel.inbox.begin(), zel.inbox.end(),
                     [&](const zel_model::Row& row) { return row.space == space && row.reason != "draft"; });
}

bool mentions(const zel_model::Row& row) {
  return row.counts && (row.reason == "mentioned" || row.reason == "blocking");
}

bool visible(const Zel& zel, const zel_model::Space& space) {
  if (space.archived || space.hidden)
    return false;
  switch (zel.rail_filter) {
    case RailFilter::None:
      return true;
    case RailFilter::Muted:
      return space.loudness == "muted";
    case RailFilter::Unread:
      return has_activity(zel, space.id);
  }
  return true;
}

bool is_open(const Zel& zel, std::int64_t space) {
  return zel.place.kind == PlaceKind::Space && zel.place.id == space;
}

// The team's channels among the visible spaces, in the rail's order; none when nothing of the team passes
// the filter.
std::optional<TeamEntry> team_entry(const Zel& zel,
                                    const zel_model::Team& team,
                                    const std::vector<const zel_model::Space*>& shown) {
  auto summary = state::team_summary(shown, team.id, zel.inbox, static_cast<std::uint8_t>(zel.rail_filter));
  if (!summary)
    return std::nullopt;
  return TeamEntry{std::move(summary->spaces), team.id, static_cast<std::uint64_t>(summary->attention),
                   summary->has_rows};
}

const zel_model::Domain* find_domain(const Zel& zel, std::int64_t id) {
  if (!zel.account)
    return nullptr;
  for (const auto& domain : zel.account->domains) {
    if (domain.id == id)
      return &domain;
  }
  return nullptr;
}

}  // namespace

std::uint64_t mention_count(const Zel& zel, const std::vector<std::int64_t>& spaces) {
  std::uint64_t count = 0;
  for (const auto& row : zel.inbox) {
    if (mentions(row) && std::find(spaces.begin(), spaces.end(), row.space) != spaces.end())
      ++count;
  }
  return count;
}

RailLists rail_model(const Zel& zel, const zel_model::Domain& domain) {
  RailLists lists;
  std::vector<const zel_model::Space*> shown;
  for (const auto& space : domain.spaces) {
    if (visible(zel, space))
      shown.push_back(&space);
  }
  for (const zel_model::Space* space : shown) {
    if (space->pinned)
      lists.pinned.push_back(space->id);
  }
  for (const auto& team : domain.teams) {
    if (team.archived)
      continue;
    if (auto entry = team_entry(zel, team, shown))
      (team.hidden ? lists.hidden_teams : lists.teams).push_back(std::move(*entry));
  }
  std::stable_sort(lists.teams.begin(), lists.teams.end(),
                   [](const TeamEntry& a, const TeamEntry& b) { return a.active && !b.active; });
  std::vector<const zel_model::Space*> chats;
  for (const zel_model::Space* space : shown) {
    if (!space->pinned && space->kind == "direct" && (space->last || is_open(zel, space->id)))
      chats.push_back(space);
  }
  const auto key = [&](const zel_model::Space* s) {
    return std::pair(!has_activity(zel, s->id), -(s->last ? s->last->at : 0));
  };
  std::stable_sort(chats.begin(), chats.end(), [&](const auto* a, const auto* b) { return key(a) < key(b); });
  for (const zel_model::Space* space : chats)
    lists.chats.push_back(space->id);
  for (const auto& space : domain.spaces) {
    if (space.archived)
      lists.archived.push_back(space.id);
  }
  return lists;
}

}  // namespace zel_app::ui

namespace zel_app::ui::state {

const zel_model::Domain* Zel::shown_domain() const {
  if (!account || account->domains.empty())
    return nullptr;
  if (current_domain) {
    if (const auto* domain = find_domain(*this, *current_domain))
      return domain;
  }
  return &account->domains.front();
}

std::vector<std::int64_t> Zel::rail_order(std::int64_t domain_id, bool honour_folds) const {
  std::vector<std::int64_t> order;
  const zel_model::Domain* domain = find_domain(*this, domain_id);
  if (!domain)
    return order;
  const RailLists lists = rail_model(*this, *domain);
  const auto folded = [&](SectionKind kind) {
    return honour_folds && folded_sections.contains({domain_id, kind});
  };
  const auto append = [&](const std::vector<std::int64_t>& ids) {
    order.insert(order.end(), ids.begin(), ids.end());
  };
  const auto teams = [&](const std::vector<TeamEntry>& entries) {
    for (const auto& entry : entries) {
      if (!(honour_folds && folded_teams.contains(entry.team)))
        append(entry.channels);
    }
  };
  if (!folded(SectionKind::Pinned))
    append(lists.pinned);
  teams(lists.teams);
  if (!folded(SectionKind::HiddenTeams))
    teams(lists.hidden_teams);
  if (!folded(SectionKind::Chats))
    append(lists.chats);
  if (!folded(SectionKind::Archive))
    append(lists.archived);
  return order;
}

void Zel::load_place(const Place& target) {
  switch (target.kind) {
    case PlaceKind::Inbox:
      send(c::LoadInbox{});
      break;
    case PlaceKind::Space:
      if (target.id) {
        send(c::LoadSpaceThreads{*target.id});
        open_space_page(*target.id);
      }
      break;
    case PlaceKind::Saved:
      send(c::LoadSaved{});
      break;
    case PlaceKind::Activity:
      reload_activity();
      break;
    case PlaceKind::Calls:
      send(c::LoadCalls{calls_filter});
      break;
    case PlaceKind::Team:
      if (target.id) {
        send(c::LoadTeamMembers{*target.id});
        send(c::LoadTeamChannels{*target.id});
      }
      break;
    case PlaceKind::SpaceSettings:
      if (target.id) {
        send(c::LoadSpaceMembers{*target.id});
        open_space_page(*target.id);
      }
      break;
    case PlaceKind::Search:
    case PlaceKind::Calendar:
    case PlaceKind::Files:
      break;
  }
}

bool Zel::note_shown_place() {
  if (place == last_shown)
    return false;
  back_stack.push_back(last_shown);
  forward_stack.clear();
  last_shown = place;
  return true;
}

void Zel::step_history(std::uint8_t direction, ::ui::Context<Zel>& cx) {
  auto& from = direction == 0 ? back_stack : forward_stack;
  auto& to = direction == 0 ? forward_stack : back_stack;
  if (from.empty())
    return;
  const Place target = from.back();
  from.pop_back();
  to.push_back(place);
  if (target.kind == PlaceKind::Space) {
    space_threads.clear();
    open_thread.reset();
  }
  load_place(target);
  last_shown = target;
  place = target;
  cx.notify();
}

}  // namespace zel_app::ui::state
