#include "zel/app/ui/strip.h"

#include <algorithm>
#include <unordered_set>

#include "core/kit/ui/context_menu.h"
#include "core/kit/ui/dropdown.h"
#include "core/kit/ui/face.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/menu_entry.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::PlaceKind;
using state::Zel;
using ::ui::AnyElement;
using Menu = core_ui::popup::menu::PopupMenu;
namespace c = zel_model::net::command;

constexpr StripPlace kDefaultOrder[] = {StripPlace::Activity, StripPlace::Conversations, StripPlace::Calendar,
                                        StripPlace::Calls, StripPlace::Files};

struct PlaceLook {
  Icon icon;
  std::string_view label;
};

PlaceLook look_of(StripPlace place) {
  switch (place) {
    case StripPlace::Activity:
      return {Icon::Bell, "Activity"};
    case StripPlace::Conversations:
      return {Icon::Chat, "Chat"};
    case StripPlace::Calendar:
      return {Icon::Clock, "Calendar"};
    case StripPlace::Calls:
      return {Icon::Phone, "Calls"};
    case StripPlace::Files:
      return {Icon::File, "Files"};
  }
  return {Icon::Chat, "Chat"};
}

bool counted_mention(const zel_model::Row& row) {
  return row.counts && (row.reason == "mentioned" || row.reason == "blocking");
}

std::uint64_t badge_of(const Zel& zel, StripPlace place) {
  if (place == StripPlace::Activity)
    return zel.activity ? static_cast<std::uint64_t>(zel.activity->unread) : 0;
  if (place != StripPlace::Conversations)
    return 0;
  std::unordered_set<std::int64_t> direct;
  if (zel.account) {
    for (const auto& domain : zel.account->domains) {
      for (const auto& space : domain.spaces) {
        if (space.kind == "direct")
          direct.insert(space.id);
      }
    }
  }
  std::uint64_t count = 0;
  for (const auto& row : zel.inbox) {
    if (counted_mention(row) && !direct.contains(row.space))
      ++count;
  }
  return count;
}

// A count at the top right corner of its parent: up to 99, then "99+".
AnyElement count_badge(std::uint64_t count, const Zoom& z) {
  return ::ui::div()
      .absolute()
      .top(z.px(-4))
      .right(z.px(-6))
      .min_w(z.px(17))
      .h(z.px(17))
      .px(z.px(4))
      .rounded_full()
      .flex()
      .items_center()
      .justify_center()
      .bg(tok(Token::Alert))
      .border(1)
      .border_color(tok(Token::FillSelected))
      .text_color(::ui::rgba(0xFFFFFFFF))
      .text_size(z.px(10))
      .font_weight(600)
      .child(::ui::text(count > 99 ? std::string("99+") : std::to_string(count)));
}

void open_first_space(Zel& zel) {
  const zel_model::Domain* domain = zel.shown_domain();
  const auto order = domain ? zel.rail_order(domain->id, false) : std::vector<std::int64_t>{};
  zel.open_thread.reset();
  if (order.empty()) {
    zel.place = state::Place{};
    zel.send(c::LoadInbox{});
  } else {
    zel.open_space(order.front());
  }
}

AnyElement domain_button(const ::ui::WeakEntity<Zel>& weak,
                         const Zel& zel,
                         const zel_model::Domain& domain,
                         bool current,
                         const Zoom& z) {
  std::uint64_t mentions = 0;
  for (const auto& row : zel.inbox) {
    if (counted_mention(row) && row.domain == domain.id)
      ++mentions;
  }
  const std::int64_t id = domain.id;
  std::string initials = core_ui::face::initials(domain.name);
  if (initials == "?")
    initials.clear();
  auto button = ::ui::div()
                    .id(::ui::ElementId("house", static_cast<std::size_t>(id)))
                    .role(::ui::Role::Button)
                    .accessible_name(domain.name)
                    .relative_pos()
                    .flex()
                    .items_center()
                    .justify_center()
                    .size(z.px(40))
                    .rounded(z.px(8))
                    .cursor_pointer()
                    .bg(tok(domain.internal ? Token::Accent : Token::Raised))
                    .text_color(tok(domain.internal ? Token::Fill : Token::Text))
                    .text_size(z.px(14))
                    .font_weight(600)
                    .on_click([weak, id](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                      (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                        zel.current_domain = id;
                        open_first_space(zel);
                        cx.notify();
                      });
                    })
                    .child(::ui::text(initials));
  if (current)
    button.border(2).border_color(tok(Token::Text));
  else
    button.opacity(0.8f).hover([](auto& s) { s.opacity(1.0f); });
  if (mentions > 0)
    button.child(count_badge(mentions, z));
  return button;
}

