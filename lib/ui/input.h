#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lib/ui/geometry.h"

namespace ui {

struct Modifiers {
  bool control = false;
  bool alt = false;
  bool shift = false;
  bool platform = false;  // the Windows / Super key
  bool function = false;
  bool any() const { return control || alt || shift || platform || function; }
  bool operator==(const Modifiers&) const = default;
};

// One key press as bindings see it: the key's name ("a", "8", "enter",
// "left", lower case), the character it produced on the current layout (if
// any), and for digit-row keys the digit of that position whatever the layout
// types there.
struct Keystroke {
  Modifiers modifiers;
  std::string key;
  std::optional<std::string> key_char;
  std::optional<std::string> position;

  // "ctrl-shift-8", "ctrl--", "secondary-k"; fails with a short text.
  static std::optional<Keystroke> parse(std::string_view text, std::string* error = nullptr);
  // The text form bindings are written in ("ctrl-shift-8").
  std::string unparse() const;
  bool operator==(const Keystroke&) const = default;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward };

enum class DispatchPhase : std::uint8_t { Capture, Bubble };

struct MouseDownEvent {
  MouseButton button = MouseButton::Left;
  Point position;
  Modifiers modifiers;
  int click_count = 1;
};

struct MouseUpEvent {
  MouseButton button = MouseButton::Left;
  Point position;
  Modifiers modifiers;
  int click_count = 1;
};

struct MouseMoveEvent {
  Point position;
  std::optional<MouseButton> pressed_button;
  Modifiers modifiers;
};

struct ScrollWheelEvent {
  Point position;
  Point delta;
  bool precise = true;  // pixels; else lines
  Modifiers modifiers;
  // Pixels, taking `line_height` per line.
  Point pixel_delta(float line_height) const {
    return precise ? delta : Point{delta.x * line_height, delta.y * line_height};
  }
};

struct PinchEvent {
  Point position;
  float delta = 0;  // scale change
  Modifiers modifiers;
};

// A finger or pen held still on one spot (touch and pen only).
struct LongPressEvent {
  Point position;
  enum class Phase : std::uint8_t { Start, End } phase = Phase::Start;
};

struct FileDropEvent {
  Point position;
  std::vector<std::string> paths;
};

struct ClickEvent {
  MouseDownEvent down;
  MouseUpEvent up;
};

struct KeyDownEvent {
  Keystroke keystroke;
  bool is_held = false;
};

struct KeyUpEvent {
  Keystroke keystroke;
};

}  // namespace ui
