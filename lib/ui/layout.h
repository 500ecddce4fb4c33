#pragma once

// Our flexbox engine. Nodes are requested each frame (children first), then the
// root is computed against the space available, and each node's bounds are
// read relative to its parent's border box. Sizes are border-box sizes.
//
// Frames mostly repeat the one before, so the engine keeps the previous frame's
// nodes: a subtree built exactly as one of the previous frame (same styles, same
// shape, same measure keys) takes over its sizes and, given the same room, its
// placement, instead of being measured again.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "lib/ui/geometry.h"

namespace ui {

struct Length {
  enum class Kind : std::uint8_t { Auto, Px, Rem, Percent };
  Kind kind = Kind::Auto;
  float value = 0;

  constexpr Length() = default;
  constexpr Length(Kind k, float v) : kind(k), value(v) {}
  // A bare number is logical pixels.
  constexpr Length(float v) : kind(Kind::Px), value(v) {}                       // NOLINT: implicit on purpose
  constexpr Length(int v) : kind(Kind::Px), value(static_cast<float>(v)) {}     // NOLINT
  constexpr Length(double v) : kind(Kind::Px), value(static_cast<float>(v)) {}  // NOLINT
  bool is_auto() const { return kind == Kind::Auto; }
  bool operator==(const Length&) const = default;
};

constexpr Length px(float v) {
  return {Length::Kind::Px, v};
}
constexpr Length rems(float v) {
  return {Length::Kind::Rem, v};
}
// A fraction (0..1) of the containing block's size.
constexpr Length relative(float fraction) {
  return {Length::Kind::Percent, fraction};
}
constexpr Length auto_size() {
  return {};
}

enum class Display : std::uint8_t { Flex, None };
enum class Position : std::uint8_t { Relative, Absolute };
enum class FlexDirection : std::uint8_t { Row, Column };
enum class Align : std::uint8_t { Start, End, Center, Stretch };
enum class Justify : std::uint8_t { Start, End, Center, SpaceBetween, SpaceAround, SpaceEvenly, Stretch };
enum class Overflow : std::uint8_t { Visible, Hidden, Scroll };

struct LayoutStyle {
  Display display = Display::Flex;
  Position position = Position::Relative;
  FlexDirection direction = FlexDirection::Row;
  bool wrap = false;
  Align align_items = Align::Stretch;
  std::optional<Align> align_self;
  Justify align_content = Justify::Stretch;
  Justify justify_content = Justify::Start;
  float flex_grow = 0;
  float flex_shrink = 1;
  Length flex_basis;
  Length width, height;
  Length min_width, min_height;  // auto: the automatic minimum of flex items
  Length max_width, max_height;  // auto: none
  Edges<Length> margin = Edges<Length>::all(px(0));
  Edges<Length> padding = Edges<Length>::all(px(0));
  Edges<Length> inset;
  Edges<float> border;
  Length column_gap = px(0), row_gap = px(0);
  Overflow overflow_x = Overflow::Visible, overflow_y = Overflow::Visible;
  bool operator==(const LayoutStyle&) const = default;
};

// How much room an axis offers while sizing: a definite amount, or the
// content's smallest (min-content) or natural (max-content) size.
struct AvailableSpace {
  enum class Kind : std::uint8_t { Definite, MinContent, MaxContent };
  Kind kind = Kind::MaxContent;
  float value = 0;
  static AvailableSpace definite(float v) { return {Kind::Definite, v}; }
  static AvailableSpace min_content() { return {Kind::MinContent, 0}; }
  static AvailableSpace max_content() { return {Kind::MaxContent, 0}; }
  bool operator==(const AvailableSpace&) const = default;
};

// Sizes a leaf's content box: the known sizes are given when the layout fixed them.
using MeasureFn = std::function<Size(std::optional<float> known_width,
                                     std::optional<float> known_height,
                                     AvailableSpace width,
                                     AvailableSpace height)>;

using LayoutId = std::uint32_t;

class LayoutEngine {
 public:
  LayoutEngine();
  ~LayoutEngine();
  // Forgets every node (the start of a frame).
  void clear();
  void set_rem(float rem) { rem_ = rem; }
  float rem() const { return rem_; }

  LayoutId request_layout(const LayoutStyle& style, const LayoutId* children, std::size_t count);
  LayoutId request_layout(const LayoutStyle& style, const std::vector<LayoutId>& children) {
    return request_layout(style, children.data(), children.size());
  }
  // `key` names everything the measure depends on: leaves of consecutive frames
  // with the same key object measure alike, so the earlier results serve the
  // later frame. Without a key the leaf, and every node above it, is measured
  // afresh each frame.
  LayoutId request_measured_layout(const LayoutStyle& style,
                                   MeasureFn measure,
                                   std::shared_ptr<const void> key = {});

  // The root takes the known sizes when given, else its own style's.
  void compute_layout(LayoutId root,
                      Size available,
                      std::optional<float> known_width = {},
                      std::optional<float> known_height = {});
  // Border box relative to the parent's border box (the root: to the available space).
  Bounds layout_bounds(LayoutId id) const;
  // The extent of the children (for scrolling), relative to the border box.
  Size content_size(LayoutId id) const;
  std::size_t node_count() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  float rem_ = 16;
};

}  // namespace ui
