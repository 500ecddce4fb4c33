#include "zel/app/ui/room_dialog.h"

#include <algorithm>

#include "lib/widgets/text_input.h"
#include "zel/app/ui/sheet_frame.h"

namespace zel_app::ui {

namespace {

using state::Zel;
using ::ui::AnyElement;
namespace c = zel_model::net::command;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos)
    return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The field and the choice, kept while the dialog is drawn; a new subject starts them afresh.
struct DialogState {
  std::optional<::ui::Entity<widgets::InputState>> input;
  std::optional<std::int64_t> chat;
  std::optional<std::int64_t> team;
  bool whole_team = false;
  bool started = false;
};

AnyElement choice(const char* id,
                  std::string_view label,
                  bool on,
                  const Zoom& z,
                  std::function<void(const ::ui::ClickEvent&, ::ui::Window&, ::ui::App&)> click) {
  return ::ui::div()
      .id(id)
      .role(::ui::Role::CheckBox)
      .selected(on)
      .accessible_name(tr(label))
      .flex_row()
      .items_center()
      .gap(z.px(8))
      .px(z.px(10))
      .py(z.px(6))
      .rounded(z.px(8))
      .border(1)
      .border_color(tok(on ? Token::Accent : Token::Line))
      .when(on, [](auto& d) { d.bg(tok(Token::AccentSoft)); })
      .cursor_pointer()
      .on_click(std::move(click))
      .child(::ui::div().size(z.px(10)).rounded_full().bg(tok(on ? Token::Accent : Token::Line)))
      .child(::ui::text(tr(label)));
}

}  // namespace

std::optional<RoomDialog> room_dialog_of(const Zel& zel) {
  if (!zel.sheet || zel.sheet->kind != state::SheetKind::NewRoom)
    return std::nullopt;
  RoomDialog dialog;
  dialog.domain = zel.sheet->domain;
  dialog.chat = zel.sheet->second;
  if (zel.sheet->id != 0) {
    dialog.team = zel.sheet->id;
  } else if (zel.account) {
    for (const auto& domain : zel.account->domains) {
      if (domain.id != dialog.domain)
        continue;
      for (const auto& team : domain.teams) {
        if (!team.archived) {
          dialog.team = team.id;
          break;
        }
      }
    }
  }
  if (dialog.chat) {
    if (const zel_model::Space* space = zel.find_space(*dialog.chat); space && space->named)
      dialog.name = space->name;
  }
  return dialog;
}

bool commit_room_dialog(Zel& zel, const RoomDialog& dialog, std::string_view name, bool whole_team) {
  const std::string_view clean = trimmed(name);
  if (clean.empty() || !dialog.team)
    return false;
  if (dialog.chat)
    zel.send(c::MakeRoom{*dialog.chat, *dialog.team, std::string(clean), whole_team});
  else
    zel.send(c::CreateTeamRoom{*dialog.team, std::string(clean), {}, whole_team});
  zel.sheet.reset();
  return true;
}

bool is_last_owner(const Zel& zel, std::int64_t team) {
  const auto me = zel.my_id();
  if (!me)
    return false;
  bool owner_of_team = false;
  for (const auto& domain : zel.account->domains) {
    for (const auto& t : domain.teams)
      owner_of_team = owner_of_team || (t.id == team && t.role == "owner");
  }
  auto members = zel.members_by_team.find(team);
  if (!owner_of_team || members == zel.members_by_team.end())
    return false;
  auto mine = std::find_if(members->second.begin(), members->second.end(),
                           [&](const zel_model::Member& m) { return m.id == *me; });
  if (mine == members->second.end() || mine->role != "owner")
    return false;
  return std::count_if(members->second.begin(), members->second.end(),
                       [](const zel_model::Member& m) { return m.role == "owner"; }) == 1;
}

AnyElement room_dialog(const ::ui::Entity<Zel>& root, ::ui::Window& window, ::ui::App& app) {
  const auto dialog = room_dialog_of(root.read(app));
  if (!dialog)
    return {};
  const Zoom& z = app.default_global<Zoom>();
  auto& state =
      window.element_state<DialogState>(window.global_id_of("room-dialog"), [] { return DialogState{}; });
  if (!state.input) {
    state.input = app.new_entity<widgets::InputState>([](::ui::Context<widgets::InputState>&) {
      auto input = widgets::InputState::single_line();
      input.set_placeholder(tr("Room name"));
      return input;
    });
  }
  if (!state.started || state.chat != dialog->chat || state.team != dialog->team) {
    state.started = true;
    state.chat = dialog->chat;
    state.team = dialog->team;
    state.whole_team = false;
    widgets::edit_input(*state.input, app, [&](widgets::InputState& s) { s.set_value(dialog->name); });
    if (dialog->team) {
      (void)root.update(app,
                        [&](Zel& zel, ::ui::Context<Zel>&) { zel.send(c::LoadTeamMembers{*dialog->team}); });
    }
    state.input->read(app).focus_handle().focus(window);
  }
  const auto input = *state.input;
  const auto weak = root.downgrade();
  const auto close = [weak](const auto&, ::ui::Window&, ::ui::App& app) {
    (void)weak.update(app, [](Zel& zel, ::ui::Context<Zel>& cx) {
      zel.sheet.reset();
      cx.notify();
    });
  };
  const auto set_whole = [&state](bool whole) {
    return [&state, whole](const ::ui::ClickEvent&, ::ui::Window& w, ::ui::App&) {
      state.whole_team = whole;
      w.refresh();
    };
  };
  const bool whole = state.whole_team;
  auto sheet =
      sheet_card("room-dialog", dialog->chat ? "Make chat a room" : "New room", Icon::Door, z)
          .child(widgets::text_input(input))
          .child(::ui::text(tr("Who can find it")).text_size(z.px(12)).text_color(tok(Token::TextMuted)))
          .child(::ui::div()
                     .flex_row()
                     .gap(z.px(8))
                     .child(choice("room-whole-team", "Whole team", whole, z, set_whole(true)))
                     .child(choice("room-invited", "Invited only", !whole, z, set_whole(false))));
  if (!dialog->team) {
    sheet.child(::ui::text(tr("There is no team to put the room in."))
                    .text_size(z.px(12))
                    .text_color(tok(Token::CautionStrong)));
  }
  const auto create = [weak, input, whole, subject = *dialog](const ::ui::ClickEvent&, ::ui::Window& w,
                                                              ::ui::App& app) {
    const std::string name = input.read(app).value();
    (void)weak.update(app, [&](Zel& zel, ::ui::Context<Zel>& cx) {
      if (commit_room_dialog(zel, subject, name, whole)) {
        zel.focus.focus(w);
        cx.notify();
      }
    });
  };
  sheet.child(
      ::ui::div()
          .flex_row()
          .justify_end()
          .gap(z.px(8))
          .child(sheet_button("room-cancel", "Cancel", false, z, close))
          .child(sheet_button("room-create", dialog->chat ? "Make room" : "Create", true, z, create)));
  return sheet_backdrop(std::move(sheet));
}

}  // namespace zel_app::ui
