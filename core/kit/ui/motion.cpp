#include "core/kit/ui/motion.h"

#include <chrono>
#include <cmath>
#include <numbers>

#include "core/kit/ui/looks.h"
#include "lib/ui/system.h"

namespace core_ui::motion {
namespace {

ui::Duration preset_duration(const MotionPreset& preset) {
  const std::uint64_t ms = std::uint64_t{preset.ms} * motion_state().speed_percent.load() / 100;
  if (ms == 0 || !motion_on())
    return std::chrono::nanoseconds(1);
  return std::chrono::milliseconds(ms);
}

}  // namespace

MotionState& motion_state() {
  static MotionState state;
  return state;
}

void refresh_system_motion() {
  motion_state().system = ui::client_area_animations() ? 1 : 0;
}

bool motion_on() {
  auto& s = motion_state();
  if (s.reduced.load())
    return false;
  if (s.system.load() < 0)
    refresh_system_motion();
  return s.system.load() != 0;
}

ui::Animation motion_animation(const MotionPreset& preset) {
  return ui::Animation(preset_duration(preset), ui::easing::by_code(preset.curve & 0xFF), preset.repeats());
}

ui::Animation motion_transition(const MotionPreset& preset) {
  return ui::Animation(preset_duration(preset), ui::easing::by_code(preset.curve & 0xFF));
}

float animated_value(ui::Window& window, const ui::ElementId& key, float target, const MotionPreset& preset) {
  return window.animated_value(key, target, motion_transition(preset));
}

ui::AnyElement with_animation(ui::Div element, ui::ElementId id, const MotionPreset& preset, float distance) {
  if (!motion_on())
    return element;
  const float lift = looks::zoomed(distance);
  return ui::with_animation<ui::Div>(
      std::move(id), std::move(element), motion_animation(preset),
      [lift](ui::Div e, float t) { return std::move(e).opacity(t).mt(ui::px((1 - t) * lift)); });
}

Span comet_span(float length, float t) {
  const float head = (0.3f + 0.7f * (0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * t))) * length;
  return {head - 0.3f * length, head};
}

ui::AnyElement loading_bar(ui::ElementId id, float width, ui::Hsla colour) {
  auto bar = [width, colour](float t) {
    auto paint = [width, colour, t](const ui::Bounds& b, ui::Window& window, ui::App&) {
      const float z = looks::zoomed(1);
      const float length = width - 2;
      auto stroke = [&](float from, float to, float line, float opacity) {
        if (from >= to || opacity <= 0)
          return;
        ui::PathCmd path;
        path.closed = false;
        path.stroke_width = line * z;
        path.color = ui::Hsla{colour.h, colour.s, colour.l, colour.a * opacity};
        path.points = {{b.origin.x + (1 + from) * z, b.origin.y + 4 * z},
                       {b.origin.x + (1 + to) * z, b.origin.y + 4 * z}};
        window.paint_path(std::move(path));
      };
      stroke(0, length, 1.5f, 0.18f);
      const Span comet = comet_span(length, t);
      stroke(std::max(comet.from, 0.f), std::min(comet.to, length), 2, 0.9f);
    };
    return ui::div()
        .w(ui::px(looks::zoomed(width)))
        .h(ui::px(looks::zoomed(8)))
        .flex_none()
        .child(ui::canvas(nullptr, std::move(paint)).size_full());
  };
  if (!motion_on())
    return bar(0.5f);
  return ui::AnimationElement(std::move(id), motion_animation(kSweep),
                              [bar](float t) { return ui::AnyElement(bar(t)); });
}

}  // namespace core_ui::motion
