// Which of the root state's editors a formatting key, a toolbar button or the
// send key means: the one holding the window's focus, else the conversation
// composer.

#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::state {

void make_other_composers(Zel& zel, ::ui::Context<Zel>& cx) {
  const auto make = [&](const char* placeholder, std::uint8_t kind) {
    return cx->new_entity<compose::MessageBox>([&](::ui::Context<compose::MessageBox>&) {
      compose::MessageBox box(placeholder, kind);
      box.new_line_on_enter = kind == compose::kNoteEditor || zel.ctrl_enter;
      return box;
    });
  };
  zel.space_composer = make("Write a message", 1);
  zel.note_editor = make("Write a note", compose::kNoteEditor);
  zel.reply_composer = make("Reply", 3);
  if (zel.composer)
    zel.composer->update(cx.app(), [&](compose::MessageBox& box, ::ui::Context<compose::MessageBox>&) {
      box.new_line_on_enter = zel.ctrl_enter;
    });
  for (const auto* box : {&*zel.space_composer, &*zel.reply_composer}) {
    zel.other_composer_events.push_back(
        cx.subscribe<events::Pen>(*box, [](Zel& self, const auto&, const events::Pen& event,
                                           ::ui::Context<Zel>& cx) { self.on_composer_event(event, cx); }));
  }
}

const ::ui::Entity<compose::MessageBox>* Zel::composer_of(std::uint8_t kind) const {
  const std::optional<::ui::Entity<compose::MessageBox>>* found = kind == 1   ? &space_composer
                                                                  : kind == 2 ? &note_editor
                                                                  : kind == 3 ? &reply_composer
                                                                              : &composer;
  return *found ? &**found : nullptr;
}

std::uint8_t Zel::focused_composer_kind(const ::ui::Window& window, ::ui::App& app, bool with_note) const {
  if (!window.focused())
    return 0;
  const auto holds_focus = [&](std::uint8_t kind) {
    const auto* box = composer_of(kind);
    return box && box->read(app).focus.is_focused(window);
  };
  // The order matters only in that the conversation composer is the fallback.
  if (with_note && holds_focus(compose::kNoteEditor))
    return compose::kNoteEditor;
  if (holds_focus(3))
    return 3;
  if (holds_focus(1))
    return 1;
  return 0;
}

void Zel::route_composer_action(std::uint8_t code, ::ui::Window& window, ::ui::Context<Zel>& cx) {
  run_editor_action(focused_composer_kind(window, cx.app(), true), code, window, cx);
}

void Zel::run_editor_action(std::uint8_t kind,
                            std::uint8_t code,
                            ::ui::Window& window,
                            ::ui::Context<Zel>& cx) {
  const auto* box = composer_of(kind);
  if (!box || code > static_cast<std::uint8_t>(compose::Format::Link))
    return;
  box->update(cx.app(), [&](compose::MessageBox& editor, ::ui::Context<compose::MessageBox>& bcx) {
    editor.focus.focus(window);
    editor.format(static_cast<compose::Format>(code), bcx);
  });
  cx.notify();
}

void Zel::send_from_focused_composer(::ui::Window& window, ::ui::Context<Zel>& cx) {
  const auto* box = composer_of(focused_composer_kind(window, cx.app(), false));
  if (!box)
    return;
  box->update(cx.app(),
              [](compose::MessageBox& b, ::ui::Context<compose::MessageBox>& bcx) { b.submit(bcx); });
}

void Zel::apply_send_key_preference(::ui::Context<Zel>& cx) {
  for (std::uint8_t kind : {0, 1, 3}) {
    if (const auto* box = composer_of(kind))
      box->update(cx.app(), [&](compose::MessageBox& b, ::ui::Context<compose::MessageBox>& bcx) {
        b.new_line_on_enter = ctrl_enter;
        bcx.notify();
      });
  }
}

void Zel::set_send_key_preference(bool ctrl_enter_sends, ::ui::Context<Zel>& cx) {
  ctrl_enter = ctrl_enter_sends;
  apply_send_key_preference(cx);
  cx.notify();
}

}  // namespace zel_app::ui::state
