#pragma once

// An on/off switch (element id "{id}-switch"); a click (or Space) calls back
// with the new state. Without a callback it only shows the state.

#include <functional>
#include <string>

#include "lib/widgets/component.h"

namespace widgets {

class Switch : public Component {
 public:
  using ChangeFn = std::function<void(bool on, ui::Window&, ui::App&)>;
  explicit Switch(std::string id) : id_(std::move(id)) {}
  Switch&& on(bool value) {
    on_ = value;
    return std::move(*this);
  }
  Switch&& label(std::string text) {
    label_ = std::move(text);
    return std::move(*this);
  }
  Switch&& disabled(bool value = true) {
    disabled_ = value;
    return std::move(*this);
  }
  Switch&& on_change(ChangeFn f) {
    on_change_ = std::move(f);
    return std::move(*this);
  }

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  std::string id_;
  std::string label_;
  bool on_ = false;
  bool disabled_ = false;
  ChangeFn on_change_;
};

inline Switch switch_(std::string id) {
  return Switch(std::move(id));
}

}  // namespace widgets
