#pragma once

// The placeholder of a pane with nothing to show: an optional picture, a
// title, an optional message and an optional action, stacked and centred.

#include <optional>
#include <string>
#include <variant>

#include "lib/ui/element.h"

namespace core_ui::state_view {

struct Fill {};
struct Top {
  float padding = 0;
};

struct EmptyState {
  std::variant<Fill, Top> placement;
  std::string title;
  std::optional<std::string> message;
  ui::AnyElement picture;
  ui::AnyElement action;

  // Consumes the placeholder.
  ui::AnyElement render(ui::Window& window, ui::App& app);
};

}  // namespace core_ui::state_view
