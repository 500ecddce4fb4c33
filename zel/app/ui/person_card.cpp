#include "zel/app/ui/person_card.h"

#include <fmt/format.h>

#include "core/i18n/i18n.h"
#include "core/kit/ui/kit_button.h"
#include "lib/ui/system.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/people.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui::state {

namespace c = zel_model::net::command;

const zel_model::Person* Zel::find_person(std::int64_t person) const {
  for (const auto& [domain, people] : people_by_domain) {
    for (const auto& p : people) {
      if (p.id == person)
        return &p;
    }
  }
  return nullptr;
}

std::optional<std::int64_t> Zel::team_of_person(std::int64_t person) const {
  if (!account)
    return std::nullopt;
  for (const auto& domain : account->domains) {
    auto people = people_by_domain.find(domain.id);
    if (people == people_by_domain.end())
      continue;
    for (const auto& p : people->second) {
      if (p.id == person)
        return domain.id;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Zel::person_detail_text(std::int64_t person) const {
  if (auto card = cards_by_person.find(person); card != cards_by_person.end() && card->second.email) {
    if (card->second.email->empty())
      return std::nullopt;
    return card->second.email;
  }
  const zel_model::Person* record = find_person(person);
  if (!record || record->email.empty())
    return std::nullopt;
  return record->email;
}

namespace {

// The domain the card's actions act in: where the person is known, else the current one, else the first.
std::optional<std::int64_t> domain_for(const Zel& zel, std::int64_t person) {
  if (auto found = zel.team_of_person(person))
    return found;
  if (!zel.account)
    return std::nullopt;
  for (const auto& domain : zel.account->domains) {
    if (zel.current_domain == domain.id)
      return domain.id;
  }
  if (!zel.account->domains.empty())
    return zel.account->domains.front().id;
  return std::nullopt;
}

}  // namespace

void Zel::open_person_card(const zel_model::Who& who, ::ui::Context<Zel>& cx) {
  if (auto domain = domain_for(*this, who.id))
    send(c::LoadDomainPeople{*domain});
  send(c::LoadPersonCard{who.id});
  card_anchor = last_pointer;
  if (person_card && person_card->person == who.id) {
    person_card.reset();
  } else {
    person_card = CardSheet{who.name, who.id};
  }
  cx.notify();
}

}  // namespace zel_app::ui::state

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;
namespace c = zel_model::net::command;

std::string_view presence_name(state::Presence presence) {
  return state::presence_label(presence);
}

AnyElement contact_row(Icon icon, std::string main, std::optional<std::string> second, const Zoom& z) {
  return ::ui::div()
      .flex_row()
      .items_center()
      .gap(z.px(10))
      .min_h(z.px(24))
      .text_size(z.px(14))
      .child(icon_element(icon, z.px(14), tok(Token::TextMuted)))
      .child(::ui::div().flex_shrink(1).min_w(0).child(::ui::text(std::move(main)).truncate()))
      .when(second.has_value(), [&](auto& d) {
        d.child(
            ::ui::div().flex_none().text_color(tok(Token::TextMuted)).child(::ui::text(std::move(*second))));
      });
}

AnyElement action_button(const char* id,
                         Icon icon,
                         std::string_view label,
                         std::function<void(Zel&, ::ui::Context<Zel>&)> act,
                         const ::ui::WeakEntity<Zel>& weak,
                         const Zoom& z,
                         ::ui::Window& window,
                         ::ui::App& app) {
  core_ui::button::Button button(::ui::ElementId(id), "", icon_element(icon, z.px(18), tok(Token::Accent)));
  button.tip = tr(label);
  button.hide_label = true;
  button.size = std::pair{z.px(36), z.px(36)};
  button.style.rounded(z.px(8)).flex().items_center().justify_center();
  button.on_click = [weak, act = std::move(act)](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
    (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
      act(zel, cx);
      cx.notify();
    });
  };
  return button.render(window, app);
}

}  // namespace

std::pair<std::string, std::string> local_time_text(std::int64_t now,
                                                    std::int64_t tz_offset,
                                                    std::int64_t own_offset) {
  const std::int64_t local = std::max<std::int64_t>(now, 0) + tz_offset * 60;
  std::int64_t day = local % 86400;
  if (day < 0)
    day += 86400;
  std::string time = fmt::format("{}:{:02}", day / 3600, day / 60 % 60);
  const std::int64_t difference = tz_offset - own_offset;
  if (difference == 0)
    return {std::move(time), tr("Local time")};
  const std::string text =
      difference % 60 == 0 ? fmt::format("{:+} h", difference / 60) : fmt::format("{:+} min", difference);
  if (auto found = core_i18n::translate("Local time, {d}")) {
    const core_i18n::Arg args[] = {{"d", text}};
    return {std::move(time), core_i18n::fill_placeholders(*found, args)};
  }
  return {std::move(time), fmt::format("Local time, {}", text)};
}

void open_mailto(std::string address) {
  std::string link = "mailto:" + address;
  std::string_view trimmed = link;
  while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
    trimmed.remove_suffix(1);
  (void)::ui::open_url(trimmed);
}

