#include "zel/app/ui/add_member_sheet.h"

#include <algorithm>

#include "core/search/search.h"
#include "lib/widgets/text_input.h"
#include "zel/app/ui/people.h"
#include "zel/app/ui/sheet_frame.h"
#include "zel/app/ui/state/clicks.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;
namespace c = zel_model::net::command;

// The team and the organisation that holds it, when loaded.
struct TeamOf {
  const zel_model::Team* team = nullptr;
  std::int64_t domain = 0;
};

TeamOf find_team(const Zel& zel, std::int64_t team) {
  if (!zel.account)
    return {};
  for (const auto& domain : zel.account->domains) {
    for (const auto& t : domain.teams) {
      if (t.id == team)
        return {&t, domain.id};
    }
  }
  return {};
}

// The filter, kept while the sheet is drawn; a sheet for another team starts it afresh.
struct SheetState {
  std::optional<::ui::Entity<widgets::InputState>> input;
  std::int64_t team = 0;
};

}  // namespace

void open_add_member(Zel& zel, std::int64_t team, ::ui::Context<Zel>& cx) {
  zel.team_add_picked.clear();
  zel.send(c::LoadTeamMembers{team});
  if (const TeamOf found = find_team(zel, team); found.team)
    zel.send(c::LoadDomainPeople{found.domain});
  zel.person_card.reset();
  zel.sheet = state::Sheet{state::SheetKind::AddMember, team};
  cx.notify();
}

std::vector<const zel_model::Person*> add_member_candidates(const Zel& zel,
                                                            std::int64_t team,
                                                            std::string_view filter) {
  std::vector<const zel_model::Person*> out;
  const TeamOf found = find_team(zel, team);
  auto people = zel.people_by_domain.find(found.domain);
  if (!found.team || people == zel.people_by_domain.end())
    return out;
  const auto members = zel.members_by_team.find(team);
  const auto is_member = [&](std::int64_t id) {
    return members != zel.members_by_team.end() &&
           std::any_of(members->second.begin(), members->second.end(),
                       [&](const zel_model::Member& m) { return m.id == id; });
  };
  const auto me = zel.my_id();
  std::vector<std::pair<std::uint8_t, const zel_model::Person*>> scored;
  for (const auto& person : people->second) {
    if (person.is_bot || person.id == me || is_member(person.id))
      continue;
    const std::uint8_t score = filter.empty() ? 0 : core_search::match_score(filter, person.name);
    if (score != core_search::kNoMatch)
      scored.emplace_back(score, &person);
  }
  std::stable_sort(scored.begin(), scored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [score, person] : scored)
    out.push_back(person);
  return out;
}

