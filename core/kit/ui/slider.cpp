#include "core/kit/ui/slider.h"

#include <cmath>

namespace core_ui::slide {

ui::AnyElement Slide::render(ui::Window& window, ui::App& app) {
  auto held = window.use_keyed_state<Held>(id, [&] {
    auto state =
        app.new_entity<widgets::SliderState>([&] { return widgets::SliderState(min, max, step, value); });
    auto forward = std::make_shared<ChangeFn>();
    const ui::WindowHandle handle = window.handle();
    auto changes = app.subscribe<widgets::SliderChanged>(
        state,
        [forward, handle](ui::Entity<widgets::SliderState>, const widgets::SliderChanged& e, ui::App& a) {
          ui::Window* w = a.window(handle);
          if (w && *forward)
            (*forward)(e.value, *w, a);
        });
    return Held{std::move(state), std::move(forward), std::move(changes)};
  });
  const Held& h = held.read(app);
  *h.on_change = on_change ? *on_change : ChangeFn();
  const auto& state = h.state;
  if (std::abs(state.read(app).value() - value) > step / 2) {
    state.update(app, [&](widgets::SliderState& s, ui::Context<widgets::SliderState>& cx) {
      s.set(value);
      cx.notify();
    });
  }
  auto slider = widgets::slider(id, state).disabled(disabled);
  if (name)
    slider.name(*name);
  return slider;
}

}  // namespace core_ui::slide
