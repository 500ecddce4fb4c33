#include "scrivlane/fonts/color.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_COLOR_H
#include FT_MULTIPLE_MASTERS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "scrivlane/fonts/detail.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {
namespace {

constexpr int kMaxPaintDepth = 64;

double fixed(FT_Fixed v) {
  return double(v) / 65536.0;
}

// Records the paint graph of one colour glyph as it is walked.
class PaintRecorder {
 public:
  PaintRecorder(const Face& face, FT_Face ft, std::vector<Rgba> palette)
      : face_(face), ft_(ft), palette_(std::move(palette)) {}

  bool overflow = false;
  std::vector<PaintCommand> commands;

  void push(PaintCommand command) {
    if (commands.size() >= MAX_PAINT_COMMANDS) {
      overflow = true;
      return;
    }
    commands.push_back(std::move(command));
  }

  void push_clip_glyph(std::uint32_t glyph) {
    GlyphPath path = face_.draw_outline(glyph);
    // Back to y up, like the other commands.
    for (auto& e : path) {
      for (auto& p : e.points)
        p.y = -p.y;
    }
    push(PushClip{std::move(path)});
  }

  void push_clip_box(double x0, double y0, double x1, double y1) {
    GlyphPath box = {{PathKind::MoveTo, {{{x0, y0}}}},
                     {PathKind::LineTo, {{{x1, y0}}}},
                     {PathKind::LineTo, {{{x1, y1}}}},
                     {PathKind::LineTo, {{{x0, y1}}}},
                     {PathKind::Close, {}}};
    push(PushClip{std::move(box)});
  }

  std::optional<std::vector<ResolvedStop>> stops(FT_ColorLine& line) {
    std::vector<ResolvedStop> out;
    FT_ColorStop stop;
    int guard = 0;
    while (FT_Get_Colorline_Stops(ft_, &stop, &line.color_stop_iterator)) {
      if (++guard > 4096)
        return std::nullopt;
      out.push_back({resolve_color(palette_, stop.color.palette_index, float(stop.color.alpha / 16384.0)),
                     float(fixed(stop.stop_offset))});
    }
    order_stops(out);
    return out;
  }

  // Records a brush fill; false when the paint is not a brush.
  bool fill(const FT_COLR_Paint& paint, bool& ok) {
    switch (paint.format) {
      case FT_COLR_PAINTFORMAT_SOLID: {
        const auto& c = paint.u.solid.color;
        push(FillSolid{resolve_color(palette_, c.palette_index, float(c.alpha / 16384.0))});
        return true;
      }
      case FT_COLR_PAINTFORMAT_LINEAR_GRADIENT: {
        auto g = paint.u.linear_gradient;
        auto s = stops(g.colorline);
        if (!s)
          return ok = false, true;
        // The third point rotates the gradient: project the end point onto the normal of p0p2.
        double x0 = fixed(g.p0.x), y0 = fixed(g.p0.y), x1 = fixed(g.p1.x), y1 = fixed(g.p1.y);
        double x2 = fixed(g.p2.x), y2 = fixed(g.p2.y);
        double nx = y2 - y0, ny = -(x2 - x0);
        double length = nx * nx + ny * ny;
        if (length > 0) {
          double k = ((x1 - x0) * nx + (y1 - y0) * ny) / length;
          x1 = x0 + k * nx;
          y1 = y0 + k * ny;
        }
        push(FillLinear{std::move(*s), x0, y0, x1, y1, std::uint8_t(g.colorline.extend)});
        return true;
      }
      case FT_COLR_PAINTFORMAT_RADIAL_GRADIENT: {
        auto g = paint.u.radial_gradient;
        auto s = stops(g.colorline);
        if (!s)
          return ok = false, true;
        push(FillRadial{std::move(*s), fixed(g.r0), fixed(g.c1.x), fixed(g.c1.y), fixed(g.r1),
                        float(fixed(g.c0.x)), float(fixed(g.c0.y)), std::uint8_t(g.colorline.extend)});
        return true;
      }
      case FT_COLR_PAINTFORMAT_SWEEP_GRADIENT: {
        auto g = paint.u.sweep_gradient;
        auto s = stops(g.colorline);
        if (!s)
          return ok = false, true;
        push(FillSweep{std::move(*s), fixed(g.start_angle), fixed(g.end_angle), float(fixed(g.center.x)),
                       float(fixed(g.center.y)), std::uint8_t(g.colorline.extend)});
        return true;
      }
      default:
        return false;
    }
  }

