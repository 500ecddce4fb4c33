#include "core/kit/ui/picture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace core_ui::picture {
namespace {

constexpr float kDragThreshold = 4;  // window units, whatever the zoom
constexpr float kLinePixels = 40;

void clamp_axis(float& pan, float view, float content) {
  if (view >= content)
    pan = (view - content) / 2;
  else
    pan = std::clamp(pan, view - content, 0.f);
}

}  // namespace

float PictureZoom::fit() const {
  if (picture_width <= 0 || picture_height <= 0)
    return max_scale;
  return std::max(std::numeric_limits<float>::min(),
                  std::min({view_width / picture_width, view_height / picture_height, max_scale}));
}

void PictureZoom::clamp() {
  clamp_axis(pan_x, view_width, picture_width * scale);
  clamp_axis(pan_y, view_height, picture_height * scale);
}

void PictureZoom::zoom_at(ui::Point at, float wanted) {
  const float next = std::clamp(wanted, fit(), 8 * max_scale);
  pan_x = at.x - (at.x - pan_x) / scale * next;
  pan_y = at.y - (at.y - pan_y) / scale * next;
  scale = next;
  clamp();
}

void PictureZoom::reset_to_fit() {
  scale = fit();
  pan_x = pan_y = 0;
  clamp();
}

void PictureZoom::toggle_zoom(ui::Point at) {
  if (zoomed_in() || std::abs(scale - max_scale) <= 0.0001f * max_scale)
    reset_to_fit();
  else
    zoom_at(at, max_scale);
}

void PictureZoom::refit(float width, float height, float max) {
  if (width == view_width && height == view_height && max == max_scale)
    return;
  const bool was_zoomed = zoomed_in();
  const float old_width = view_width, old_height = view_height;
  view_width = width;
  view_height = height;
  max_scale = max;
  if (was_zoomed) {
    pan_x = width / 2 - (old_width / 2 - pan_x);
    pan_y = height / 2 - (old_height / 2 - pan_y);
    clamp();
  } else {
    reset_to_fit();
  }
}

ui::Point PictureView::relative(ui::Point at) const {
  return bounds ? ui::Point{at.x - bounds->origin.x, at.y - bounds->origin.y} : at;
}

bool PictureView::mouse_down(ui::Point at) {
  anchor = last = relative(at);
  drag = Drag::Pressed;
  return true;
}

bool PictureView::mouse_move(ui::Point at, bool left_held) {
  if (drag == Drag::Idle)
    return false;
  const ui::Point p = relative(at);
  if (!left_held) {
    drag = Drag::Idle;
  } else if (drag == Drag::Dragging || std::abs(p.x - anchor.x) >= kDragThreshold ||
             std::abs(p.y - anchor.y) >= kDragThreshold) {
    drag = Drag::Dragging;
    if (zoom) {
      zoom->pan_x += p.x - last.x;
      zoom->pan_y += p.y - last.y;
      zoom->clamp();
    }
  }
  last = p;
  return true;
}

bool PictureView::mouse_up(ui::Point at) {
  const Drag before = std::exchange(drag, Drag::Idle);
  if (before != Drag::Pressed)
    return false;
  const ui::Point p = relative(at);
  if (zoom && p.x >= zoom->pan_x && p.y >= zoom->pan_y &&
      p.x <= zoom->pan_x + zoom->picture_width * zoom->scale &&
      p.y <= zoom->pan_y + zoom->picture_height * zoom->scale) {
    zoom->toggle_zoom(p);
    return false;
  }
  return true;
}

bool PictureView::wheel(const ui::ScrollWheelEvent& e) {
  if (!zoom)
    return false;
  const ui::Point d = e.pixel_delta(kLinePixels);
  if (e.modifiers.control || e.modifiers.platform) {
    const float factor = std::exp(d.y / 400);
    if (!std::isfinite(factor) || factor == 0)
      return false;
    zoom->zoom_at(relative(e.position), factor * zoom->scale);
    return true;
  }
  if (!zoom->zoomed_in())
    return false;
  float dx = d.x, dy = d.y;
  if (e.modifiers.shift && dx == 0)
    std::swap(dx, dy);
  zoom->pan_x += dx;
  zoom->pan_y += dy;
  zoom->clamp();
  return true;
}

