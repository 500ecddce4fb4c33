#include "lib/widgets/scrollbar.h"

#include <algorithm>
#include <memory>

#include "lib/widgets/theme.h"

namespace widgets {
namespace {

constexpr float kWidth = 10;
constexpr float kMinThumb = 24;

struct Drag {
  ui::Bounds track;
  std::optional<float> grab;  // where on the thumb the pointer took it
};

}  // namespace

std::optional<Scrollbar::Thumb> Scrollbar::thumb(float track, float view, float max_offset, float offset) {
  if (max_offset <= 0 || view <= 0 || track <= 0)
    return std::nullopt;
  const float content = view + max_offset;
  const float height = std::clamp(track * view / content, std::min(kMinThumb, track), track);
  const float f = std::clamp(-offset / max_offset, 0.f, 1.f);
  return Thumb{f * (track - height), height};
}

ui::AnyElement Scrollbar::render(ui::Window& window, ui::App& app) {
  const Theme& t = theme(app);
  auto drag = window.element_state<std::shared_ptr<Drag>>(window.global_id_of(id_),
                                                          [] { return std::make_shared<Drag>(); });
  const ui::ScrollHandle handle = handle_;
  const float view = handle.bounds().size.height;
  const auto th = thumb(drag->track.size.height, view, handle.max_offset().y, handle.offset().y);
  auto root = ui::div().id(id_).relative_pos().w(kWidth).h_full().flex_none().bg(
      t.color(ThemeColor::ScrollbarBackground));
  if (th) {
    root.child(
        ui::div()
            .id("thumb")
            .absolute()
            .left(2)
            .right(2)
            .top(th->top)
            .h(th->height)
            .rounded_full()
            .bg(drag->grab ? t.color(ThemeColor::ScrollbarThumbHoverBackground)
                           : t.color(ThemeColor::ScrollbarThumbBackground))
            .hover([&](ui::Refinement& r) { r.bg(t.color(ThemeColor::ScrollbarThumbHoverBackground)); }));
  }
  // Scrolls so that the thumb's top sits at `y` (window coordinates).
  auto scroll_to = [handle, drag](float thumb_top, ui::Window& w) {
    const auto t2 =
        thumb(drag->track.size.height, handle.bounds().size.height, handle.max_offset().y, handle.offset().y);
    if (!t2)
      return;
    const float room = drag->track.size.height - t2->height;
    const float f = room > 0 ? std::clamp((thumb_top - drag->track.top()) / room, 0.f, 1.f) : 0.f;
    handle.set_offset({handle.offset().x, -f * handle.max_offset().y});
    w.refresh();
  };
  root.child(
      ui::canvas(
          [drag](const ui::Bounds& b, ui::Window&, ui::App&) { drag->track = b; },
          [drag, scroll_to, handle](const ui::Bounds& b, ui::Window& w, ui::App&) {
            using P = ui::DispatchPhase;
            w.on_mouse_event<ui::MouseDownEvent>([drag, scroll_to, handle, b](const ui::MouseDownEvent& e,
                                                                              P p, ui::Window& w2, ui::App&) {
              if (p != P::Bubble || e.button != ui::MouseButton::Left || !b.contains(e.position))
                return;
              const auto t2 =
                  thumb(b.size.height, handle.bounds().size.height, handle.max_offset().y, handle.offset().y);
              if (!t2)
                return;
              const float top = b.top() + t2->top;
              if (e.position.y >= top && e.position.y < top + t2->height) {
                drag->grab = e.position.y - top;
              } else {
                // A press on the track moves the thumb's middle there and holds it.
                drag->grab = t2->height / 2;
                scroll_to(e.position.y - *drag->grab, w2);
              }
              w2.stop_propagation();
            });
            w.on_mouse_event<ui::MouseMoveEvent>(
                [drag, scroll_to](const ui::MouseMoveEvent& e, P p, ui::Window& w2, ui::App&) {
                  if (p != P::Capture || !drag->grab)
                    return;
                  if (e.pressed_button != ui::MouseButton::Left) {
                    drag->grab.reset();
                    return;
                  }
                  scroll_to(e.position.y - *drag->grab, w2);
                });
            w.on_mouse_event<ui::MouseUpEvent>(
                [drag](const ui::MouseUpEvent&, P p, ui::Window& w2, ui::App&) {
                  if (p == P::Capture && drag->grab) {
                    drag->grab.reset();
                    w2.refresh();
                  }
                });
          })
          .absolute()
          .inset(0));
  return root;
}

}  // namespace widgets