  // The transform a paint applies, when it is one of the transform paints.
  static std::optional<std::pair<PushTransform, FT_OpaquePaint>> transform_of(const FT_COLR_Paint& paint) {
    switch (paint.format) {
      case FT_COLR_PAINTFORMAT_TRANSFORM: {
        const auto& a = paint.u.transform.affine;
        return std::pair{
            PushTransform{fixed(a.xx), fixed(a.yx), fixed(a.xy), fixed(a.yy), fixed(a.dx), fixed(a.dy)},
            paint.u.transform.paint};
      }
      case FT_COLR_PAINTFORMAT_TRANSLATE:
        return std::pair{PushTransform{1, 0, 0, 1, fixed(paint.u.translate.dx), fixed(paint.u.translate.dy)},
                         paint.u.translate.paint};
      case FT_COLR_PAINTFORMAT_SCALE: {
        const auto& s = paint.u.scale;
        double sx = fixed(s.scale_x), sy = fixed(s.scale_y), cx = fixed(s.center_x), cy = fixed(s.center_y);
        return std::pair{PushTransform{sx, 0, 0, sy, cx - sx * cx, cy - sy * cy}, s.paint};
      }
      case FT_COLR_PAINTFORMAT_ROTATE: {
        const auto& r = paint.u.rotate;
        double angle = fixed(r.angle) * std::numbers::pi, cx = fixed(r.center_x), cy = fixed(r.center_y);
        double c = std::cos(angle), s = std::sin(angle);
        return std::pair{PushTransform{c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy}, r.paint};
      }
      case FT_COLR_PAINTFORMAT_SKEW: {
        const auto& k = paint.u.skew;
        double tx = -std::tan(fixed(k.x_skew_angle) * std::numbers::pi);
        double ty = std::tan(fixed(k.y_skew_angle) * std::numbers::pi);
        double cx = fixed(k.center_x), cy = fixed(k.center_y);
        return std::pair{PushTransform{1, ty, tx, 1, -tx * cy, -ty * cx}, k.paint};
      }
      default:
        return std::nullopt;
    }
  }

  bool walk(FT_OpaquePaint opaque, int depth) {
    if (depth > kMaxPaintDepth || overflow)
      return !overflow && depth <= kMaxPaintDepth;
    FT_COLR_Paint paint;
    if (!FT_Get_Paint(ft_, opaque, &paint))
      return false;
    bool ok = true;
    if (fill(paint, ok))
      return ok;
    if (auto t = transform_of(paint)) {
      push(t->first);
      ok = walk(t->second, depth + 1);
      push(PopTransform{});
      return ok;
    }
    switch (paint.format) {
      case FT_COLR_PAINTFORMAT_COLR_LAYERS: {
        FT_OpaquePaint layer = {nullptr, 1};
        auto iterator = paint.u.colr_layers.layer_iterator;
        while (FT_Get_Paint_Layers(ft_, &iterator, &layer)) {
          push(PushLayer{3});
          ok = walk(layer, depth + 1) && ok;
          push(PopLayer{});
          if (!ok || overflow)
            break;
        }
        return ok;
      }
      case FT_COLR_PAINTFORMAT_GLYPH: {
        push_clip_glyph(paint.u.glyph.glyphID);
        FT_COLR_Paint child;
        bool brush_ok = true;
        if (FT_Get_Paint(ft_, paint.u.glyph.paint, &child) && fill(child, brush_ok)) {
          ok = brush_ok;
        } else {
          ok = walk(paint.u.glyph.paint, depth + 1);
        }
        push(PopClip{});
        return ok;
      }
      case FT_COLR_PAINTFORMAT_COLR_GLYPH: {
        FT_OpaquePaint root = {nullptr, 1};
        if (!FT_Get_Color_Glyph_Paint(ft_, paint.u.colr_glyph.glyphID, FT_COLOR_NO_ROOT_TRANSFORM, &root))
          return false;
        return glyph(paint.u.colr_glyph.glyphID, root, depth + 1);
      }
      case FT_COLR_PAINTFORMAT_COMPOSITE: {
        push(PushLayer{3});
        ok = walk(paint.u.composite.backdrop_paint, depth + 1);
        push(PushLayer{std::uint8_t(paint.u.composite.composite_mode)});
        ok = walk(paint.u.composite.source_paint, depth + 1) && ok;
        push(PopLayer{});
        push(PopLayer{});
        return ok;
      }
      default:
        return false;
    }
  }