AnyElement place_button(const ::ui::WeakEntity<Zel>& weak,
                        StripPlace place,
                        bool current,
                        std::uint64_t badge,
                        const Zoom& z) {
  const PlaceLook look = look_of(place);
  auto icon = ::ui::div()
                  .relative_pos()
                  .size(z.px(36))
                  .rounded(z.px(8))
                  .flex()
                  .items_center()
                  .justify_center()
                  .when(current, [](auto& d) { d.bg(tok(Token::Raised)); })
                  .child(icon_element(look.icon, z.px(17), tok(current ? Token::Text : Token::TextMuted)));
  if (badge > 0)
    icon.child(count_badge(badge, z));
  return ::ui::div()
      .id(::ui::ElementId("place-" + std::string(strip_key(place))))
      .role(::ui::Role::Button)
      .rounded(z.px(8))
      .on_drag<strip::PlaceDrag>(strip::PlaceDrag{place},
                                 [z](const strip::PlaceDrag& drag, ::ui::Window&, ::ui::App&) -> AnyElement {
                                   const PlaceLook look = look_of(drag.place);
                                   return ::ui::div()
                                       .p(z.px(4))
                                       .rounded(z.px(8))
                                       .bg(tok(Token::Raised))
                                       .child(icon_element(look.icon, z.px(17), tok(Token::Text)));
                                 })
      .drag_over<strip::PlaceDrag>([](auto& s) { s.bg(tok(Token::Accent, 0.18f)); })
      .on_drop<strip::PlaceDrag>([weak, place](const strip::PlaceDrag& drag, ::ui::Window&, ::ui::App& app) {
        (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
          auto moved = moved_strip_places(strip_places(zel), drag.place, place);
          if (moved.empty())
            return;
          set_strip_places(zel, moved);
          cx.notify();
        });
      })
      .accessible_name(tr(look.label))
      .selected(current)
      .flex_col()
      .items_center()
      .gap(z.px(2))
      .cursor_pointer()
      .on_click([weak, place](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
        (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) { open_strip_place(zel, place, cx); });
      })
      .child(std::move(icon))
      .child(::ui::text(tr(look.label))
                 .text_size(z.px(12))
                 .text_color(tok(current ? Token::Text : Token::TextMuted)));
}

json::Value place_params(StripPlace place) {
  json::Value params = json::Value::object();
  params["place"] = strip_key(place);
  return params;
}

}  // namespace

std::string_view strip_key(StripPlace place) {
  switch (place) {
    case StripPlace::Activity:
      return "activity";
    case StripPlace::Conversations:
      return "conversations";
    case StripPlace::Calendar:
      return "calendar";
    case StripPlace::Calls:
      return "calls";
    case StripPlace::Files:
      return "papers";
  }
  return "conversations";
}

std::optional<StripPlace> strip_place_of(std::string_view key) {
  if (key == "chat" || key == "teams")
    return StripPlace::Conversations;
  for (StripPlace place : kDefaultOrder) {
    if (strip_key(place) == key)
      return place;
  }
  return std::nullopt;
}

std::optional<StripPlace> current_strip_place(const Zel& zel) {
  switch (zel.place.kind) {
    case PlaceKind::Inbox:
    case PlaceKind::Space:
    case PlaceKind::Saved:
    case PlaceKind::Team:
    case PlaceKind::SpaceSettings:
      return StripPlace::Conversations;
    case PlaceKind::Calendar:
      return StripPlace::Calendar;
    case PlaceKind::Files:
      return StripPlace::Files;
    case PlaceKind::Activity:
      return StripPlace::Activity;
    case PlaceKind::Calls:
      return StripPlace::Calls;
    case PlaceKind::Search:
      return std::nullopt;
  }
  return std::nullopt;
}

std::vector<StripEntry> strip_places(const Zel& zel) {
  std::vector<StripEntry> places;
  const std::vector<zel_model::AppSlot>* stored = nullptr;
  if (!zel.strip_places.empty())
    stored = &zel.strip_places;
  else if (zel.account)
    stored = &zel.account->settings.apps;
  if (stored) {
    for (const auto& slot : *stored) {
      const auto place = strip_place_of(slot.key);
      if (!place)
        continue;
      auto it =
          std::find_if(places.begin(), places.end(), [&](const StripEntry& e) { return e.place == *place; });
      if (it == places.end())
        places.push_back({*place, slot.pinned});
      else if (*place == StripPlace::Conversations)
        it->pinned = it->pinned || slot.pinned;
    }
  }
  for (StripPlace place : kDefaultOrder) {
    if (std::none_of(places.begin(), places.end(), [&](const StripEntry& e) { return e.place == place; }))
      places.push_back({place, true});
  }
  return places;
}

