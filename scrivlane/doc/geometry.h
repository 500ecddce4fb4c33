#pragma once
// Canonical forms of drawing-object records (every number in range, nothing not finite) and the
// small geometry and colour helpers that layout, rendering and the file formats share.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/objects.h"
#include "scrivlane/doc/props.h"

namespace scrivlane_doc {

std::optional<TextFill> normalize_text_fill(const TextFill& fill);
std::optional<ShapeFill> normalize_fill(const ShapeFill& fill);
// At most 10 stops, positions and transparencies in 0..100, sorted by position (stable).
std::vector<GradStop> normalize_grad_stops(const std::vector<GradStop>& stops);
void set_adjust_value(TextWarp& warp, std::string_view name, std::int64_t value);
// Bands (position, opacity) that draw a blurred edge between two offsets.
std::vector<std::pair<float, float>> blur_steps(float inner, float outer, float opacity);
// Growth (horizontal, vertical) per side of a rotated object's box.
std::pair<float, float> rotated_extent(const Float& placement, float w, float h);
bool set_alt_text(InlineObject& object, std::string_view text);
// Packed colour: R in bits 0..7, G in 8..15, B in 16..23.
std::uint32_t hsl_to_rgb(double h, double s, double l);
std::uint32_t apply_colour_transform(std::uint32_t colour, std::string_view name, double amount);
std::optional<WrapSide> parse_wrap_side(std::string_view text);
std::optional<PenKind> parse_pen_kind(std::string_view text);

// A shape inside a group that connectors may be glued to.
struct ConnectionTarget {
  std::uint32_t id = 0;
  std::array<float, 4> box{};  // x, y, w, h
  ShapeKind kind = ShapeKind::Rectangle;
  float rot = 0;
  bool flipH = false, flipV = false;
};
std::vector<ConnectionTarget> collect_connection_targets(const std::vector<GroupChild>& children);

}  // namespace scrivlane_doc
