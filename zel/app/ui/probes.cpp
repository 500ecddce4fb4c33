#include "zel/app/ui/probes.h"

#include "core/kit/ui/looks.h"

namespace zel_app::ui {

void height_probe_step(const Cell& height, float measured, const std::function<void()>& redraw) {
  const float previous = std::exchange(*height, measured);
  if (previous != measured || std::isnan(previous) || std::isnan(measured))
    redraw();
}

::ui::AnyElement height_probe(Cell height) {
  return ::ui::canvas(nullptr,
                      [height](const ::ui::Bounds& bounds, ::ui::Window& window, ::ui::App&) {
                        height_probe_step(height, bounds.size.height, [&] { window.refresh(); });
                      })
      .size_full();
}

void calendar_probe_step(const Cell& top,
                         const Cell& width,
                         float measured_top,
                         float measured_width,
                         int zoom_percent,
                         const std::function<void()>& changed) {
  const float zoom = static_cast<float>(zoom_percent > 0 ? zoom_percent : 100);
  *top = measured_top * 100 / zoom;
  const float unzoomed = measured_width * 100 / zoom;
  if (std::abs(*width - unzoomed) > 0.5f) {
    *width = unzoomed;
    changed();
  }
}

::ui::AnyElement calendar_probe(Cell top, Cell width, std::function<void(::ui::App&)> changed) {
  return ::ui::canvas(nullptr,
                      [top, width, changed = std::move(changed)](const ::ui::Bounds& bounds, ::ui::Window&,
                                                                 ::ui::App& app) {
                        calendar_probe_step(top, width, bounds.origin.y, bounds.size.width,
                                            static_cast<int>(core_ui::looks::look_state().zoom),
                                            [&] { changed(app); });
                      })
      .size_full();
}

}  // namespace zel_app::ui
