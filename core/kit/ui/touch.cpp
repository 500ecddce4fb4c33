#include "core/kit/ui/touch.h"

#include <algorithm>
#include <cmath>

#include "core/kit/ui/motion.h"

namespace core_ui::row {
namespace {

ui::Hsla to_hsl(float r, float g, float b, float a) {
  const float max = std::max({r, g, b});
  const float min = std::min({r, g, b});
  const float l = (max + min) / 2;
  float s = 0, h = 0;
  if (l != 0 && l != 1 && max != min)
    s = l < 0.5f ? (max - min) / (2 * l) : (max - min) / (2 - 2 * l);
  if (max != min) {
    const float d = max - min;
    float sector = 0;
    if (max == r)
      sector = std::fmod((g - b) / d, 6.f);
    else if (max == g)
      sector = (b - r) / d + 2;
    else
      sector = (r - g) / d + 4;
    if (sector < 0)
      sector += 6;
    h = sector / 6;
  }
  return {h, s, l, a};
}

void set_touch(const ui::Entity<Touch>& touch, ui::App& app, bool Touch::*flag, bool value) {
  touch.update(app, [&](Touch& t, ui::Context<Touch>& cx) {
    if (t.*flag == value)
      return;
    t.*flag = value;
    cx.notify();
  });
}

}  // namespace

ui::Hsla mix_touch(ui::Hsla hover, ui::Hsla press, float h, float p) {
  h = std::clamp(h, 0.f, 1.f);
  p = std::clamp(p, 0.f, 1.f);
  const float base = (1 - p) * h * hover.a;
  const float pressed = p * press.a;
  if (base + pressed <= 0)
    return {hover.h, hover.s, hover.l, 0};
  auto rgb = [](ui::Hsla c) {
    c.a = 1;
    ui::Rgba v = c;
    return ui::Rgba{std::clamp(v.r, 0.f, 1.f), std::clamp(v.g, 0.f, 1.f), std::clamp(v.b, 0.f, 1.f), 1};
  };
  const ui::Rgba hv = rgb(hover), pr = rgb(press);
  const float sum = base + pressed;
  auto mix = [&](float pc, float hc) { return (pc * pressed + hc * base) / sum; };
  return to_hsl(mix(pr.r, hv.r), mix(pr.g, hv.g), mix(pr.b, hv.b), sum);
}

TouchWash touch_wash(const ui::ElementId& id,
                     ui::Hsla hover,
                     ui::Hsla press,
                     ui::Window& window,
                     ui::App& app) {
  auto touch = window.use_keyed_state<Touch>(ui::ElementId::child(id, "touch"), [] { return Touch{}; });
  const Touch state = touch.read(app);
  const float h = motion::animated_value(window, ui::ElementId::child(id, "hover"), state.hover ? 1.f : 0.f,
                                         motion::kTouch);
  const float p = motion::animated_value(window, ui::ElementId::child(id, "press"),
                                         state.hover && state.press ? 1.f : 0.f, motion::kTouch);
  return {std::move(touch), mix_touch(hover, press, h, p)};
}

ui::Div with_touch_listeners(ui::Div element, const ui::Entity<Touch>& touch) {
  return std::move(element)
      .on_hover([touch](bool over, ui::Window&, ui::App& app) { set_touch(touch, app, &Touch::hover, over); })
      .on_mouse_down(ui::MouseButton::Left,
                     [touch](const ui::MouseDownEvent&, ui::Window&, ui::App& app) {
                       set_touch(touch, app, &Touch::press, true);
                     })
      .on_mouse_up(ui::MouseButton::Left,
                   [touch](const ui::MouseUpEvent&, ui::Window&, ui::App& app) {
                     set_touch(touch, app, &Touch::press, false);
                   })
      .capture_any_mouse_up([touch](const ui::MouseUpEvent& e, ui::Window&, ui::App& app) {
        if (e.button == ui::MouseButton::Left)
          set_touch(touch, app, &Touch::press, false);
      });
}

}  // namespace core_ui::row
