#pragma once

// The element of a text input or text area over its `InputState`: typing
// (through the platform's input method bridge, with pre-edit text shown
// underlined), caret moves by character, word and line, selection by pointer
// and keyboard, clipboard, undo and redo.

#include <optional>

#include "lib/ui/app.h"
#include "lib/widgets/component.h"
#include "lib/widgets/input_state.h"

namespace widgets {

// How long the blinking caret of a focused input shows, and then hides.
inline constexpr ui::Duration kCaretBlinkHalf = std::chrono::milliseconds(500);

class TextInput : public Component {
 public:
  explicit TextInput(ui::Entity<InputState> state) : state_(std::move(state)) {}
  // Shown before the text (a search icon...).
  TextInput&& prefix(ui::AnyElement e) {
    prefix_ = std::move(e);
    return std::move(*this);
  }
  TextInput&& size(ControlSize s) {
    size_ = s;
    return std::move(*this);
  }
  // A text area's height; single-line inputs take their size's height.
  TextInput&& height(float h) {
    height_ = h;
    return std::move(*this);
  }
  // Off: the input draws no border and no background of its own (it sits in
  // a surface that has them).
  TextInput&& appearance(bool on) {
    appearance_ = on;
    return std::move(*this);
  }
  TextInput&& disabled(bool on = true) {
    disabled_ = on;
    return std::move(*this);
  }
  TextInput&& refine(ui::Refinement r) {
    refine_.merge(r);
    return std::move(*this);
  }

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  ui::Entity<InputState> state_;
  ui::AnyElement prefix_;
  ControlSize size_ = ControlSize::Medium;
  std::optional<float> height_;
  bool disabled_ = false;
  bool appearance_ = true;
  ui::Refinement refine_;
};

inline TextInput text_input(ui::Entity<InputState> state) {
  return TextInput(std::move(state));
}

// Runs `f` on the state as one edit: an `InputChanged` event follows when the text changed.
void edit_input(const ui::Entity<InputState>& state, ui::App& app, const std::function<void(InputState&)>& f);

}  // namespace widgets
