#include "zel/app/ui/settings_panel.h"

#include <fmt/format.h>

#include "lib/widgets/text_input.h"
#include "zel/app/ui/icons.h"
#include "zel/app/ui/people.h"
#include "zel/app/ui/view.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;
namespace c = zel_model::net::command;

// The group-name field and the space it was filled for: another space refills it.
struct NameField {
  std::optional<::ui::Entity<widgets::InputState>> input;
  std::int64_t space = -1;
};

AnyElement icon_chip(Icon icon, std::string_view text, const Zoom& z) {
  return ::ui::div()
      .flex_row()
      .items_center()
      .gap(z.px(6))
      .text_size(z.px(12))
      .text_color(tok(Token::TextMuted))
      .child(icon_element(icon, z.px(12), tok(Token::TextMuted)))
      .child(::ui::text(tr(text)));
}

AnyElement text_button(::ui::ElementId id,
                       std::optional<Icon> icon,
                       std::string_view label,
                       const Zoom& z,
                       std::function<void(const ::ui::ClickEvent&, ::ui::Window&, ::ui::App&)> click) {
  auto button = ::ui::div()
                    .id(std::move(id))
                    .role(::ui::Role::Button)
                    .accessible_name(tr(label))
                    .flex_row()
                    .flex_none()
                    .items_center()
                    .gap(z.px(6))
                    .px(z.px(10))
                    .h(z.px(28))
                    .rounded(z.px(8))
                    .cursor_pointer()
                    .text_size(z.px(13))
                    .hover([](auto& s) { s.bg(tok(Token::FillSelectedAlt)); })
                    .on_click(std::move(click));
  if (icon)
    button.child(icon_element(*icon, z.px(14), tok(Token::TextMuted)));
  return button.child(::ui::text(tr(label)));
}

// Runs `f` on the root state and redraws it.
template <class F>
auto act(const ::ui::WeakEntity<Zel>& weak, F f) {
  return [weak, f = std::move(f)](const ::ui::ClickEvent&, ::ui::Window&, ::ui::App& app) {
    (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
      f(zel);
      cx.notify();
    });
  };
}

}  // namespace

void toggle_settings_panel(Zel& zel, std::int64_t space, std::int64_t domain, ::ui::Context<Zel>& cx) {
  if (zel.settings_panel == space) {
    zel.settings_panel.reset();
  } else {
    zel.send(c::LoadDomainPeople{domain});
    zel.settings_panel = space;
  }
  cx.notify();
}