  // A glyph's paint tree, inside its clip box when it has one.
  bool glyph(std::uint32_t id, FT_OpaquePaint root, int depth) {
    FT_ClipBox box;
    bool clipped = FT_Get_Color_Glyph_ClipBox(ft_, id, &box);
    if (clipped) {
      double xs[] = {box.bottom_left.x / 64.0, box.top_left.x / 64.0, box.top_right.x / 64.0,
                     box.bottom_right.x / 64.0};
      double ys[] = {box.bottom_left.y / 64.0, box.top_left.y / 64.0, box.top_right.y / 64.0,
                     box.bottom_right.y / 64.0};
      push_clip_box(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4),
                    *std::max_element(xs, xs + 4), *std::max_element(ys, ys + 4));
    }
    bool ok = walk(root, depth);
    if (clipped)
      push(PopClip{});
    return ok;
  }

  bool layers_v0(std::uint32_t glyph) {
    FT_LayerIterator iterator;
    iterator.p = nullptr;
    FT_UInt layer_glyph = 0;
    FT_UInt color = 0;
    bool any = false;
    while (FT_Get_Color_Glyph_Layer(ft_, glyph, &layer_glyph, &color, &iterator)) {
      any = true;
      push_clip_glyph(layer_glyph);
      push(FillSolid{resolve_color(palette_, std::uint16_t(color), 1.0f)});
      push(PopClip{});
      if (overflow)
        break;
    }
    return any;
  }

 private:
  const Face& face_;
  FT_Face ft_;
  std::vector<Rgba> palette_;
};

std::optional<GlyphBitmap> bitmap(const Face& face, FT_Face ft, std::uint16_t glyph, float size) {
  float ppem = size > 0 && std::isfinite(size) ? std::min(size, 4096.0f) : 64.0f;
  if (ft->num_fixed_sizes <= 0)
    return std::nullopt;
  int best = -1;
  for (int i = 0; i < ft->num_fixed_sizes; ++i) {
    double strike = ft->available_sizes[i].y_ppem / 64.0;
    double chosen = best < 0 ? 0 : ft->available_sizes[best].y_ppem / 64.0;
    if (best < 0 || (strike >= ppem && (chosen < ppem || strike < chosen)) ||
        (chosen < ppem && strike > chosen)) {
      best = i;
    }
  }
  if (FT_Select_Size(ft, best) != 0)
    return std::nullopt;
  if (FT_Load_Glyph(ft, glyph, FT_LOAD_COLOR) != 0)
    return std::nullopt;
  const FT_GlyphSlot slot = ft->glyph;
  if (slot->format != FT_GLYPH_FORMAT_BITMAP || slot->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA)
    return std::nullopt;
  std::uint32_t width = slot->bitmap.width;
  std::uint32_t height = slot->bitmap.rows;
  if (width < 1 || width > 2048 || height < 1 || height > 2048)
    return std::nullopt;
  double x_ppem = ft->size->metrics.x_ppem;
  double y_ppem = ft->size->metrics.y_ppem;
  if (!(x_ppem > 0) || !(y_ppem > 0) || !(face.units_per_em > 0) || !std::isfinite(face.units_per_em)) {
    return std::nullopt;
  }
  double sx = face.units_per_em / x_ppem;
  double sy = face.units_per_em / y_ppem;
  GlyphBitmap b;
  b.width = width;
  b.height = height;
  b.pixels.resize(std::size_t(width) * height * 4);
  int pitch = slot->bitmap.pitch;
  for (std::uint32_t row = 0; row < height; ++row) {
    const unsigned char* source = pitch >= 0 ? slot->bitmap.buffer + std::size_t(row) * pitch
                                             : slot->bitmap.buffer + (height - 1 - row) * -pitch;
    std::memcpy(b.pixels.data() + std::size_t(row) * width * 4, source, std::size_t(width) * 4);
  }
  b.left = slot->bitmap_left * sx;
  b.top = -(slot->bitmap_top * sy);
  b.right = b.left + width * sx;
  b.bottom = b.top + height * sy;
  b.pixels_per_em = float(y_ppem);
  for (double v : {b.left, b.top, b.right, b.bottom}) {
    if (!std::isfinite(v))
      return std::nullopt;
  }
  return b;
}

}  // namespace

