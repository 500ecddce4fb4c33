#pragma once

// A horizontal slider over a state entity (range, step, value). Pressing or
// dragging on the track, or the arrow keys, set the value; a `SliderChanged`
// event carries each new value.

#include <string>

#include "lib/ui/app.h"
#include "lib/widgets/component.h"

namespace widgets {

struct SliderChanged {
  float value = 0;
};

class SliderState {
 public:
  SliderState(float min, float max, float step, float value) : min_(min), max_(max), step_(step) {
    set(value);
  }
  float value() const { return value_; }
  float min() const { return min_; }
  float max() const { return max_; }
  float step() const { return step_; }
  // Clamped to the range and put on a step; returns whether the value changed.
  bool set(float value);
  // The value's place along the track, 0..1.
  float fraction() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0; }

 private:
  float min_, max_, step_;
  float value_ = 0;
};

// Sets the value as the user did: notifies and emits `SliderChanged` when it changed.
void set_slider_value(const ui::Entity<SliderState>& state, ui::App& app, float value);

class Slider : public Component {
 public:
  Slider(ui::ElementId id, ui::Entity<SliderState> state) : id_(std::move(id)), state_(std::move(state)) {}
  Slider&& name(std::string n) {
    name_ = std::move(n);
    return std::move(*this);
  }
  Slider&& disabled(bool on = true) {
    disabled_ = on;
    return std::move(*this);
  }

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  ui::ElementId id_;
  ui::Entity<SliderState> state_;
  std::string name_;
  bool disabled_ = false;
};

inline Slider slider(ui::ElementId id, ui::Entity<SliderState> state) {
  return Slider(std::move(id), std::move(state));
}

}  // namespace widgets
