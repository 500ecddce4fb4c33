#include "lib/ui/animation.h"

#include <algorithm>

namespace ui {

Easing easing::by_code(int code) {
  switch (code) {
    case 0:
      return ease_out_quint;
    case 1:
      return ease_in_cubic;
    case 2:
      return ease_in_out_quad;
    default:
      return linear;
  }
}

Animation::Progress Animation::at(Duration elapsed) const {
  if (duration <= Duration(1))
    return {easing ? easing(1.f) : 1.f, true};
  double raw = static_cast<double>(elapsed.count()) / static_cast<double>(duration.count());
  bool done = false;
  if (repeat) {
    raw = raw - std::floor(raw);
  } else if (raw >= 1) {
    raw = 1;
    done = true;
  }
  raw = std::clamp(raw, 0.0, 1.0);
  const float eased = easing ? easing(static_cast<float>(raw)) : static_cast<float>(raw);
  return {eased, done};
}

}  // namespace ui
