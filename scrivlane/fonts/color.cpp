#include "scrivlane/fonts/color.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "scrivlane/fonts/detail.h"
#include "scrivlane/fonts/sfnt.h"

namespace scrivlane_fonts::fontdb {
namespace {

constexpr int kMaxPaintDepth = 64;

using sfnt::Bytes;

double f2dot14(std::int16_t v) {
  return v / 16384.0;
}
double fixed16(std::int32_t v) {
  return v / 65536.0;
}

std::optional<std::uint32_t> u24(Bytes d, std::size_t at) {
  if (at > d.size() || d.size() - at < 3)
    return std::nullopt;
  return std::uint32_t(d[at]) << 16 | std::uint32_t(d[at + 1]) << 8 | d[at + 2];
}
std::optional<std::int16_t> s16(Bytes d, std::size_t at) {
  auto v = sfnt::read_u16(d, at);
  if (!v)
    return std::nullopt;
  return std::int16_t(*v);
}

// The colour table, read by hand: every offset is checked against the table's end, and the
// walk of the paint graph is bounded in depth and in the commands it records.
class ColrTable {
 public:
  explicit ColrTable(Bytes d) : d_(d) {
    version_ = sfnt::read_u16(d, 0).value_or(0);
    if (version_ >= 1 && d.size() >= 34) {
      base_glyph_list_ = sfnt::u32(d, 14);
      layer_list_ = sfnt::u32(d, 18);
      clip_list_ = sfnt::u32(d, 22);
    }
  }

  // The root paint of a version 1 glyph.
  std::optional<std::size_t> paint_of(std::uint32_t glyph) const {
    if (base_glyph_list_ == 0)
      return std::nullopt;
    auto count = sfnt::read_u32(d_, base_glyph_list_);
    if (!count)
      return std::nullopt;
    std::size_t lo = 0, hi = *count;
    while (lo < hi) {
      std::size_t mid = lo + (hi - lo) / 2;
      std::size_t at = base_glyph_list_ + 4 + mid * 6;
      auto gid = sfnt::read_u16(d_, at);
      auto offset = sfnt::read_u32(d_, at + 2);
      if (!gid || !offset)
        return std::nullopt;
      if (*gid < glyph) {
        lo = mid + 1;
      } else if (*gid > glyph) {
        hi = mid;
      } else {
        std::size_t paint = base_glyph_list_ + *offset;
        if (*offset == 0 || paint >= d_.size())
          return std::nullopt;
        return paint;
      }
    }
    return std::nullopt;
  }

  std::optional<std::array<double, 4>> clip_box(std::uint32_t glyph) const {
    if (clip_list_ == 0 || sfnt::read_u16(d_, clip_list_).value_or(0) >> 8 != 1)
      return std::nullopt;
    auto count = sfnt::read_u32(d_, clip_list_ + 1);
    if (!count)
      return std::nullopt;
    for (std::size_t i = 0; i < *count; ++i) {
      std::size_t at = clip_list_ + 5 + i * 7;
      auto start = sfnt::read_u16(d_, at);
      auto end = sfnt::read_u16(d_, at + 2);
      auto offset = u24(d_, at + 4);
      if (!start || !end || !offset)
        return std::nullopt;
      if (glyph < *start || glyph > *end)
        continue;
      std::size_t box = clip_list_ + *offset;
      auto x0 = s16(d_, box + 1), y0 = s16(d_, box + 3), x1 = s16(d_, box + 5), y1 = s16(d_, box + 7);
      if (!x0 || !y0 || !x1 || !y1)
        return std::nullopt;
      return std::array<double, 4>{double(*x0), double(*y0), double(*x1), double(*y1)};
    }
    return std::nullopt;
  }