AnyElement add_member_sheet(const ::ui::Entity<Zel>& root, ::ui::Window& window, ::ui::App& app) {
  const Zel& zel = root.read(app);
  if (!zel.sheet || zel.sheet->kind != state::SheetKind::AddMember)
    return {};
  const std::int64_t team = zel.sheet->id;
  const Zoom& z = app.default_global<Zoom>();
  auto& state =
      window.element_state<SheetState>(window.global_id_of("add-member-sheet"), [] { return SheetState{}; });
  if (!state.input || state.team != team) {
    state.team = team;
    state.input = app.new_entity<widgets::InputState>([](::ui::Context<widgets::InputState>&) {
      auto input = widgets::InputState::single_line();
      input.set_placeholder(tr("Find people"));
      return input;
    });
    state.input->read(app).focus_handle().focus(window);
  }
  const auto input = *state.input;
  const std::string filter = input.read(app).value();
  const auto weak = root.downgrade();
  const TeamOf found = find_team(zel, team);

  auto sheet = sheet_card("add-member-sheet", "Add members", Icon::Users, z);
  if (found.team) {
    sheet.child(::ui::text(found.team->name).text_size(z.px(12)).text_color(tok(Token::TextMuted)));
  }
  sheet.child(widgets::text_input(input));
  if (!zel.team_add_picked.empty()) {
    auto chips = ::ui::div().id("add-member-picked").flex_row().flex_wrap().gap(z.px(4));
    for (const auto& [name, person] : zel.team_add_picked) {
      chips.child(::ui::div()
                      .id(::ui::ElementId("add-member-off", static_cast<std::size_t>(person)))
                      .role(::ui::Role::Button)
                      .accessible_name(name)
                      .flex_row()
                      .items_center()
                      .gap(z.px(4))
                      .h(z.px(28))
                      .pl(z.px(4))
                      .pr(z.px(10))
                      .rounded(z.px(999))
                      .bg(tok(Token::AccentSoft))
                      .border(1)
                      .border_color(tok(Token::Accent))
                      .text_color(tok(Token::Accent))
                      .text_size(z.px(12))
                      .cursor_pointer()
                      .on_click([weak, id = person](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                        (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                          state::clicks::team_picked_off(zel, id, cx);
                        });
                      })
                      .child(person_avatar(zel, zel_model::Who{person, name}, z.px(18)))
                      .child(::ui::text(name))
                      .child(::ui::text("\u00D7")));
    }
    sheet.child(std::move(chips));
  }
  auto list = ::ui::div().id("add-member-list").flex_col().gap(z.px(2)).max_h(z.px(280)).overflow_y_scroll();
  const auto candidates = add_member_candidates(zel, team, filter);
  for (const zel_model::Person* person : candidates) {
    const bool picked = std::any_of(zel.team_add_picked.begin(), zel.team_add_picked.end(),
                                    [&](const auto& p) { return p.second == person->id; });
    list.child(::ui::div()
                   .id(::ui::ElementId("add-member-row", static_cast<std::size_t>(person->id)))
                   .role(::ui::Role::CheckBox)
                   .selected(picked)
                   .accessible_name(person->name)
                   .flex_row()
                   .items_center()
                   .gap(z.px(8))
                   .px(z.px(10))
                   .py(z.px(6))
                   .rounded(z.px(8))
                   .cursor_pointer()
                   .when(picked, [](auto& d) { d.bg(tok(Token::AccentSoft)); })
                   .hover([](auto& s) { s.bg(tok(Token::FillSelectedAlt)); })
                   .on_click([weak, id = person->id, name = person->name](const ::ui::ClickEvent&,
                                                                          ::ui::Window&, ::ui::App& app) {
                     (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                       auto& picked = zel.team_add_picked;
                       auto at = std::find_if(picked.begin(), picked.end(),
                                              [&](const auto& p) { return p.second == id; });
                       if (at != picked.end())
                         picked.erase(at);
                       else
                         picked.emplace_back(name, id);
                       cx.notify();
                     });
                   })
                   .child(person_avatar(zel, zel_model::Who{person->id, person->name}, z.px(24)))
                   .child(::ui::div().flex_1().min_w(0).child(::ui::text(person->name).truncate())));
  }
  if (candidates.empty()) {
    list.child(::ui::text(tr(zel.people_by_domain.contains(found.domain) ? "Nobody else to add" : "Loading…"))
                   .text_color(tok(Token::TextMuted)));
  }
  sheet.child(std::move(list));
  const auto close = [weak](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
    (void)weak.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) { state::clicks::team_add_close(zel, cx); });
  };
  const auto add = [weak, team](const ::ui::ClickEvent&, ::ui::Window& w, ::ui::App& app) {
    (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
      if (zel.team_add_picked.empty())
        return;
      for (const auto& [name, person] : zel.team_add_picked)
        zel.send(c::ChangeTeamMember{team, person, false, std::nullopt});
      zel.send(c::LoadTeamMembers{team});
      state::clicks::team_add_close(zel, cx);
      zel.focus.focus(w);
    });
  };
  sheet.child(::ui::div()
                  .flex_row()
                  .justify_end()
                  .gap(z.px(8))
                  .child(sheet_button("add-member-cancel", "Cancel", false, z, close))
                  .child(sheet_button("add-member-add", "Add", !zel.team_add_picked.empty(), z, add)));
  return sheet_backdrop(std::move(sheet));
}

}  // namespace zel_app::ui
