#include "core/kit/ui/named_field.h"

#include <spdlog/spdlog.h>

#include "core/kit/ui/field.h"
#include "core/kit/ui/field_actions.h"
#include "lib/ui/keymap.h"
#include "lib/widgets/bindings.h"
#include "lib/widgets/text_input.h"

namespace core_ui::field {

NamedField::NamedField(std::string_view name, std::string placeholder)
    : placeholder(std::move(placeholder)), name(name) {
  focus.tab_stop(false);
}

void NamedField::set_text(std::string value, ui::Context<NamedField>& cx) {
  text = value;
  pending_text = std::move(value);
  cx.notify();
}

void NamedField::set_placeholder(std::string value, ui::Context<NamedField>& cx) {
  placeholder = std::move(value);
  placeholder_changed = true;
  cx.notify();
}

ui::AnyElement NamedField::render(ui::Window& window, ui::Context<NamedField>& cx) {
  ui::App& app = cx.app();
  if (!state) {
    state = app.new_entity<widgets::InputState>([&](ui::Context<widgets::InputState>&) {
      auto s = multi_line ? widgets::InputState::multi_line() : widgets::InputState::single_line();
      s.masked(masked);
      s.set_value(text);
      s.set_placeholder(placeholder);
      return s;
    });
  }
  const ui::Entity<widgets::InputState> input = *state;
  if (focus.is_focused(window))
    input.read(app).focus_handle().focus(window);
  std::optional<std::string> new_text = std::exchange(pending_text, std::nullopt);
  std::optional<std::string> new_placeholder;
  if (std::exchange(placeholder_changed, false))
    new_placeholder = placeholder;
  if (new_text)
    widgets::edit_input(input, app, [&](widgets::InputState& s) { s.set_value(*new_text); });
  if (new_placeholder)
    input.update(app, [&](widgets::InputState& s, ui::Context<widgets::InputState>& icx) {
      s.set_placeholder(*new_placeholder);
      icx.notify();
    });

  auto frame = multi_line ? Frame::area("area", input, compact) : Frame::make("line", input, masked, compact);
  auto next = [](ui::Window& w) { w.focus_next(); };
  auto previous = [](ui::Window& w) { w.focus_prev(); };
  auto wrapper =
      ui::div()
          .id(ui::ElementId::child(ui::ElementId(static_cast<std::int64_t>(cx.entity().id())), "field"))
          .w_full()
          .track_focus(focus)
          .on_action<widgets::input::Indent>(
              [next](const widgets::input::Indent&, ui::Window& w, ui::App&) { next(w); })
          .on_action<widgets::input::Outdent>(
              [previous](const widgets::input::Outdent&, ui::Window& w, ui::App&) { previous(w); })
          .on_action<NextField>([next](const NextField&, ui::Window& w, ui::App&) { next(w); })
          .on_action<PreviousField>(
              [previous](const PreviousField&, ui::Window& w, ui::App&) { previous(w); });
  std::string error;
  if (ui::KeyContext::parse(name, &error))
    wrapper.key_context(name);
  else
    spdlog::warn("core_ui::field: {} is not a key context: {}", name, error);
  return std::move(wrapper).child(std::move(frame));
}

}  // namespace core_ui::field