ResolvedColor resolve_color(const std::vector<Rgba>& palette, std::uint16_t index, float alpha) {
  alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
  if (index == 0xFFFF)
    return Foreground{alpha};
  if (index >= palette.size())
    return Rgba{0, 0, 0, 0};
  Rgba c = palette[index];
  c.a = std::uint8_t(std::clamp(std::round(c.a * alpha), 0.0f, 255.0f));
  return c;
}

std::vector<Rgba> read_palette(std::span<const std::uint8_t> cpal) {
  if (cpal.size() < 12)
    return {};
  std::size_t entries = sfnt::u16(cpal, 2);
  std::size_t palettes = sfnt::u16(cpal, 4);
  std::size_t records = sfnt::u16(cpal, 6);
  std::size_t offset = sfnt::u32(cpal, 8);
  if (palettes == 0 || cpal.size() < 12 + 2 * palettes)
    return {};
  if (offset == 0 || offset > cpal.size() || records * 4 > cpal.size() - offset)
    return {};
  if (entries == 0)
    return {};
  std::size_t first = sfnt::u16(cpal, 12);
  if (first + entries > records)
    return {};
  std::vector<Rgba> palette;
  for (std::size_t i = 0; i < entries; ++i) {
    std::size_t at = offset + (first + i) * 4;
    palette.push_back({cpal[at + 2], cpal[at + 1], cpal[at], cpal[at + 3]});
  }
  return palette;
}

void order_stops(std::vector<ResolvedStop>& stops) {
  std::erase_if(stops, [](const ResolvedStop& s) { return !std::isfinite(s.offset); });
  auto total = [](float v) {
    std::int32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits < 0 ? ~bits ^ std::int32_t(0x80000000) : bits;
  };
  std::stable_sort(stops.begin(), stops.end(), [&](const ResolvedStop& a, const ResolvedStop& b) {
    return total(a.offset) < total(b.offset);
  });
}

bool balanced(const std::vector<PaintCommand>& commands) {
  int depth = 0;
  for (const auto& c : commands) {
    if (std::holds_alternative<PushTransform>(c) || std::holds_alternative<PushClip>(c) ||
        std::holds_alternative<PushLayer>(c)) {
      ++depth;
    } else if (std::holds_alternative<PopTransform>(c) || std::holds_alternative<PopClip>(c) ||
               std::holds_alternative<PopLayer>(c)) {
      if (--depth < 0)
        return false;
    }
  }
  return depth == 0;
}

ColorGlyphImage Face::color_glyph_image(std::uint16_t glyph, float size) const {
  auto font = sfnt::Font::open(data.bytes(), index);
  if (!font)
    return {};
  auto ft = detail::FtFace::open(data, index);
  if (!ft)
    return {};
  FT_Face f = ft->get();
  if (!location.empty()) {
    std::vector<FT_Fixed> coords;
    for (int c : location)
      coords.push_back(FT_Fixed(c) * 4);
    FT_Set_Var_Blend_Coordinates(f, FT_UInt(coords.size()), coords.data());
  }
  if (font->table(sfnt::tag("COLR")).size() >= 14) {
    PaintRecorder recorder(*this, f, read_palette(font->table(sfnt::tag("CPAL"))));
    FT_OpaquePaint root = {nullptr, 1};
    bool ok = false;
    if (FT_Get_Color_Glyph_Paint(f, glyph, FT_COLOR_NO_ROOT_TRANSFORM, &root)) {
      ok = recorder.glyph(glyph, root, 0);
    } else {
      ok = recorder.layers_v0(glyph);
    }
    if (ok && !recorder.overflow && balanced(recorder.commands))
      return {PaintList{std::move(recorder.commands)}};
  }
  bool has_bitmaps = font->has_table(sfnt::tag("sbix")) ||
                     (font->has_table(sfnt::tag("CBLC")) && font->has_table(sfnt::tag("CBDT"))) ||
                     (font->has_table(sfnt::tag("EBLC")) && font->has_table(sfnt::tag("EBDT")));
  if (!has_bitmaps)
    return {};
  if (auto b = bitmap(*this, f, glyph, size))
    return {std::move(*b)};
  return {};
}

}  // namespace scrivlane_fonts::fontdb