  // The (glyph, palette index) layers of a version 0 glyph.
  std::vector<std::pair<std::uint16_t, std::uint16_t>> layers_v0(std::uint32_t glyph) const {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
    auto count = sfnt::read_u16(d_, 2);
    auto records = sfnt::read_u32(d_, 4);
    auto layers = sfnt::read_u32(d_, 8);
    auto layer_count = sfnt::read_u16(d_, 12);
    if (!count || !records || !layers || !layer_count)
      return out;
    for (std::size_t i = 0; i < *count; ++i) {
      std::size_t at = *records + i * 6;
      auto gid = sfnt::read_u16(d_, at);
      if (!gid)
        break;
      if (*gid != glyph)
        continue;
      std::size_t first = sfnt::read_u16(d_, at + 2).value_or(0);
      std::size_t n = sfnt::read_u16(d_, at + 4).value_or(0);
      for (std::size_t l = first; l < first + n && l < *layer_count; ++l) {
        auto layer_glyph = sfnt::read_u16(d_, *layers + l * 4);
        auto palette = sfnt::read_u16(d_, *layers + l * 4 + 2);
        if (!layer_glyph || !palette)
          break;
        out.emplace_back(*layer_glyph, *palette);
      }
      break;
    }
    return out;
  }

  Bytes data() const { return d_; }
  std::size_t layer_list() const { return layer_list_; }

 private:
  Bytes d_;
  std::uint16_t version_ = 0;
  std::size_t base_glyph_list_ = 0;
  std::size_t layer_list_ = 0;
  std::size_t clip_list_ = 0;
};

// Records the paint graph of one colour glyph as it is walked.
class PaintRecorder {
 public:
  PaintRecorder(const Face& face, const ColrTable& colr, std::vector<Rgba> palette)
      : face_(face), colr_(colr), d_(colr.data()), palette_(std::move(palette)) {}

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

