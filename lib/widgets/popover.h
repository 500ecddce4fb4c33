#pragma once

// A popover: a trigger and a panel that opens beside it. The panel's content
// is built each frame while it is open; Escape or a press outside closes it and
// focus goes back to where it was. The open state is the popover's own, or the
// caller's when given (`open` with `on_open_change`).

#include <functional>
#include <optional>

#include "lib/widgets/component.h"

namespace widgets {

class Popover : public Component {
 public:
  using ContentFn = std::function<ui::AnyElement(ui::Window&, ui::App&)>;
  using OpenChangeFn = std::function<void(bool open, ui::Window&, ui::App&)>;
  explicit Popover(ui::ElementId id) : id_(std::move(id)) {}
  Popover&& trigger(ui::AnyElement e) {
    trigger_ = std::move(e);
    return std::move(*this);
  }
  Popover&& content(ContentFn f) {
    content_ = std::move(f);
    return std::move(*this);
  }
  // The corner of the panel that sits at the trigger: TopLeft opens below to the right.
  Popover&& anchor(ui::Corner c) {
    anchor_ = c;
    return std::move(*this);
  }
  Popover&& open(bool on) {
    controlled_ = on;
    return std::move(*this);
  }
  Popover&& on_open_change(OpenChangeFn f) {
    on_open_change_ = std::move(f);
    return std::move(*this);
  }

  // Closes the popover `id` (in the current id scope) of `window`, as Escape would.
  static void dismiss(ui::Window& window, ui::App& app, const ui::ElementId& id);
  // The same by the popover's global id (`window.global_id_of(id)` taken while it was drawn).
  static void dismiss_global(ui::Window& window, ui::App& app, std::uint64_t global);

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  ui::ElementId id_;
  ui::AnyElement trigger_;
  ContentFn content_;
  ui::Corner anchor_ = ui::Corner::TopLeft;
  std::optional<bool> controlled_;
  OpenChangeFn on_open_change_;
};

inline Popover popover(ui::ElementId id) {
  return Popover(std::move(id));
}

// The panel every floating surface shares: popover colours, border, radius and shadow.
ui::Div floating_panel(const ui::App& app);

}  // namespace widgets
