#include "core/kit/ui/regions.h"

#include <array>
#include <string>

#include "lib/base/check.h"
#include "lib/widgets/text_selection.h"
#include "lib/widgets/theme.h"

namespace core_ui::region {
namespace {

using TC = widgets::ThemeColor;

// The theme's accent colours A, B and C (opaque) and its accent tint D.
constexpr std::array<TC, 4> kAccents = {TC::PrimaryBackground, TC::Ring, TC::Link, TC::SelectionBackground};
constexpr float kTintAlpha = 0.34f;

struct RegionStackScope {
  explicit RegionStackScope(std::uint64_t key) { push_region(key); }
  ~RegionStackScope() { pop_region(); }
};

}  // namespace

void store_pair(ui::WindowHandle window, std::pair<std::uint64_t, std::uint64_t> pair, ui::App& app) {
  app.default_global<Windows>().pairs[window.id] = pair;
}

Region region(std::string_view name, ui::AnyElement child) {
  return Region(keys::intern_key_id(name), std::move(child));
}

ui::LayoutId Region::request_layout(ui::Window& window, ui::App& app) {
  BASE_CHECK(!laid_out_) << "a region is laid out once";
  laid_out_ = true;
  RegionStackScope scope(region_key_);
  return child_.request_layout(window, app);
}

void Region::prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) {
  {
    RegionStackScope scope(region_key_);
    child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
  }
  hitbox_ = window.insert_hitbox(bounds);
}

void Region::paint(const ui::Bounds&, ui::Window& window, ui::App& app) {
  {
    RegionStackScope scope(region_key_);
    child_.paint(window, app);
  }
  const std::uint64_t key = region_key_;
  const ui::Hitbox hitbox = hitbox_;
  window.on_mouse_event<ui::MouseDownEvent>(
      [key, hitbox](const ui::MouseDownEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& a) {
        if (phase != ui::DispatchPhase::Capture || e.button != ui::MouseButton::Left || !hitbox.is_hovered(w))
          return;
        const auto [active, hovered] = region_pair(w.handle(), a);
        if (active != key) {
          store_pair(w.handle(), {key, hovered}, a);
          w.refresh();
        }
      });
  window.on_mouse_event<ui::MouseMoveEvent>(
      [key, hitbox](const ui::MouseMoveEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& a) {
        if (phase != ui::DispatchPhase::Capture || e.pressed_button == ui::MouseButton::Left ||
            !hitbox.is_hovered(w))
          return;
        const auto [active, hovered] = region_pair(w.handle(), a);
        if (hovered != key) {
          store_pair(w.handle(), {active, key}, a);
          w.refresh();
        }
      });
}

ui::AnyElement region_reset() {
  class Reset : public ui::Element {
   public:
    ui::LayoutId request_layout(ui::Window& window, ui::App&) override {
      return window.layout_engine().request_layout({}, {});
    }
    void paint(const ui::Bounds&, ui::Window& window, ui::App&) override {
      window.on_mouse_event<ui::MouseDownEvent>(
          [](const ui::MouseDownEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& a) {
            if (phase != ui::DispatchPhase::Capture || e.button != ui::MouseButton::Left)
              return;
            if (const auto [active, hovered] = region_pair(w.handle(), a); active != 0) {
              store_pair(w.handle(), {0, hovered}, a);
              w.refresh();
            }
          });
      window.on_mouse_event<ui::MouseMoveEvent>(
          [](const ui::MouseMoveEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& a) {
            if (phase != ui::DispatchPhase::Capture || e.pressed_button == ui::MouseButton::Left)
              return;
            widgets::end_pointer_drag(w, a);
            if (const auto [active, hovered] = region_pair(w.handle(), a); hovered != 0) {
              store_pair(w.handle(), {active, 0}, a);
              w.refresh();
            }
          });
      // Released anywhere in the window, a selection drag is over.
      window.on_mouse_event<ui::MouseUpEvent>(
          [](const ui::MouseUpEvent& e, ui::DispatchPhase phase, ui::Window& w, ui::App& a) {
            if (phase == ui::DispatchPhase::Capture && e.button == ui::MouseButton::Left)
              widgets::end_pointer_drag(w, a);
          });
    }
  };
  return Reset();
}

template <class F>
void AccentScope::with_accent(ui::App& app, F&& phase) {
  widgets::Theme& theme = widgets::theme_mut(app);
  std::array<ui::Hsla, 4> saved;
  ui::Hsla accent = looks::to_hsla(accent_);
  accent.a = 1;
  for (std::size_t i = 0; i < kAccents.size(); ++i) {
    saved[i] = theme.colors[kAccents[i]];
    theme.colors[kAccents[i]] = accent;
  }
  theme.colors[kAccents[3]].a = kTintAlpha;
  phase();
  for (std::size_t i = 0; i < kAccents.size(); ++i)
    theme.colors[kAccents[i]] = saved[i];
}

ui::LayoutId AccentScope::request_layout(ui::Window& window, ui::App& app) {
  BASE_CHECK(!laid_out_) << "laid out once";
  laid_out_ = true;
  ui::LayoutId id = 0;
  with_accent(app, [&] { id = child_.request_layout(window, app); });
  return id;
}

void AccentScope::prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) {
  with_accent(app, [&] {
    child_.prepaint(bounds.origin - window.layout_bounds(child_.layout_id()).origin, window, app);
  });
}

void AccentScope::paint(const ui::Bounds&, ui::Window& window, ui::App& app) {
  with_accent(app, [&] { child_.paint(window, app); });
}

}  // namespace core_ui::region