AnyElement person_card(const ::ui::Entity<Zel>& root, ::ui::Window& window, ::ui::App& app) {
  const Zel& zel = root.read(app);
  if (!zel.person_card)
    return {};
  const Zoom& z = app.default_global<Zoom>();
  const std::int64_t person = zel.person_card->person;
  const std::int64_t me = zel.my_id().value_or(0);
  const zel_model::Person* record = zel.find_person(person);
  const zel_model::Card* card = nullptr;
  if (auto found = zel.cards_by_person.find(person); found != zel.cards_by_person.end())
    card = &found->second;
  const auto [presence, online] = presence_of(zel, person);
  const ::ui::WeakEntity<Zel> weak = root.downgrade();

  std::string name = zel.person_card->name;
  if (record)
    name = record->guest ? record->name + " (host)" : record->name;
  auto text = ::ui::div()
                  .flex_col()
                  .gap(z.px(2))
                  .flex_grow(1)
                  .flex_shrink(1)
                  .min_w(0)
                  .child(::ui::text(name).text_size(z.px(16)).font_weight(600))
                  .when(record && !record->job.empty(),
                        [&](auto& d) { d.child(::ui::text(record->job).text_size(z.px(14))); })
                  .child(::ui::div()
                             .text_color(tok(Token::TextMuted))
                             .child(::ui::text(person_status(zel, person)).text_size(z.px(12))));
  if (auto status = ooo_text(zel, person); !status.empty())
    text.child(::ui::div().pt(z.px(2)).child(::ui::text(std::move(status)).text_size(z.px(12))));

  auto card_box = ::ui::div()
                      .id("person-card")
                      .flex_col()
                      .child(::ui::div()
                                 .flex_row()
                                 .items_center()
                                 .gap(z.px(16))
                                 .child(::ui::div()
                                            .relative_pos()
                                            .size(z.px(72))
                                            .flex_none()
                                            .child(face(zel, person, zel.person_card->name, z.px(72)))
                                            .child(::ui::div()
                                                       .absolute()
                                                       .right(z.px(1))
                                                       .bottom(z.px(1))
                                                       .p(z.px(2))
                                                       .rounded_full()
                                                       .bg(tok(Token::Raised))
                                                       .child(presence_dot(presence, online, z.px(14)))))
                                 .child(std::move(text)));

  const auto domain = state::domain_for(zel, person).value_or(0);
  const auto email = zel.person_detail_text(person);
  if (person != me && !(record && record->is_bot)) {
    auto actions = ::ui::div().flex_row().pt(z.px(12)).gap(z.px(4));
    actions.child(action_button(
        "card-chat", Icon::Chat, "Chat",
        [person, domain](Zel& zel, auto&) {
          zel.send(c::OpenDirectChat{person, domain});
          zel.person_card.reset();
        },
        weak, z, window, app));
    actions.child(action_button(
        "card-video", Icon::Video, "Video call",
        [person, domain](Zel& zel, auto&) {
          zel.send(c::CallPerson{person, domain, "video"});
          zel.person_card.reset();
        },
        weak, z, window, app));
    actions.child(action_button(
        "card-audio", Icon::Phone, "Call",
        [person, domain](Zel& zel, auto&) {
          zel.send(c::CallPerson{person, domain, "audio"});
          zel.person_card.reset();
        },
        weak, z, window, app));
    if (email) {
      actions.child(action_button(
          "card-email", Icon::Mail, "E-mail",
          [address = *email](Zel& zel, auto&) {
            zel.person_card.reset();
            open_mailto(address);
          },
          weak, z, window, app));
    }
    card_box.child(std::move(actions));
  } else if (person == me) {
    core_ui::button::Button button(::ui::ElementId("card-my-status"), "", {});
    button.hide_label = true;
    button.children.push_back(presence_dot(zel.my_presence, is_online(zel, me), z.px(8)));
    button.children.push_back(
        ::ui::div().flex_grow(1).child(::ui::text(tr(presence_name(zel.my_presence))).text_size(z.px(14))));
    button.children.push_back(icon_element(Icon::ChevRight, z.px(12), tok(Token::TextMuted)));
    button.style.border(1)
        .border_color(tok(Token::Line))
        .rounded(z.px(8))
        .px(z.px(8))
        .gap(z.px(10))
        .h(z.px(32))
        .flex_row()
        .items_center()
        .bg(tok(Token::Line));
    button.on_click = [weak, me](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
      (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
        zel.person_card.reset();
        zel.me_menu = true;
        zel.send(c::LoadPersonCard{me});
        cx.notify();
      });
    };
    card_box.child(::ui::div().pt(z.px(12)).child(button.render(window, app)));
  }

  const bool place = record && !record->place.empty();
  const bool time = card && card->tz_offset;
  if (email || place || time) {
    card_box.child(::ui::div()
                       .pt(z.px(16))
                       .pb(z.px(8))
                       .text_color(tok(Token::TextMuted))
                       .child(::ui::text(tr("Contact details")).text_size(z.px(12))));
    auto rows = ::ui::div().flex_col().gap(z.px(4));
    if (email) {
      rows.child(
          ::ui::div()
              .id("card-mail")
              .cursor_pointer()
              .text_color(tok(Token::Accent))
              .on_click([weak, address = *email](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
                (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
                  zel.person_card.reset();
                  cx.notify();
                });
                open_mailto(address);
              })
              .child(contact_row(Icon::Mail, *email, std::nullopt, z)));
    }
    if (place)
      rows.child(contact_row(Icon::Globe, record->place, std::nullopt, z));
    if (time) {
      auto [clock, caption] =
          local_time_text(zel.clock.unix_now(), *card->tz_offset, zel.clock.utc_offset_minutes());
      rows.child(contact_row(Icon::Clock, std::move(clock), std::move(caption), z));
    }
    card_box.child(std::move(rows));
  }
  return card_box;
}

}  // namespace zel_app::ui
