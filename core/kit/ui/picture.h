#pragma once

// A picture shown inside a window area: first fitted whole and centred (never
// enlarged beyond one picture pixel per device pixel), zoomed with Ctrl and
// the wheel, a pinch or a click, and panned by dragging or with the wheel
// while zoomed in. The view learns its size from its last paint, so the first
// frame after it appears is empty and the next shows the fitted picture.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "lib/ui/element.h"
#include "lib/ui/image.h"

namespace core_ui::picture {

struct Tile {
  std::shared_ptr<const ui::Image> image;
  std::uint32_t x = 0, y = 0;  // the tile's place in picture pixels
  std::int32_t width = 0, height = 0;
};

struct Picture {
  std::uint32_t width = 0, height = 0;
  std::vector<Tile> tiles;
};

// Lengths in window units.
struct PictureZoom {
  float pan_x = 0, pan_y = 0;  // where the picture's top left is drawn, from the view's top left
  float picture_width = 0, picture_height = 0;
  float view_width = 0, view_height = 0;
  float scale = 1;      // window units per picture pixel
  float max_scale = 1;  // one picture pixel per device pixel

  float fit() const;
  bool zoomed_in() const { return fit() * 1.0001f < scale; }
  // Centres an axis the view holds whole, else keeps the picture over both edges.
  void clamp();
  // Keeps the picture point under `at` there; the scale stays within fit and 8 x `max_scale`.
  void zoom_at(ui::Point at, float wanted);
  void reset_to_fit();
  void toggle_zoom(ui::Point at);
  void refit(float view_width, float view_height, float max_scale);
};

// The owner's event: a click beside the picture, or before it was fitted.
struct ClickedOutside {};

enum class Drag : std::uint8_t { Pressed = 0, Dragging = 1, Idle = 2 };

class PictureView {
 public:
  PictureView() = default;
  explicit PictureView(std::shared_ptr<const Picture> picture) : picture(std::move(picture)) {}

  ui::AnyElement render(ui::Window& window, ui::Context<PictureView>& cx);

  std::shared_ptr<const Picture> picture;
  std::optional<PictureZoom> zoom;
  std::optional<ui::Bounds> bounds;
  ui::Point anchor, last;
  Drag drag = Drag::Idle;

  // The pointer handlers, with positions in window coordinates; each answers
  // whether it changed something.
  bool mouse_down(ui::Point at);
  bool mouse_move(ui::Point at, bool left_held);
  // True when the owner is to hear `ClickedOutside`.
  bool mouse_up(ui::Point at);
  // True when the wheel was used (a zoom or a pan); else it goes on to what is behind.
  bool wheel(const ui::ScrollWheelEvent& e);
  bool pinch(ui::Point at, float delta);

 private:
  ui::Point relative(ui::Point at) const;
};

}  // namespace core_ui::picture
