#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "scrivlane/fonts/face.h"

// Colour glyphs: COLR/CPAL paint graphs recorded as paint commands, or embedded bitmaps.
namespace scrivlane_fonts::fontdb {

inline constexpr std::size_t MAX_PAINT_COMMANDS = 20'000;

struct Rgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};
// The text's own colour with an alpha applied.
struct Foreground {
  float alpha = 1;
  bool operator==(const Foreground&) const = default;
};
using ResolvedColor = std::variant<Rgba, Foreground>;

struct ResolvedStop {
  ResolvedColor color;
  float offset = 0;
};

// Coordinates in font units with y pointing up, as the colour tables use them.
struct FillSolid {
  ResolvedColor color;
};
struct FillLinear {
  std::vector<ResolvedStop> stops;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::uint8_t extend = 0;  // 0 pad, 1 repeat, 2 reflect
};
struct FillRadial {
  std::vector<ResolvedStop> stops;
  double r0 = 0, x1 = 0, y1 = 0, r1 = 0;
  float x0 = 0, y0 = 0;
  std::uint8_t extend = 0;
};
struct FillSweep {
  std::vector<ResolvedStop> stops;
  double start_angle = 0, end_angle = 0;  // in half turns, as the table stores them
  float x = 0, y = 0;
  std::uint8_t extend = 0;
};
struct PushTransform {
  double xx = 1, yx = 0, xy = 0, yy = 1, dx = 0, dy = 0;
};
struct PopTransform {};
struct PushClip {
  GlyphPath path;  // y pointing up here
};
struct PopClip {};
struct PushLayer {
  std::uint8_t composite_mode = 3;  // numbered as in the COLR table: 3 is source over
};
struct PopLayer {};

using PaintCommand = std::variant<FillSolid,
                                  FillLinear,
                                  FillRadial,
                                  FillSweep,
                                  PushTransform,
                                  PopTransform,
                                  PushClip,
                                  PopClip,
                                  PushLayer,
                                  PopLayer>;

struct PaintList {
  std::vector<PaintCommand> commands;
};

struct GlyphBitmap {
  // Premultiplied blue, green, red, alpha per pixel (width × height × 4 bytes), or a PNG image.
  std::string pixels;
  bool is_png = false;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // The rectangle the bitmap covers, font units, y pointing down.
  double left = 0, top = 0, right = 0, bottom = 0;
  float pixels_per_em = 0;
};

struct NoColorImage {};

struct ColorGlyphImage {
  std::variant<NoColorImage, PaintList, GlyphBitmap> image;
};

// The colour of a palette entry with an alpha, as fills and gradient stops resolve it.
ResolvedColor resolve_color(const std::vector<Rgba>& palette, std::uint16_t index, float alpha);
// Palette 0 of a CPAL table; empty when the table is missing or malformed.
std::vector<Rgba> read_palette(std::span<const std::uint8_t> cpal);
// Drops stops whose offset is not finite and orders the rest by offset (stable, -0 before +0).
void order_stops(std::vector<ResolvedStop>& stops);
// Whether pushes and pops of a recording balance.
bool balanced(const std::vector<PaintCommand>& commands);

}  // namespace scrivlane_fonts::fontdb