  // A glyph's paint tree, inside its clip box when it has one.
  bool glyph(std::uint32_t id, std::size_t root, int depth) {
    auto box = colr_.clip_box(id);
    if (box)
      push_clip_box((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
    bool ok = walk(root, depth);
    if (box)
      push(PopClip{});
    return ok;
  }

  bool layers_v0(std::uint32_t glyph) {
    auto layers = colr_.layers_v0(glyph);
    for (auto [layer_glyph, palette] : layers) {
      push_clip_glyph(layer_glyph);
      push(FillSolid{resolve_color(palette_, palette, 1.0f)});
      push(PopClip{});
      if (overflow)
        break;
    }
    return !layers.empty();
  }

 private:
  // A child paint at an Offset24 stored `at` bytes into the paint at `paint`.
  std::optional<std::size_t> child(std::size_t paint, std::size_t at) const {
    auto offset = u24(d_, paint + at);
    if (!offset || *offset == 0 || paint + *offset >= d_.size())
      return std::nullopt;
    return paint + *offset;
  }

  std::optional<std::vector<ResolvedStop>> color_line(std::size_t at,
                                                      bool variable,
                                                      std::uint8_t& extend) const {
    auto e = sfnt::read_u16(d_, at);
    auto count = sfnt::read_u16(d_, at + 1);
    if (!e || !count)
      return std::nullopt;
    extend = std::uint8_t(*e >> 8);
    std::size_t size = variable ? 10 : 6;
    std::vector<ResolvedStop> stops;
    for (std::size_t i = 0; i < *count; ++i) {
      std::size_t s = at + 3 + i * size;
      auto offset = s16(d_, s);
      auto palette = sfnt::read_u16(d_, s + 2);
      auto alpha = s16(d_, s + 4);
      if (!offset || !palette || !alpha)
        return std::nullopt;
      stops.push_back({resolve_color(palette_, *palette, float(f2dot14(*alpha))), float(f2dot14(*offset))});
    }
    order_stops(stops);
    return stops;
  }

  // Records a brush fill; nothing when the paint at `p` is not a brush, false when it is broken.
  std::optional<bool> fill(std::size_t p) {
    auto format = sfnt::read_u16(d_, p).value_or(0) >> 8;
    bool variable = format == 3 || format == 5 || format == 7 || format == 9;
    switch (format) {
      case 2:
      case 3: {
        auto palette = sfnt::read_u16(d_, p + 1);
        auto alpha = s16(d_, p + 3);
        if (!palette || !alpha)
          return false;
        push(FillSolid{resolve_color(palette_, *palette, float(f2dot14(*alpha)))});
        return true;
      }
      case 4:
      case 5: {
        auto line = child(p, 1);
        std::int16_t v[6];
        for (int i = 0; i < 6; ++i) {
          auto value = s16(d_, p + 4 + 2 * i);
          if (!value)
            return false;
          v[i] = *value;
        }
        std::uint8_t extend = 0;
        auto stops = line ? color_line(*line, variable, extend) : std::nullopt;
        if (!stops)
          return false;
        // The third point rotates the gradient: project the end point onto the normal of p0p2.
        double x0 = v[0], y0 = v[1], x1 = v[2], y1 = v[3], x2 = v[4], y2 = v[5];
        double nx = y2 - y0, ny = -(x2 - x0);
        double length = nx * nx + ny * ny;
        if (length > 0) {
          double k = ((x1 - x0) * nx + (y1 - y0) * ny) / length;
          x1 = x0 + k * nx;
          y1 = y0 + k * ny;
        }
        push(FillLinear{std::move(*stops), x0, y0, x1, y1, extend});
        return true;
      }
      case 6:
      case 7: {
        auto line = child(p, 1);
        auto x0 = s16(d_, p + 4), y0 = s16(d_, p + 6);
        auto r0 = sfnt::read_u16(d_, p + 8);
        auto x1 = s16(d_, p + 10), y1 = s16(d_, p + 12);
        auto r1 = sfnt::read_u16(d_, p + 14);
        std::uint8_t extend = 0;
        auto stops = line ? color_line(*line, variable, extend) : std::nullopt;
        if (!stops || !x0 || !y0 || !r0 || !x1 || !y1 || !r1)
          return false;
        push(FillRadial{std::move(*stops), double(*r0), double(*x1), double(*y1), double(*r1), float(*x0),
                        float(*y0), extend});
        return true;
      }
      case 8:
      case 9: {
        auto line = child(p, 1);
        auto cx = s16(d_, p + 4), cy = s16(d_, p + 6), start = s16(d_, p + 8), end = s16(d_, p + 10);
        std::uint8_t extend = 0;
        auto stops = line ? color_line(*line, variable, extend) : std::nullopt;
        if (!stops || !cx || !cy || !start || !end)
          return false;
        push(FillSweep{std::move(*stops), f2dot14(*start), f2dot14(*end), float(*cx), float(*cy), extend});
        return true;
      }
      default:
        return std::nullopt;
    }
  }

  // The transform a paint applies and its child, when it is one of the transform paints.
  std::optional<std::pair<PushTransform, std::size_t>> transform(std::size_t p) const {
    auto format = sfnt::read_u16(d_, p).value_or(0) >> 8;
    if (format < 12 || format > 31)
      return std::nullopt;
    auto next = child(p, 1);
    if (!next)
      return std::nullopt;
    auto value = [&](std::size_t at) { return double(s16(d_, p + at).value_or(0)); };
    auto around = [](PushTransform t, double cx, double cy) {
      // translate(c) · t · translate(-c)
      t.dx += cx - (t.xx * cx + t.xy * cy);
      t.dy += cy - (t.yx * cx + t.yy * cy);
      return t;
    };
    PushTransform t;
    switch (format) {
      case 12:
      case 13: {
        auto affine = child(p, 4);
        if (!affine)
          return std::nullopt;
        double v[6];
        for (int i = 0; i < 6; ++i) {
          auto raw = sfnt::read_u32(d_, *affine + 4 * i);
          if (!raw)
            return std::nullopt;
          v[i] = fixed16(std::int32_t(*raw));
        }
        t = {v[0], v[1], v[2], v[3], v[4], v[5]};
        break;
      }
      case 14:
      case 15:
        t = {1, 0, 0, 1, value(4), value(6)};
        break;
      case 16:
      case 17:
      case 18:
      case 19: {
        double sx = f2dot14(std::int16_t(value(4))), sy = f2dot14(std::int16_t(value(6)));
        t = {sx, 0, 0, sy, 0, 0};
        if (format >= 18)
          t = around(t, value(8), value(10));
        break;
      }
      case 20:
      case 21:
      case 22:
      case 23: {
        double s = f2dot14(std::int16_t(value(4)));
        t = {s, 0, 0, s, 0, 0};
        if (format >= 22)
          t = around(t, value(6), value(8));
        break;
      }
      case 24:
      case 25:
      case 26:
      case 27: {
        double angle = f2dot14(std::int16_t(value(4))) * std::numbers::pi;
        double c = std::cos(angle), s = std::sin(angle);
        t = {c, s, -s, c, 0, 0};
        if (format >= 26)
          t = around(t, value(6), value(8));
        break;
      }
      case 28:
      case 29:
      case 30:
      case 31: {
        double tx = -std::tan(f2dot14(std::int16_t(value(4))) * std::numbers::pi);
        double ty = std::tan(f2dot14(std::int16_t(value(6))) * std::numbers::pi);
        t = {1, ty, tx, 1, 0, 0};
        if (format >= 30)
          t = around(t, value(8), value(10));
        break;
      }
    }
    return std::pair{t, *next};
  }

  bool walk(std::size_t p, int depth) {
    if (depth > kMaxPaintDepth)
      return false;
    if (overflow)
      return true;
    if (auto filled = fill(p))
      return *filled;
    if (auto t = transform(p)) {
      push(t->first);
      bool ok = walk(t->second, depth + 1);
      push(PopTransform{});
      return ok;
    }
    auto format = sfnt::read_u16(d_, p).value_or(0) >> 8;
    switch (format) {
      case 1: {
        auto count = sfnt::read_u16(d_, p).value_or(0) & 0xFF;
        auto first = sfnt::read_u32(d_, p + 2);
        if (!first || colr_.layer_list() == 0)
          return false;
        std::size_t n = count;
        std::size_t first_layer = *first;
        auto total = sfnt::read_u32(d_, colr_.layer_list());
        if (!total || first_layer + n > *total)
          return false;
        for (std::size_t i = 0; i < n && !overflow; ++i) {
          auto offset = sfnt::read_u32(d_, colr_.layer_list() + 4 + 4 * (first_layer + i));
          if (!offset || colr_.layer_list() + *offset >= d_.size())
            return false;
          push(PushLayer{3});
          bool ok = walk(colr_.layer_list() + *offset, depth + 1);
          push(PopLayer{});
          if (!ok)
            return false;
        }
        return true;
      }
      case 10: {
        auto next = child(p, 1);
        auto glyph = sfnt::read_u16(d_, p + 4);
        if (!next || !glyph)
          return false;
        push_clip_glyph(*glyph);
        bool ok = walk(*next, depth + 1);
        push(PopClip{});
        return ok;
      }
      case 11: {
        auto glyph = sfnt::read_u16(d_, p + 1);
        if (!glyph)
          return false;
        auto root = colr_.paint_of(*glyph);
        if (!root)
          return false;
        return this->glyph(*glyph, *root, depth + 1);
      }
      case 32: {
        auto source = child(p, 1);
        auto mode = sfnt::read_u16(d_, p + 4);
        auto backdrop = child(p, 5);
        if (!source || !mode || !backdrop || (*mode >> 8) > 27)
          return false;
        push(PushLayer{3});
        bool ok = walk(*backdrop, depth + 1);
        push(PushLayer{std::uint8_t(*mode >> 8)});
        ok = walk(*source, depth + 1) && ok;
        push(PopLayer{});
        push(PopLayer{});
        return ok;
      }
      default:
        return false;
    }
  }

  const Face& face_;
  const ColrTable& colr_;
  Bytes d_;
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
  if (auto table = font->table(sfnt::tag("COLR")); table.size() >= 14) {
    ColrTable colr(table);
    PaintRecorder recorder(*this, colr, read_palette(font->table(sfnt::tag("CPAL"))));
    bool ok = false;
    if (auto root = colr.paint_of(glyph)) {
      ok = recorder.glyph(glyph, *root, 0);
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
  auto ft = detail::FtFace::open(data, index);
  if (!ft)
    return {};
  if (auto b = bitmap(*this, ft->get(), glyph, size))
    return {std::move(*b)};
  return {};
}

}  // namespace scrivlane_fonts::fontdb
