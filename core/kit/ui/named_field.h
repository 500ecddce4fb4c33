#pragma once

// A named text entry of the app (the search field, a poll's question, a
// channel's name...) kept as an entity of its own. It makes the library's
// input state on its first frame, pushes text and placeholders set by the app
// into it, hands its own focus on to the input, draws it through the kit's
// field frame and moves on to the next or previous field with Tab and
// Shift+Tab. The typed text lives in the input state; `text` is only what the
// app last set.

#include <optional>
#include <string>
#include <string_view>

#include "lib/ui/element.h"
#include "lib/widgets/input_state.h"

namespace core_ui::field {

class NamedField {
 public:
  // `Field::new`: an empty text, the placeholder, a focus handle of its own.
  NamedField(std::string_view name, std::string placeholder);

  // Shown from the next frame on, replacing what was typed.
  void set_text(std::string text, ui::Context<NamedField>& cx);
  void set_placeholder(std::string text, ui::Context<NamedField>& cx);

  ui::AnyElement render(ui::Window& window, ui::Context<NamedField>& cx);

  std::optional<ui::Entity<widgets::InputState>> state;
  std::string text;
  std::optional<std::string> pending_text;
  ui::FocusHandle focus;
  std::string placeholder;
  std::string_view name;  // also the key context of the field
  bool multi_line = false;
  bool masked = false;
  bool compact = false;
  bool placeholder_changed = false;
};

}  // namespace core_ui::field
