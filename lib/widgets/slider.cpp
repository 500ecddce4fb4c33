#include "lib/widgets/slider.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "lib/widgets/focus.h"
#include "lib/widgets/theme.h"

namespace widgets {
namespace {

constexpr float kThumb = 16;

// The track's bounds of the last frame and whether a drag is on, kept per slider.
struct Track {
  ui::Bounds bounds;
  bool dragging = false;
};

float value_at(const SliderState& s, const Track& t, float x) {
  const float usable = std::max(1.f, t.bounds.size.width - kThumb);
  const float f = std::clamp((x - t.bounds.left() - kThumb / 2) / usable, 0.f, 1.f);
  return s.min() + f * (s.max() - s.min());
}

}  // namespace

bool SliderState::set(float value) {
  if (!std::isfinite(value))
    return false;
  float v = std::clamp(value, min_, max_);
  if (step_ > 0)
    v = std::clamp(min_ + std::round((v - min_) / step_) * step_, min_, max_);
  if (v == value_)
    return false;
  value_ = v;
  return true;
}

void set_slider_value(const ui::Entity<SliderState>& state, ui::App& app, float value) {
  state.update(app, [&](SliderState& s, ui::Context<SliderState>& cx) {
    if (!s.set(value))
      return;
    cx.emit(SliderChanged{s.value()});
    cx.notify();
  });
}

ui::AnyElement Slider::render(ui::Window& window, ui::App& app) {
  const Theme& t = theme(app);
  const SliderState& s = state_.read(app);
  const ui::FocusHandle focus = focus_handle_for(window, id_, !disabled_);
  auto track = window.element_state<std::shared_ptr<Track>>(window.global_id_of(id_),
                                                            [] { return std::make_shared<Track>(); });
  const float f = s.fraction();
  auto root =
      ui::div()
          .id(id_)
          .relative_pos()
          .h(kThumb + 4)
          .min_w(80)
          .flex_row()
          .items_center()
          .role(ui::Role::Slider)
          .accessible_name(name_)
          .accessible_value({s.value(), s.min(), s.max(), s.step()},
                            [state = state_](ui::Window&, ui::App& a, double v) {
                              set_slider_value(state, a, static_cast<float>(v));
                            })
          .disabled(disabled_)
          .child(ui::div()
                     .absolute()
                     .left(kThumb / 2)
                     .right(kThumb / 2)
                     .top(kThumb / 2 - 1)
                     .h(4)
                     .rounded_full()
                     .bg(t.color(ThemeColor::SwitchBackground))
                     .child(ui::div()
                                .h_full()
                                .w(ui::relative(f))
                                .rounded_full()
                                .bg(t.color(ThemeColor::SliderBackground))))
          .child(ui::div()
                     .absolute()
                     .top(2)
                     .left(ui::relative(f))
                     .ml(-f * kThumb)
                     .size(kThumb)
                     .rounded_full()
                     .bg(t.color(ThemeColor::SliderThumbBackground))
                     .border(shows_focus_ring(window, focus) ? 2.f : 1.f)
                     .border_color(shows_focus_ring(window, focus) ? t.color(ThemeColor::Ring)
                                                                   : t.color(ThemeColor::SliderBackground)));
  const ui::WeakEntity<SliderState> weak = state_.downgrade();
  const bool live = !disabled_;
  // Measures the track and, while drawn, follows a drag anywhere in the window.
  root.child(ui::canvas([track](const ui::Bounds& b, ui::Window&, ui::App&) { track->bounds = b; },
                        [weak, track, live](const ui::Bounds&, ui::Window& w, ui::App&) {
                          if (!live)
                            return;
                          w.on_mouse_event<ui::MouseMoveEvent>([weak, track](const ui::MouseMoveEvent& e,
                                                                             ui::DispatchPhase p, ui::Window&,
                                                                             ui::App& a) {
                            if (p != ui::DispatchPhase::Capture || !track->dragging)
                              return;
                            if (e.pressed_button != ui::MouseButton::Left) {
                              track->dragging = false;
                              return;
                            }
                            if (auto st = weak.upgrade())
                              set_slider_value(*st, a, value_at(st->read(a), *track, e.position.x));
                          });
                          w.on_mouse_event<ui::MouseUpEvent>(
                              [track](const ui::MouseUpEvent&, ui::DispatchPhase p, ui::Window&, ui::App&) {
                                if (p == ui::DispatchPhase::Capture)
                                  track->dragging = false;
                              });
                        })
                 .size_full());
  if (disabled_) {
    root.opacity(0.5f);
    return root;
  }
  root.track_focus(focus)
      .cursor_pointer()
      .on_mouse_down(ui::MouseButton::Left,
                     [weak, track](const ui::MouseDownEvent& e, ui::Window&, ui::App& a) {
                       auto st = weak.upgrade();
                       if (!st)
                         return;
                       track->dragging = true;
                       set_slider_value(*st, a, value_at(st->read(a), *track, e.position.x));
                     })
      .on_key_down([weak](const ui::KeyDownEvent& e, ui::Window& w, ui::App& a) {
        auto st = weak.upgrade();
        if (!st || e.keystroke.modifiers.any())
          return;
        const auto& s2 = st->read(a);
        const float step = s2.step() > 0 ? s2.step() : (s2.max() - s2.min()) / 100;
        if (e.keystroke.key == "right" || e.keystroke.key == "up")
          set_slider_value(*st, a, s2.value() + step);
        else if (e.keystroke.key == "left" || e.keystroke.key == "down")
          set_slider_value(*st, a, s2.value() - step);
        else if (e.keystroke.key == "home")
          set_slider_value(*st, a, s2.min());
        else if (e.keystroke.key == "end")
          set_slider_value(*st, a, s2.max());
        else
          return;
        w.stop_propagation();
      });
  return root;
}

}  // namespace widgets
