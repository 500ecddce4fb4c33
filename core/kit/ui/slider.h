#pragma once

// The kit's value slider: a record the caller builds on every render with its
// current value, drawn by the component library's slider, whose state lives
// under the slider's id. The user's changes go to `on_change`; a value
// changed elsewhere moves the thumb, unless it differs by less than half a
// step from what the user is dragging.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "lib/ui/element.h"
#include "lib/widgets/slider.h"

namespace core_ui::slide {

using ChangeFn = std::function<void(float value, ui::Window&, ui::App&)>;

// The slider state of one slider and the subscription that reports its changes.
struct Held {
  ui::Entity<widgets::SliderState> state;
  std::shared_ptr<ChangeFn> on_change;  // the latest render's
  ui::Subscription changes;
};

struct Slide {
  std::string id;
  std::optional<std::string> name;
  std::shared_ptr<const ChangeFn> on_change;
  float min = 0;
  float max = 100;
  float step = 1;
  float value = 0;
  bool disabled = false;

  // Consumes the slider.
  ui::AnyElement render(ui::Window& window, ui::App& app);
};

}  // namespace core_ui::slide