std::vector<StripEntry> moved_strip_places(std::vector<StripEntry> places,
                                           StripPlace dragged,
                                           StripPlace target) {
  const auto index = [&](StripPlace p) {
    return std::find_if(places.begin(), places.end(), [&](const StripEntry& e) { return e.place == p; }) -
           places.begin();
  };
  const auto from = index(dragged), to = index(target);
  const auto size = static_cast<std::ptrdiff_t>(places.size());
  if (from == size || to == size || from == to)
    return {};
  StripEntry entry = places[static_cast<std::size_t>(from)];
  if (places[static_cast<std::size_t>(to)].pinned)
    entry.pinned = true;
  places.erase(places.begin() + from);
  places.insert(places.begin() + to, entry);
  return places;
}

void set_strip_places(Zel& zel, const std::vector<StripEntry>& places) {
  std::vector<zel_model::AppSlot> slots;
  for (const auto& entry : places)
    slots.push_back({std::string(strip_key(entry.place)), entry.pinned});
  zel.strip_places = slots;
  if (zel.account)
    zel.account->settings.apps = slots;
  zel.send(c::SetStripApps{std::move(slots)});
}

void open_strip_place(Zel& zel, StripPlace place, ::ui::Context<Zel>& cx) {
  switch (place) {
    case StripPlace::Conversations:
      open_first_space(zel);
      break;
    case StripPlace::Activity:
      zel.place = state::Place{PlaceKind::Activity};
      zel.reload_activity();
      break;
    case StripPlace::Calendar:
      zel.place = state::Place{PlaceKind::Calendar};
      zel.send(c::LoadMeetings{});
      break;
    case StripPlace::Calls:
      zel.place = state::Place{PlaceKind::Calls};
      zel.send(c::LoadCalls{zel.calls_filter});
      break;
    case StripPlace::Files:
      zel.place = state::Place{PlaceKind::Files};
      zel.send(c::DriveHome{});
      break;
  }
  cx.notify();
}

AnyElement strip_view(const ::ui::Entity<Zel>& root, ::ui::Window& window, ::ui::App& app) {
  const Zel& zel = root.read(app);
  const Zoom& z = app.default_global<Zoom>();
  const auto weak = root.downgrade();
  auto strip =
      ::ui::div().id("app-bar").flex_col().items_center().flex_none().w(z.px(64)).h_full().pt(z.px(10)).gap(
          z.px(6));
  if (core_ui::looks::look_state().high_contrast)
    strip.bg(tok(Token::FillSelected)).border_r(1).border_color(tok(Token::Line));
  if (const zel_model::Domain* shown = zel.shown_domain()) {
    for (const auto& domain : zel.account->domains)
      strip.child(domain_button(weak, zel, domain, domain.id == shown->id, z));
  }
  strip.child(::ui::div().w(z.px(28)).h(1).my(z.px(6)).bg(tok(Token::Line)));
  const auto places = strip_places(zel);
  const auto current = current_strip_place(zel);
  std::vector<StripPlace> unpinned;
  for (const auto& entry : places) {
    if (!entry.pinned)
      unpinned.push_back(entry.place);
    if (!entry.pinned && current != entry.place)
      continue;
    const StripPlace place = entry.place;
    const bool pinned = entry.pinned;
    auto wrapper = ::ui::div()
                       .id(::ui::ElementId("place-menu-" + std::string(strip_key(place))))
                       .child(place_button(weak, place, current == place, badge_of(zel, place), z));
    strip.child(core_ui::popup::context::with_context_menu(
        std::move(wrapper), [weak, place, pinned](Menu menu, ::ui::Window&, ::ui::Context<Menu>&) {
          json::Value params = place_params(place);
          params["on"] = !pinned;
          menu = std::move(menu).entry(
              menu_entry("place.pin", std::move(params), tr(pinned ? "Unpin" : "Pin"), std::nullopt, weak));
          menu.min_width = core_ui::looks::zoomed(160);
          return menu;
        }));
  }
  auto more = widgets::Button(::ui::ElementId("place-more"))
                  .ghost()
                  .accessible_name(tr("More apps"))
                  .tooltip(tr("More apps"))
                  .disabled(unpinned.empty())
                  .refine(::ui::Refinement().size(z.px(36)).p(0))
                  .child(icon_element(Icon::More, z.px(17), tok(Token::TextMuted)));
  strip.child(core_ui::popup::dropdown::dropdown_menu(
                  std::move(more), ::ui::Corner::TopLeft,
                  [weak, unpinned](Menu menu, ::ui::Window&, ::ui::Context<Menu>&) {
                    for (StripPlace place : unpinned) {
                      menu = std::move(menu).entry(menu_entry("place.go", place_params(place),
                                                              tr(look_of(place).label), std::nullopt, weak));
                    }
                    menu.min_width = core_ui::looks::zoomed(200);
                    return menu;
                  })
                  .render(window, app));
  return strip;
}

}  // namespace zel_app::ui
