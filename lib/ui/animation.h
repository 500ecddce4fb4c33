#pragma once

// Easing curves and timed animations. Time comes from the app's dispatcher
// clock, so tests move it by hand.

#include <chrono>
#include <cmath>
#include <functional>

#include "lib/ui/executor.h"

namespace ui {

using Easing = std::function<float(float)>;

namespace easing {
inline float ease_out_quint(float p) {
  return 1 - std::pow(1 - p, 5.f);
}
inline float ease_in_cubic(float p) {
  return p * p * p;
}
inline float ease_in_out_quad(float p) {
  return p < 0.5f ? 2 * p * p : 1 - std::pow(-2 * p + 2, 2.f) / 2;
}
inline float linear(float p) {
  return p;
}
// The kit's curve codes: 0 ease-out quintic, 1 ease-in cubic, 2 ease-in-out quadratic, 3 linear.
Easing by_code(int code);
}  // namespace easing

struct Animation {
  Duration duration{};
  bool repeat = false;
  Easing easing = easing::linear;

  Animation() = default;
  Animation(Duration d, Easing e = easing::linear, bool repeating = false)
      : duration(d), repeat(repeating), easing(std::move(e)) {}
  Animation repeating() const {
    Animation a = *this;
    a.repeat = true;
    return a;
  }

  // The eased progress `elapsed` into the animation and whether it is over.
  // Zero (or shorter than a nanosecond) durations are over at once at 1.
  struct Progress {
    float t = 1;
    bool done = true;
  };
  Progress at(Duration elapsed) const;
};

}  // namespace ui
