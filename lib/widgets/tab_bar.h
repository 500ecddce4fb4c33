#pragma once

// A row of tabs; a click (or Enter/Space on the focused tab) calls back with its index.

#include <functional>
#include <vector>

#include "lib/widgets/component.h"

namespace widgets {

struct TabItem {
  ui::AnyElement content;
  int weight = 500;
};

class TabBar : public Component {
 public:
  using ClickFn = std::function<void(std::size_t index, ui::Window&, ui::App&)>;
  explicit TabBar(ui::ElementId id) : id_(std::move(id)) {}
  TabBar&& item(TabItem item) {
    items_.push_back(std::move(item));
    return std::move(*this);
  }
  TabBar&& selected(std::size_t index) {
    selected_ = index;
    return std::move(*this);
  }
  TabBar&& on_click(ClickFn f) {
    on_click_ = std::move(f);
    return std::move(*this);
  }
  // Large (36 px) or medium (32 px).
  TabBar&& size(ControlSize s) {
    size_ = s;
    return std::move(*this);
  }
  TabBar&& refine(ui::Refinement r) {
    refine_.merge(r);
    return std::move(*this);
  }

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  ui::ElementId id_;
  std::vector<TabItem> items_;
  std::size_t selected_ = 0;
  ClickFn on_click_;
  ControlSize size_ = ControlSize::Medium;
  ui::Refinement refine_;
};

inline TabBar tab_bar(ui::ElementId id) {
  return TabBar(std::move(id));
}

}  // namespace widgets
