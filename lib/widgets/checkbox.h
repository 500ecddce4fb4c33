#pragma once

// A checkbox with an optional label; a click (or Space) calls back with the new state.

#include <functional>
#include <string>

#include "lib/widgets/component.h"

namespace widgets {

class Checkbox : public Component {
 public:
  using ChangeFn = std::function<void(bool checked, ui::Window&, ui::App&)>;
  explicit Checkbox(ui::ElementId id) : id_(std::move(id)) {}
  Checkbox&& label(std::string text) {
    label_ = std::move(text);
    return std::move(*this);
  }
  Checkbox&& checked(bool on) {
    checked_ = on;
    return std::move(*this);
  }
  Checkbox&& disabled(bool on = true) {
    disabled_ = on;
    return std::move(*this);
  }
  Checkbox&& on_click(ChangeFn f) {
    on_click_ = std::move(f);
    return std::move(*this);
  }

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  ui::ElementId id_;
  std::string label_;
  bool checked_ = false;
  bool disabled_ = false;
  ChangeFn on_click_;
};

inline Checkbox checkbox(ui::ElementId id) {
  return Checkbox(std::move(id));
}

}  // namespace widgets
