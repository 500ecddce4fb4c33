#pragma once

// The display list a frame paints into: plain records in paint order, drawn by
// a backend (QPainter today) and compared by tests.

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "lib/ui/geometry.h"

namespace ui {

class ShapedText;
class Image;

struct QuadCmd {
  Bounds bounds;
  Corners<float> radii;
  Rgba background;
  Edges<float> border_widths;
  Rgba border_color;
};

// A box shadow already grown by its spread and moved by its offset.
struct ShadowCmd {
  Bounds bounds;
  Corners<float> radii;
  Rgba color;
  float blur = 0;
  // The box casting it: the shadow is not drawn under it (so translucent boxes stay clean).
  Bounds owner;
  Corners<float> owner_radii;
};

struct TextCmd {
  std::shared_ptr<const ShapedText> text;
  Point origin;
  float opacity = 1;
};

struct ImageCmd {
  Bounds bounds;
  Corners<float> radii;
  std::shared_ptr<const Image> image;
  bool grayscale = false;
  // The part of the image drawn, in its pixels; none: all of it.
  std::optional<Bounds> source;
};

// A mask (an icon) filled with one colour.
struct MonoImageCmd {
  Bounds bounds;
  std::shared_ptr<const Image> mask;
  Rgba color;
};

struct PathCmd {
  std::vector<Point> points;  // a closed polygon
  Rgba color;
  // Stroked (with this width) instead of filled when positive.
  float stroke_width = 0;
  bool closed = true;
};

struct PushClipCmd {
  Bounds bounds;
  Corners<float> radii;
};
struct PopClipCmd {};
struct PushLayerCmd {
  float opacity = 1;
  Bounds bounds;
};
struct PopLayerCmd {};

using DisplayCmd = std::variant<QuadCmd,
                                ShadowCmd,
                                TextCmd,
                                ImageCmd,
                                MonoImageCmd,
                                PathCmd,
                                PushClipCmd,
                                PopClipCmd,
                                PushLayerCmd,
                                PopLayerCmd>;

struct DisplayList {
  std::vector<DisplayCmd> cmds;
  void clear() { cmds.clear(); }
  template <class C>
  std::size_t count() const {
    std::size_t n = 0;
    for (const auto& c : cmds)
      n += std::holds_alternative<C>(c);
    return n;
  }
};

}  // namespace ui
