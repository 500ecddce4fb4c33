#pragma once

// A vertical scrollbar bound to a scroll handle: its thumb shows the part in
// view and can be dragged; a press on the track pages toward the press.

#include "lib/widgets/component.h"

namespace widgets {

class Scrollbar : public Component {
 public:
  Scrollbar(ui::ElementId id, ui::ScrollHandle handle) : id_(std::move(id)), handle_(std::move(handle)) {}

  // The thumb's top and height along a track of `track` pixels (none when all is in view).
  struct Thumb {
    float top = 0, height = 0;
  };
  static std::optional<Thumb> thumb(float track, float view, float max_offset, float offset);

 protected:
  ui::AnyElement render(ui::Window& window, ui::App& app) override;

 private:
  ui::ElementId id_;
  ui::ScrollHandle handle_;
};

inline Scrollbar scrollbar(ui::ElementId id, ui::ScrollHandle handle) {
  return Scrollbar(std::move(id), std::move(handle));
}

}  // namespace widgets
