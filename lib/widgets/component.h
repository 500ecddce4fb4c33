#pragma once

// A component is a value built for one frame that renders into elements when
// laid out: `render` runs once, the element it gives is laid out, prepainted
// and painted in its place.

#include "lib/ui/element.h"

namespace widgets {

class Component : public ui::Element {
 public:
  ui::LayoutId request_layout(ui::Window& window, ui::App& app) override {
    child_ = render(window, app);
    return child_.request_layout(window, app);
  }
  void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override {
    child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
  }
  void paint(const ui::Bounds&, ui::Window& window, ui::App& app) override { child_.paint(window, app); }

 protected:
  virtual ui::AnyElement render(ui::Window& window, ui::App& app) = 0;

 private:
  ui::AnyElement child_;
};

// Sizes shared by the controls.
enum class ControlSize : std::uint8_t { XSmall, Small, Medium, Large };

}  // namespace widgets
