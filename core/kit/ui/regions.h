#pragma once

// Two wrappers that give what is drawn inside them a piece of context. A
// region marks an area of a window so that the window knows in which area the
// left button was last pressed (the active region) and over which the pointer
// rests (the hovered one); the region reset, drawn before the regions, clears
// both marks so that a press or move outside every region leaves them 0. An
// accent scope draws its child with the theme's accent colours replaced by
// shades of one colour and puts the theme back afterwards.

#include <cstdint>
#include <string_view>

#include "core/kit/ui/keys.h"
#include "core/kit/ui/looks.h"
#include "lib/ui/element.h"

namespace core_ui::region {

class Region : public ui::Element {
 public:
  Region(std::uint64_t key, ui::AnyElement child) : region_key_(key), child_(std::move(child)) {}
  ui::LayoutId request_layout(ui::Window& window, ui::App& app) override;
  void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;
  void paint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;

 private:
  std::uint64_t region_key_;
  ui::AnyElement child_;
  bool laid_out_ = false;
  ui::Hitbox hitbox_;
};

// The region named `name` (names are interned: the same name, the same region).
Region region(std::string_view name, ui::AnyElement child);
// Stores the window's (active, hovered) pair, replacing its entry only.
void store_pair(ui::WindowHandle window, std::pair<std::uint64_t, std::uint64_t> pair, ui::App& app);
// Drawn before the regions of a window's content.
ui::AnyElement region_reset();

class AccentScope : public ui::Element {
 public:
  AccentScope(ui::AnyElement child, looks::Colour accent) : child_(std::move(child)), accent_(accent) {}
  ui::LayoutId request_layout(ui::Window& window, ui::App& app) override;
  void prepaint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;
  void paint(const ui::Bounds& bounds, ui::Window& window, ui::App& app) override;

 private:
  template <class F>
  void with_accent(ui::App& app, F&& phase);
  ui::AnyElement child_;
  looks::Colour accent_;
  bool laid_out_ = false;
};

inline AccentScope accent_scope(ui::AnyElement child, looks::Colour accent) {
  return AccentScope(std::move(child), accent);
}

}  // namespace core_ui::region
