#pragma once

// The body of a tooltip: a short text on a small raised panel in the theme's
// popover colours. The framework places it near the resting pointer; elements
// offer it through `with_tooltip`.

#include <string>

#include "lib/widgets/component.h"

namespace widgets {

class Tooltip : public Component {
 public:
  explicit Tooltip(std::string text) : text_(std::move(text)) {}

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  std::string text_;
};

inline Tooltip tooltip(std::string text) {
  return Tooltip(std::move(text));
}

// What the framework asks for while a tooltip showing `text` is up.
ui::Window::TooltipBuilder tooltip_builder(std::string text);
// Gives `element` (which needs an id) a tooltip showing `text`.
inline ui::Div&& with_tooltip(ui::Div&& element, std::string text) {
  return std::move(element).tooltip(tooltip_builder(std::move(text)));
}

}  // namespace widgets