bool PictureView::pinch(ui::Point at, float delta) {
  const float factor = 1 + delta;
  if (!zoom || !std::isnormal(factor) || factor <= 0)
    return false;
  zoom->zoom_at(relative(at), factor * zoom->scale);
  return true;
}

ui::AnyElement PictureView::render(ui::Window& window, ui::Context<PictureView>& cx) {
  const float max_scale = 1 / std::max(window.scale_factor(), 0.1f);
  if (picture && bounds) {
    if (zoom) {
      zoom->refit(bounds->size.width, bounds->size.height, max_scale);
    } else {
      PictureZoom z;
      z.picture_width = static_cast<float>(picture->width);
      z.picture_height = static_cast<float>(picture->height);
      z.view_width = bounds->size.width;
      z.view_height = bounds->size.height;
      z.max_scale = max_scale;
      z.scale = z.fit();
      z.clamp();
      zoom = z;
    }
  }
  const bool zoomed = zoom && zoom->zoomed_in();
  auto root = ui::div()
                  .id("picture-view")
                  .relative_pos()
                  .w_full()
                  .h_full()
                  .overflow_hidden()
                  .cursor(zoomed ? ui::CursorStyle::OpenHand
                          : zoom ? ui::CursorStyle::PointingHand
                                 : ui::CursorStyle::Arrow);
  if (zoom && picture) {
    const PictureZoom& z = *zoom;
    for (const Tile& t : picture->tiles) {
      const float left = static_cast<float>(t.x) * z.scale + z.pan_x;
      const float top = static_cast<float>(t.y) * z.scale + z.pan_y;
      // The far edge from the far coordinate, as the neighbour's near edge: no seams.
      const float right = (static_cast<float>(t.x) + static_cast<float>(t.width)) * z.scale + z.pan_x;
      const float bottom = (static_cast<float>(t.y) + static_cast<float>(t.height)) * z.scale + z.pan_y;
      root.child(ui::img(t.image).absolute().left(left).top(top).w(right - left).h(bottom - top));
    }
  }
  const auto weak = cx.weak_entity();
  root.child(ui::canvas(
                 [weak](const ui::Bounds& b, ui::Window& w, ui::App& app) {
                   (void)weak.update(app, [&](PictureView& v, ui::Context<PictureView>&) {
                     if (v.bounds != b) {
                       v.bounds = b;
                       w.refresh();
                     }
                   });
                 },
                 [](const ui::Bounds&, ui::Window&, ui::App&) {})
                 .absolute()
                 .top(0)
                 .left(0)
                 .size_full());
  auto with = [weak](auto f) {
    return [weak, f](const auto& e, ui::Window& w, ui::App& app) {
      (void)weak.update(app, [&](PictureView& v, ui::Context<PictureView>& c) { f(v, c, e, w); });
    };
  };
  return std::move(root)
      .on_mouse_down(ui::MouseButton::Left, with([](PictureView& v, ui::Context<PictureView>& c,
                                                    const ui::MouseDownEvent& e, ui::Window&) {
                       if (v.mouse_down(e.position))
                         c.notify();
                     }))
      .on_mouse_move(
          with([](PictureView& v, ui::Context<PictureView>& c, const ui::MouseMoveEvent& e, ui::Window&) {
            if (v.mouse_move(e.position, e.pressed_button == ui::MouseButton::Left))
              c.notify();
          }))
      .on_mouse_up(ui::MouseButton::Left, with([](PictureView& v, ui::Context<PictureView>& c,
                                                  const ui::MouseUpEvent& e, ui::Window&) {
                     if (v.mouse_up(e.position))
                       c.emit(ClickedOutside{});
                     c.notify();
                   }))
      .on_scroll_wheel(
          with([](PictureView& v, ui::Context<PictureView>& c, const ui::ScrollWheelEvent& e, ui::Window& w) {
            if (v.wheel(e)) {
              w.stop_propagation();
              c.notify();
            }
          }))
      .on_pinch(with([](PictureView& v, ui::Context<PictureView>& c, const ui::PinchEvent& e, ui::Window&) {
        if (v.pinch(e.position, e.delta))
          c.notify();
      }));
}

}  // namespace core_ui::picture
