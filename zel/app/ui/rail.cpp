#include "zel/app/ui/rail.h"

#include <algorithm>
#include <unordered_set>

#include "core/kit/ui/brand_row.h"
#include "core/kit/ui/dropdown.h"
#include "core/kit/ui/sidebar.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/menu_entry.h"
#include "zel/app/ui/rail_model.h"
#include "zel/app/ui/space_row.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::PlaceKind;
using state::RailFilter;
using state::SectionKind;
using state::Zel;
using ::ui::AnyElement;
using Menu = core_ui::popup::menu::PopupMenu;

const auto z = core_ui::looks::zoomed;

widgets::Button icon_button(const char* id, Icon icon, Token colour, std::string_view tip) {
  return widgets::Button(::ui::ElementId(id))
      .ghost()
      .accessible_name(tr(tip))
      .tooltip(tr(tip))
      .refine(::ui::Refinement().size(z(22)).p(0))
      .child(icon_element(icon, z(14), tok(colour)));
}

Menu filter_menu(Menu menu, const ::ui::WeakEntity<Zel>& weak, RailFilter now) {
  for (auto [filter, label] :
       {std::pair{RailFilter::Unread, "Unread"}, std::pair{RailFilter::Muted, "Muted"}}) {
    core_ui::popup::menu::Item item;
    item.label = tr(label);
    item.checked = now == filter;
    item.on_click = [weak, filter](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
      auto root = weak.upgrade();
      if (!root)
        return;
      root->update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
        zel.rail_filter = zel.rail_filter == filter ? RailFilter::None : filter;
        cx.notify();
      });
    };
    menu = std::move(menu).entry(std::move(item));
  }
  menu.min_width = z(180);
  return menu;
}

Menu add_menu(Menu menu, const ::ui::WeakEntity<Zel>& weak, std::int64_t domain) {
  json::Value params = json::Value::object();
  params["domain"] = static_cast<long long>(domain);
  menu = std::move(menu).entry(menu_entry("team.new", params, tr("New team"), Icon::Users, weak));
  menu = std::move(menu).entry(
      menu_entry("teams.browse", params, tr("Browse teams and channels"), Icon::Search, weak));
  menu.min_width = z(220);
  return menu;
}

AnyElement header(const Zel& zel,
                  const zel_model::Domain& domain,
                  const ::ui::Entity<Zel>& root,
                  ::ui::Window& window,
                  ::ui::App& app) {
  const auto weak = root.downgrade();
  const RailFilter filter = zel.rail_filter;
  const std::int64_t id = domain.id;
  const auto line = core_ui::looks::token_hsla(Token::Line, 1);
  auto row =
      ::ui::div()
          .id("rail-header")
          .w_full()
          .flex_row()
          .items_center()
          .gap(z(8))
          .h(z(56))
          .px(z(20))
          .border_b(1)
          .border_color(line)
          .child(::ui::div().flex_1().min_w(0).child(
              ::ui::text(domain.name).text_size(z(16)).font_weight(600).truncate()))
          .child(core_ui::popup::dropdown::dropdown_menu(
                     icon_button("rail-filter", Icon::Funnel,
                                 filter == RailFilter::None ? Token::TextMuted : Token::Accent, "Filter"),
                     ::ui::Corner::TopLeft,
                     [weak, filter](Menu menu, ::ui::Window&, ::ui::Context<Menu>&) {
                       return filter_menu(std::move(menu), weak, filter);
                     })
                     .render(window, app))
          .child(core_ui::popup::dropdown::dropdown_menu(
                     icon_button("new-team", Icon::Plus, Token::TextMuted, "Add"), ::ui::Corner::TopLeft,
                     [weak, id](Menu menu, ::ui::Window&, ::ui::Context<Menu>&) {
                       return add_menu(std::move(menu), weak, id);
                     })
                     .render(window, app));
  if (!domain.internal) {
    row.child(::ui::div()
                  .flex_none()
                  .px(z(6))
                  .py(z(1))
                  .rounded(z(4))
                  .border(1)
                  .border_color(tok(Token::Caution))
                  .text_color(tok(Token::Caution))
                  .text_size(z(12))
                  .child(::ui::text(tr("klient"))));
  }
  return row;
}

std::vector<const zel_model::Space*> spaces_of(const zel_model::Domain& domain,
                                               const std::vector<std::int64_t>& ids) {
  std::vector<const zel_model::Space*> out;
  for (std::int64_t id : ids) {
    auto it = std::find_if(domain.spaces.begin(), domain.spaces.end(),
                           [&](const zel_model::Space& s) { return s.id == id; });
    if (it != domain.spaces.end())
      out.push_back(&*it);
  }
  return out;
}

// A team with its channels; folding it hides them.
AnyElement team_row(const Zel& zel,
                    const zel_model::Domain& domain,
                    const zel_model::Team& team,
                    const TeamEntry& entry,
                    const ::ui::Entity<Zel>& root,
                    ::ui::Window& window,
                    ::ui::App& app) {
  std::uint64_t hidden = 0;
  for (const auto& space : domain.spaces) {
    if (space.team == team.id && (space.kind == "room" || space.kind == "channel") && space.hidden &&
        !space.archived)
      ++hidden;
  }
  const bool folded = zel.folded_teams.contains(team.id);
  const auto weak = root.downgrade();
  const std::int64_t id = team.id;
  auto box = ::ui::div().id(::ui::ElementId("team", static_cast<std::size_t>(id))).flex_col().gap(z(2));
  box.child(core_ui::brand::Row(::ui::ElementId("team-head", static_cast<std::size_t>(id)), team.name)
                .strong(entry.active)
                .leading(icon_element(folded ? Icon::ChevRight : Icon::Users, z(14), tok(Token::TextMuted)))
                .trailing(folded ? mention_pill(entry.mentions) : AnyElement())
                .on_click([weak, id](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                  auto root = weak.upgrade();
                  if (!root)
                    return;
                  root->update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                    if (!zel.folded_teams.erase(id))
                      zel.folded_teams.insert(id);
                    cx.notify();
                  });
                })
                .render(window, app));
  if (folded)
    return box;
  for (const zel_model::Space* space : spaces_of(domain, entry.channels))
    box.child(space_row(zel, *space, root, window, app));
  if (hidden != 0) {
    box.child(::ui::div()
                  .ml(z(36))
                  .py(z(2))
                  .text_size(z(12))
                  .text_color(tok(Token::TextMuted))
                  .child(::ui::text(tr_fill("{} hidden channels", std::to_string(hidden)))));
  }
  return box;
}

