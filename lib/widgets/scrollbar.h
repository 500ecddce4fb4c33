#pragma once

// The themed vertical scrollbar: the framework's scrollbar (thumb, drag and
// track paging) on a track in the theme's colours, for a scroll handle or a list.

#include "lib/widgets/component.h"

namespace widgets {

class Scrollbar : public Component {
 public:
  Scrollbar(ui::ElementId id, ui::ScrollHandle handle) : id_(std::move(id)), handle_(std::move(handle)) {}
  Scrollbar(ui::ElementId id, ui::ListState list) : id_(std::move(id)), list_(std::move(list)) {}

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  ui::ElementId id_;
  std::optional<ui::ScrollHandle> handle_;
  std::optional<ui::ListState> list_;
};

inline Scrollbar scrollbar(ui::ElementId id, ui::ScrollHandle handle) {
  return Scrollbar(std::move(id), std::move(handle));
}
inline Scrollbar scrollbar(ui::ElementId id, ui::ListState list) {
  return Scrollbar(std::move(id), std::move(list));
}

}  // namespace widgets
