#include "zel/app/ui/state/clicks.h"

#include <algorithm>

#include "core/i18n/i18n.h"

namespace zel_app::ui::state::clicks {

namespace c = zel_model::net::command;

void person_row(Zel& zel, const std::string& name, std::int64_t person, std::int64_t domain, Cx& cx) {
  if (!zel.add_members || zel.add_members_domain != domain) {
    zel.send(c::OpenDirectChat{person, domain});
    return;
  }
  auto& picked = *zel.add_members;
  auto found = std::find_if(picked.begin(), picked.end(), [&](const auto& p) { return p.second == person; });
  if (found != picked.end())
    picked.erase(found);
  else
    picked.emplace_back(name, person);
  cx.notify();
}

void room_team(Zel& zel, std::int64_t team, Cx& cx) {
  if (!zel.new_room)
    return;
  zel.new_room->team = team;
  cx.notify();
}

void room_person(Zel& zel, std::int64_t person, Cx& cx) {
  if (!zel.new_room)
    return;
  auto& people = zel.new_room->people;
  if (auto found = std::find(people.begin(), people.end(), person); found != people.end())
    people.erase(found);
  else
    people.push_back(person);
  cx.notify();
}

void room_whole_team(Zel& zel, bool whole, Cx& cx) {
  if (!zel.new_room)
    return;
  zel.new_room->whole_team = whole;
  cx.notify();
}

void dialog_cancel(Zel& zel, ::ui::Window& window, Cx& cx) {
  zel.new_room.reset();
  if (zel.report_field) {
    zel.report_field->update(cx.app(), [](input::Field& field, ::ui::Context<input::Field>& fcx) {
      field.set_text("", fcx);
      field.set_placeholder(std::string(core_i18n::tr("What is this about?")), fcx);
    });
  }
  zel.sheet.reset();
  if (!zel.focus.is_focused(window))
    zel.focus.focus(window);
  cx.notify();
}

void team_add_close(Zel& zel, Cx& cx) {
  zel.team_add_picked.clear();
  zel.sheet.reset();
  cx.notify();
}

void team_picked_off(Zel& zel, std::int64_t person, Cx& cx) {
  std::erase_if(zel.team_add_picked, [&](const auto& p) { return p.second == person; });
  cx.notify();
}

void restore_channel(Zel& zel, std::int64_t channel, std::int64_t team, Cx& cx) {
  zel.send(c::RestoreSpace{channel});
  if (auto list = zel.deleted_channels.find(team); list != zel.deleted_channels.end())
    std::erase_if(list->second, [&](const zel_model::DeletedChannel& d) { return d.id == channel; });
  cx.notify();
}

void hidden_channels(Zel& zel, std::int64_t team, Cx& cx) {
  zel.open_team(team, 1);
  cx.notify();
}

void ring_decline(Zel& zel, Cx& cx) {
  // Withdrawing the ring also takes its desktop notice back.
  if (auto ring = std::exchange(zel.pending_ring, std::nullopt))
    zel.send(c::DeclineCall{ring->call});
  cx.notify();
}

void hook_made_done(Zel& zel, Cx& cx) {
  zel.made_hook.reset();
  cx.notify();
}

}  // namespace zel_app::ui::state::clicks
