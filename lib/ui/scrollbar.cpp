#include <algorithm>

#include "lib/ui/element.h"

namespace ui {

std::optional<ScrollThumb> scroll_thumb(float viewport,
                                        float content,
                                        float offset,
                                        float track,
                                        float min_length) {
  if (content <= viewport + 0.5f || viewport <= 0 || track <= 0)
    return std::nullopt;
  const float length = std::min(track, std::max(min_length, track * viewport / content));
  const float travel = track - length;
  const float max_offset = content - viewport;
  return ScrollThumb{travel * std::clamp(offset / max_offset, 0.f, 1.f), length};
}

Scrollbar::Scrollbar(ElementId id, Source source) : id_(std::move(id)), source_(std::move(source)) {
  absolute().top(0).right(0).bottom(0).w(10);
}

Scrollbar scrollbar(ElementId id, ScrollHandle handle) {
  auto st = handle.state();
  // The handle counts its offset negative (content moved up).
  return Scrollbar(
      std::move(id),
      Scrollbar::Source{[st] { return -st->offset.y; }, [st] { return st->max_offset.y; },
                        [st] { return st->bounds.size.height; },
                        [st](float y) { st->offset.y = -std::clamp(y, 0.f, st->max_offset.y); }});
}

Scrollbar scrollbar(ElementId id, ListState state) {
  return Scrollbar(std::move(id),
                   Scrollbar::Source{[state] { return state.scroll_offset(); },
                                     [state] { return state.max_scroll_offset(); },
                                     [state] { return state.viewport_height(); },
                                     [state](float y) mutable { state.set_scroll_offset(y); }});
}

LayoutId Scrollbar::request_layout(Window& window, App&) {
  return window.layout_engine().request_layout(style_.layout, {});
}

namespace {
struct Drag {
  std::optional<float> grab;  // where on the thumb the press took it
};
}  // namespace

void Scrollbar::prepaint(const Bounds& bounds, Window& window, App&) {
  hitbox_ = window.insert_hitbox(bounds, HitboxBehavior::BlockMouse);
}

void Scrollbar::paint(const Bounds& bounds, Window& window, App&) {
  window.push_id(id_);
  auto& drag = window.element_state<Drag>(window.global_id(), [] { return Drag{}; });
  const float max_offset = source_.max_offset(), viewport = source_.viewport();
  const auto thumb = scroll_thumb(viewport, viewport + max_offset, source_.offset(), bounds.size.height);
  if (thumb) {
    const bool hot = drag.grab || hitbox_.is_hovered(window);
    const Bounds tb{{bounds.left() + 2, bounds.top() + thumb->start}, {bounds.size.width - 4, thumb->length}};
    const float r = tb.size.width / 2;
    window.paint_quad(QuadCmd{tb, Corners<float>::all(r), hot ? thumb_hot_ : thumb_rest_, {}, {}});
    const Hitbox hb = hitbox_;
    auto source = source_;
    Drag* d = &drag;  // element state outlives this frame's listeners
    const ScrollThumb t = *thumb;
    window.on_mouse_event<MouseDownEvent>(
        [hb, source, d, t, bounds](const MouseDownEvent& e, DispatchPhase p, Window& w, App&) {
          if (p != DispatchPhase::Bubble || e.button != MouseButton::Left || !hb.is_hovered(w))
            return;
          const float y = e.position.y - bounds.top();
          if (y >= t.start && y < t.start + t.length) {
            d->grab = y - t.start;
          } else {
            // A page toward the press.
            const float page = source.viewport() * 0.9f;
            source.set_offset(source.offset() + (y < t.start ? -page : page));
          }
          w.stop_propagation();
          w.refresh();
        });
    window.on_mouse_event<MouseMoveEvent>(
        [source, d, t, bounds](const MouseMoveEvent& e, DispatchPhase p, Window& w, App&) {
          if (p != DispatchPhase::Capture || !d->grab)
            return;
          const float travel = bounds.size.height - t.length;
          if (travel <= 0)
            return;
          const float start = std::clamp(e.position.y - bounds.top() - *d->grab, 0.f, travel);
          source.set_offset(start / travel * source.max_offset());
          w.refresh();
        });
  }
  window.on_mouse_event<MouseUpEvent>([d = &drag](const MouseUpEvent&, DispatchPhase p, Window& w, App&) {
    if (p != DispatchPhase::Capture || !d->grab)
      return;
    d->grab.reset();
    w.refresh();
  });
  window.pop_id();
}

}  // namespace ui