AnyElement settings_panel(const ::ui::Entity<Zel>& root,
                          const zel_model::Conversation& conversation,
                          ::ui::Window& window,
                          ::ui::App& app) {
  const Zel& zel = root.read(app);
  if (zel.settings_panel != conversation.space)
    return {};
  const std::int64_t id = conversation.space;
  const Zoom& z = app.default_global<Zoom>();
  const auto weak = root.downgrade();
  const zel_model::Space* space = zel.find_space(id);
  auto panel = ::ui::div()
                   .id("settings-panel")
                   .flex_col()
                   .flex_none()
                   .gap(z.px(8))
                   .px(z.px(20))
                   .py(z.px(12))
                   .bg(tok(Token::FillSelected))
                   .border_b(1)
                   .border_color(tok(Token::Line));

  if (space && space->kind == "direct" && (space->group || space->members > 2)) {
    auto& field =
        window.element_state<NameField>(window.global_id_of("space-name"), [] { return NameField{}; });
    if (!field.input) {
      field.input = app.new_entity<widgets::InputState>([](::ui::Context<widgets::InputState>&) {
        auto state = widgets::InputState::single_line();
        state.set_placeholder(tr("Group name"));
        return state;
      });
    }
    if (field.space != id) {
      field.space = id;
      const std::string start = space->named ? space->name : std::string();
      widgets::edit_input(*field.input, app, [&](widgets::InputState& s) { s.set_value(start); });
    }
    const auto input = *field.input;
    auto names = ::ui::div().flex_row().items_center().gap(z.px(6)).child(
        text_button(::ui::ElementId("save-name", static_cast<std::size_t>(id)), Icon::Pencil,
                    space->named ? "Rename" : "Name", z, act(weak, [id, input, &app](Zel& zel) {
                      zel.send(c::RenameSpace{id, input.read(app).value()});
                    })));
    if (space->named) {
      names.child(text_button(::ui::ElementId("clear-name", static_cast<std::size_t>(id)), std::nullopt,
                              "Back to names", z, act(weak, [id, input, &app](Zel& zel) {
                                widgets::edit_input(input, app,
                                                    [](widgets::InputState& s) { s.set_value(""); });
                                zel.send(c::RenameSpace{id, ""});
                              })));
      names.child(::ui::div()
                      .flex_1()
                      .min_w(0)
                      .text_size(z.px(12))
                      .text_color(tok(Token::TextMuted))
                      .child(::ui::text(tr_fill("now: {}", space->name)).truncate()));
    }
    panel.child(::ui::div()
                    .flex_col()
                    .gap(z.px(8))
                    .child(icon_chip(Icon::Users, "Group", z))
                    .child(::ui::div()
                               .flex_row()
                               .items_center()
                               .gap(z.px(10))
                               .child(::ui::div()
                                          .id(::ui::ElementId("space-picture", static_cast<std::size_t>(id)))
                                          .size(z.px(44))
                                          .flex_none()
                                          .rounded_full()
                                          .overflow_hidden()
                                          .flex()
                                          .items_center()
                                          .justify_center()
                                          .bg(tok(Token::Raised))
                                          .border(1)
                                          .border_color(tok(Token::Faint))
                                          .child(icon_element(Icon::Users, z.px(18), tok(Token::TextMuted))))
                               .child(::ui::div()
                                          .flex_col()
                                          .flex_1()
                                          .min_w(0)
                                          .gap(z.px(4))
                                          .child(widgets::text_input(input))
                                          .child(std::move(names)))));
  }

  const std::string_view who = !space                    ? "Who is in the channel"
                               : space->kind == "room"   ? "Who is in the room"
                               : space->kind == "direct" ? "Who is in the conversation"
                                                         : "Who is in the channel";
  panel.child(icon_chip(Icon::Users, who, z));
  auto picker = ::ui::div().flex_row().flex_wrap().gap(z.px(4));
  if (auto people = zel.people_by_domain.find(conversation.domain); people != zel.people_by_domain.end()) {
    for (const auto& person : people->second) {
      if (person.is_bot)
        continue;
      const bool member = std::any_of(conversation.people.begin(), conversation.people.end(),
                                      [&](const zel_model::Who& w) { return w.id == person.id; });
      const std::int64_t pid = person.id;
      picker.child(::ui::div()
                       .id(::ui::ElementId(fmt::format("m-{}-{}", id, pid)))
                       .role(::ui::Role::CheckBox)
                       .selected(member)
                       .accessible_name(person.name)
                       .flex_row()
                       .items_center()
                       .gap(z.px(4))
                       .h(z.px(28))
                       .pl(z.px(4))
                       .pr(z.px(12))
                       .rounded_full()
                       .border(1)
                       .text_size(z.px(12))
                       .cursor_pointer()
                       .border_color(tok(member ? Token::Accent : Token::Line))
                       .text_color(tok(member ? Token::Accent : Token::Text))
                       .when(member, [](auto& d) { d.bg(tok(Token::AccentSoft)); })
                       .on_click(act(weak,
                                     [id, pid, member](Zel& zel) {
                                       zel.send(c::ChangeSpaceMember{id, pid, member});
                                     }))
                       .child(person_avatar(zel, zel_model::Who{pid, person.name}, z.px(18)))
                       .child(::ui::text(person.name)));
    }
  }
  panel.child(std::move(picker));

  if (!(space && space->general)) {
    const auto leave = [](std::int64_t id, bool archive) {
      return [id, archive](Zel& zel) {
        if (archive)
          zel.send(c::ArchiveSpace{id, true});
        else
          zel.send(c::ChangeSpaceMember{id, std::nullopt, true});
        zel.settings_panel.reset();
        zel.place = state::Place{};
        zel.open_thread.reset();
      };
    };
    panel.child(::ui::div()
                    .flex_row()
                    .gap(z.px(6))
                    .pt(z.px(4))
                    .child(text_button(::ui::ElementId("leave"), Icon::LogOut, "Leave", z,
                                       act(weak, leave(id, false))))
                    .child(text_button(::ui::ElementId("archive"), Icon::Archive, "Archive", z,
                                       act(weak, leave(id, true)))));
  }
  return panel;
}

}  // namespace zel_app::ui