bool active_one_to_one(const Zel& zel, const zel_model::Space& space) {
  const bool open = zel.place.kind == PlaceKind::Space && zel.place.id == space.id;
  return space.kind == "direct" && !space.group && space.members <= 2 && !space.hidden && space.with &&
         (space.last || open);
}

// The domain's people without a chat yet, to pick for a new conversation.
void people_rows(const Zel& zel,
                 const zel_model::Domain& domain,
                 const ::ui::Entity<Zel>& root,
                 ::ui::Window& window,
                 ::ui::App& app,
                 std::vector<AnyElement>& rows) {
  std::unordered_set<std::int64_t> chatting;
  for (const auto& space : domain.spaces) {
    if (active_one_to_one(zel, space))
      chatting.insert(space.with->id);
  }
  const std::int64_t me = zel.account ? zel.account->id : 0;
  const auto weak = root.downgrade();
  const std::int64_t domain_id = domain.id;
  for (const auto& person : domain.people) {
    if (person.id == me || chatting.contains(person.id))
      continue;
    const auto& picked = zel.new_conversation->people;
    const bool chosen =
        std::any_of(picked.begin(), picked.end(), [&](const auto& w) { return w.id == person.id; });
    auto mark = ::ui::div().size(z(32)).flex_none().flex().items_center().justify_center().child(
        chosen ? icon_element(Icon::Check, z(13), tok(Token::Accent))
               : icon_element(Icon::Plus, z(13), tok(Token::TextMuted)));
    rows.push_back(::ui::div().flex_col().ml(z(10)).child(
        core_ui::brand::Row(
            ::ui::ElementId("dm-" + std::to_string(domain_id) + "-" + std::to_string(person.id)), person.name)
            .quiet()
            .chosen(chosen)
            .leading(std::move(mark))
            .on_click(
                [weak, domain_id, who = person](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                  auto root = weak.upgrade();
                  if (!root)
                    return;
                  root->update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                    if (zel.new_conversation && zel.new_conversation->domain == domain_id) {
                      auto& people = zel.new_conversation->people;
                      auto it = std::find_if(people.begin(), people.end(),
                                             [&](const auto& w) { return w.id == who.id; });
                      if (it != people.end())
                        people.erase(it);
                      else
                        people.push_back(who);
                      cx.notify();
                    } else {
                      zel.send(zel_model::net::command::OpenDirectChat{who.id, domain_id});
                    }
                  });
                })
            .render(window, app)));
  }
}

}  // namespace

AnyElement nav_rail(const ::ui::Entity<Zel>& root, ::ui::Window& window, ::ui::App& app) {
  const Zel& zel = root.read(app);
  core_ui::sidebar::Sidebar sidebar;
  sidebar.id = "rail";
  sidebar.width = 240;
  const zel_model::Domain* domain = zel.shown_domain();
  if (!domain)
    return sidebar.render(window, app);
  sidebar.header = header(zel, *domain, root, window, app);

  const RailLists lists = rail_model(zel, *domain);
  const std::int64_t id = domain->id;
  const auto section = [&](SectionKind kind, std::string_view title, const std::vector<std::int64_t>& ids,
                           bool button, bool people) {
    auto s = rail_section(zel, id, kind, tr(title), mention_count(zel, ids), button, root);
    for (const zel_model::Space* space : spaces_of(*domain, ids))
      s.rows.push_back(space_row(zel, *space, root, window, app));
    if (people)
      people_rows(zel, *domain, root, window, app, s.rows);
    sidebar.children.push_back(section_element(std::move(s), id, kind, window, app));
  };
  const auto teams = [&](const std::vector<TeamEntry>& entries, std::vector<AnyElement>& into) {
    for (const auto& entry : entries) {
      auto team = std::find_if(domain->teams.begin(), domain->teams.end(),
                               [&](const zel_model::Team& t) { return t.id == entry.team; });
      if (team != domain->teams.end())
        into.push_back(team_row(zel, *domain, *team, entry, root, window, app));
    }
  };

  if (!lists.pinned.empty())
    section(SectionKind::Pinned, "Pinned", lists.pinned, false, false);
  teams(lists.teams, sidebar.children);
  if (!lists.hidden_teams.empty()) {
    auto s = rail_section(zel, id, SectionKind::HiddenTeams, tr("Hidden teams"), 0, false, root);
    teams(lists.hidden_teams, s.rows);
    sidebar.children.push_back(section_element(std::move(s), id, SectionKind::HiddenTeams, window, app));
  }
  const bool picking = zel.new_conversation && zel.new_conversation->domain == id;
  if (!lists.chats.empty() || picking || zel.rail_filter == RailFilter::None)
    section(SectionKind::Chats, "Chats", lists.chats, true, picking && zel.rail_filter == RailFilter::None);
  if (!lists.archived.empty())
    section(SectionKind::Archive, "Archive", lists.archived, false, false);
  return sidebar.render(window, app);
}

}  // namespace zel_app::ui
