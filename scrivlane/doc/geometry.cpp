#include "scrivlane/doc/geometry.h"

#include <algorithm>
#include <cmath>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr double kDegToRad = 0.017453292;

float clampf(float x, float lo, float hi, float fallback) {
  if (!std::isfinite(x))
    return fallback;
  return std::max(lo, std::min(hi, x));
}

// An angle reduced into [0, 360): `fallback` when not finite.
float reduce_angle(float a, float fallback) {
  if (!std::isfinite(a))
    return fallback;
  a = std::clamp(a, -1000000.0f, 1000000.0f);
  float r = std::fmod(a, 360.0f);
  if (r < 0)
    r += 360.0f;
  if (!std::isfinite(r) || r >= 360.0f)
    r = 0;
  return r;
}

Shadow normalize_shadow(Shadow s) {
  s.transparency = clampf(s.transparency, 0, 100, 60);
  s.blur = clampf(s.blur, 0, 100, 0);
  s.distance = clampf(s.distance, 0, 200, 0);
  s.angle = reduce_angle(s.angle, 45);
  return s;
}

std::optional<Glow> normalize_glow(Glow g) {
  g.size = clampf(g.size, 0, 150, 0);
  g.transparency = clampf(g.transparency, 0, 100, 60);
  if (!(g.size > 0))
    return std::nullopt;
  return g;
}

float round_hundredths(float x) {
  return static_cast<float>(std::round(static_cast<double>(x) * 100.0) / 100.0);
}

struct Hsl {
  double h, s, l;
};

Hsl to_hsl(std::uint32_t c) {
  const double r = (c & 0xFF) / 255.0, g = ((c >> 8) & 0xFF) / 255.0, b = ((c >> 16) & 0xFF) / 255.0;
  const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
  Hsl out{0, 0, (mx + mn) / 2};
  if (mx == mn)
    return out;
  const double d = mx - mn;
  out.s = out.l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
  if (mx == r)
    out.h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g)
    out.h = (b - r) / d + 2;
  else
    out.h = (r - g) / d + 4;
  out.h /= 6;
  return out;
}

}  // namespace

std::array<float, 2> Shadow::offset_vector() const {
  const double a = reduce_angle(angle, 45) * kDegToRad;
  const float d = clampf(distance, 0, 200, 0);
  return {static_cast<float>(d * std::cos(a)), static_cast<float>(d * std::sin(a))};
}

std::optional<Shadow> Shadow::preset(std::string_view name) {
  struct Preset {
    std::string_view name;
    float blur, distance, angle;
  };
  static constexpr Preset presets[] = {
      {"offsetRight", 4, 3, 0},        {"offsetBottomRight", 4, 3, 45}, {"offsetBottom", 4, 3, 90},
      {"offsetBottomLeft", 4, 3, 135}, {"offsetLeft", 4, 3, 180},       {"offsetTopLeft", 4, 3, 225},
      {"offsetTop", 4, 3, 270},        {"offsetTopRight", 4, 3, 315},   {"offsetCenter", 5, 0, 45},
  };
  for (const Preset& p : presets)
    if (p.name == name)
      return Shadow{Rgb{}, 60, p.blur, p.distance, p.angle, false};
  return std::nullopt;
}

ShapeEffects ShapeEffects::normalize() const {
  ShapeEffects out;
  if (shadow)
    out.shadow = normalize_shadow(*shadow);
  if (glow)
    out.glow = normalize_glow(*glow);
  if (softEdge) {
    const float s = clampf(*softEdge, 0, 100, 0);
    if (s > 0)
      out.softEdge = s;
  }
  return out;
}

std::array<float, 4> ShapeEffects::effect_extent() const {
  const ShapeEffects e = normalize();
  const float g = e.glow ? e.glow->size : 0.0f;
  std::array<float, 4> out{g, g, g, g};
  if (e.shadow) {
    const double b = e.shadow->blur, d = e.shadow->distance, a = e.shadow->angle * kDegToRad;
    const double reach[4] = {b / 2 - d * std::cos(a), b / 2 - d * std::sin(a), b / 2 + d * std::cos(a),
                             b / 2 + d * std::sin(a)};
    for (int i = 0; i < 4; ++i) {
      const float s = static_cast<float>(std::max(0.0, reach[i]));
      if (!std::isnan(s))
        out[i] = std::max(out[i], s);
    }
  }
  for (float& x : out)
    x = round_hundredths(x);
  return out;
}

TextEffects TextEffects::normalize() const {
  TextEffects out;
  if (fill)
    out.fill = normalize_text_fill(*fill);
  if (outline) {
    TextOutline o = *outline;
    o.width = clampf(o.width, 0, 20, 0.75f);
    o.transparency = clampf(o.transparency, 0, 100, 0);
    out.outline = o;
  }
  if (shadow)
    out.shadow = normalize_shadow(*shadow);
  if (glow)
    out.glow = normalize_glow(*glow);
  if (reflection) {
    Reflection r = *reflection;
    r.transparency = clampf(r.transparency, 0, 100, 50);
    r.size = clampf(r.size, 0, 100, 50);
    r.distance = clampf(r.distance, 0, 100, 0);
    r.blur = clampf(r.blur, 0, 100, 0);
    out.reflection = r;
  }
  return out;
}

std::vector<GradStop> normalize_grad_stops(const std::vector<GradStop>& stops) {
  std::vector<GradStop> out(
      stops.begin(), stops.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(stops.size(), 10)));
  for (GradStop& s : out) {
    s.pos = clampf(s.pos, 0, 100, 0);
    s.transparency = clampf(s.transparency, 0, 100, 0);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const GradStop& a, const GradStop& b) { return a.pos < b.pos; });
  return out;
}

std::optional<TextFill> normalize_text_fill(const TextFill& fill) {
  if (std::holds_alternative<TextFillNone>(fill))
    return fill;
  if (const auto* solid = std::get_if<TextFillSolid>(&fill)) {
    TextFillSolid s = *solid;
    s.transparency = clampf(s.transparency, 0, 100, 0);
    return TextFill{s};
  }
  const auto& g = std::get<TextFillGradient>(fill);
  if (g.stops.empty())
    return std::nullopt;
  TextFillGradient out{normalize_grad_stops(g.stops),
                       std::isfinite(g.angle) ? reduce_angle(g.angle, 0) : 0.0f};
  return TextFill{out};
}

std::optional<ShapeFill> normalize_fill(const ShapeFill& fill) {
  if (const auto* solid = std::get_if<FillSolid>(&fill)) {
    FillSolid s = *solid;
    s.transparency = clampf(s.transparency, 0, 100, 0);
    return ShapeFill{s};
  }
  const auto& shared = std::get<FillGradient>(fill).gradient;
  if (!shared)
    return std::nullopt;
  const Gradient& g = *shared;
  std::vector<GradStop> stops = normalize_grad_stops(g.stops);
  if (stops.empty())
    return std::nullopt;
  if (stops.size() == 1)
    return ShapeFill{FillSolid{stops[0].color, stops[0].transparency}};
  Gradient out = g;
  out.stops = std::move(stops);
  if (auto* linear = std::get_if<GradientLinear>(&out.kind)) {
    linear->angle = std::fmod(reduce_angle(linear->angle, 0), 360.0f);
  } else {
    for (float& f : std::get<GradientPath>(out.kind).focus)
      f = clampf(f, -1000, 1000, 0);
  }
  if (out.tile)
    for (float& t : *out.tile)
      t = clampf(t, -1000, 1000, 0);
  return ShapeFill{FillGradient{std::make_shared<const Gradient>(std::move(out))}};
}

Freeform Freeform::normalize() && {
  w = clampf(w, 0, 1000000, 0);
  h = clampf(h, 0, 1000000, 0);
  alpha = clampf(alpha, 0, 1, 1);
  if (paths.size() > 256)
    paths.resize(256);
  for (FreePath& p : paths) {
    std::vector<std::array<float, 2>> kept;
    for (const auto& pt : p.pts) {
      if (!std::isfinite(pt[0]) || !std::isfinite(pt[1]))
        continue;
      if (kept.size() >= 5000)
        break;
      kept.push_back(
          {std::clamp(pt[0], -1000000.0f, 1000000.0f), std::clamp(pt[1], -1000000.0f, 1000000.0f)});
    }
    p.pts = std::move(kept);
  }
  std::erase_if(paths, [](const FreePath& p) { return p.pts.empty(); });
  return std::move(*this);
}

void set_adjust_value(TextWarp& warp, std::string_view name, std::int64_t value) {
  if (name.empty() || name.size() > 16)
    return;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      return;
  value = std::clamp<std::int64_t>(value, -100000000, 100000000);
  for (auto& [n, v] : warp.adj)
    if (n == name) {
      v = value;
      return;
    }
  if (warp.adj.size() < 8)
    warp.adj.emplace_back(std::string(name), value);
}

std::vector<std::pair<float, float>> blur_steps(float inner, float outer, float opacity) {
  inner = clampf(inner, -1000, 1000, 0);
  outer = clampf(outer, -1000, 1000, 0);
  std::vector<std::pair<float, float>> out;
  if (!std::isfinite(opacity))
    return out;
  const float c = std::min(opacity, 1.0f);
  if (!(c > 0))
    return out;
  const float span = std::max(outer - inner, 0.0f);
  if (span < 0.25f) {
    out.emplace_back((inner + outer) / 2, c);
    return out;
  }
  const int n = std::clamp(static_cast<int>(std::ceil(span / 1.5f)), 3, 12);
  for (int i = 1; i <= n; ++i) {
    const float pos = outer - (static_cast<float>(i) - 0.5f) * span / static_cast<float>(n);
    const float e = 1 - static_cast<float>(i - 1) * c / static_cast<float>(n);
    float a = e > 0 ? 1 - (1 - c * static_cast<float>(i) / static_cast<float>(n)) / e : 1.0f;
    out.emplace_back(pos, std::clamp(a, 0.0f, 1.0f));
  }
  return out;
}

std::pair<float, float> Watermark::text_size(float page_w, float page_h) const {
  if (size && std::isfinite((*size)[0]) && std::isfinite((*size)[1]) && (*size)[0] > 0 && (*size)[1] > 0)
    return {std::min((*size)[0], 4000.0f), std::min((*size)[1], 4000.0f)};
  float w = std::clamp(std::isfinite(page_w) ? page_w : 0.0f, 72.0f, 4000.0f);
  if (diagonal) {
    const float h = std::clamp(std::isfinite(page_h) ? page_h : 0.0f, 72.0f, 4000.0f);
    w = std::sqrt(w * w + h * h);
  }
  const float width = std::clamp(w / 2, 36.0f, 2000.0f);
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size() && n < 200; ++n) {
    std::size_t len = 0;
    utf8::decode(text, i, len);
    i += len;
  }
  if (n == 0)
    n = 1;
  return {width, std::clamp(width / (static_cast<float>(n) * 0.55f), 12.0f, 400.0f)};
}

std::pair<float, float> rotated_extent(const Float& placement, float w, float h) {
  float rot = placement.rot;
  if (!std::isfinite(rot)) {
    rot = 0;
  } else {
    rot = std::fmod(rot, 360.0f);
    if (rot < 0)
      rot += 360.0f;
    if (!(rot >= 0 && rot < 360.0f))
      rot = 0;
  }
  w = clampf(w, 0, 4000, 0);
  h = clampf(h, 0, 4000, 0);
  const double a = rot * kDegToRad;
  const double s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
  const double W = w * c + h * s, H = w * s + h * c;
  return {static_cast<float>((W - w) / 2), static_cast<float>((H - h) / 2)};
}

bool set_alt_text(InlineObject& object, std::string_view text) {
  std::size_t end = 0;
  for (std::size_t n = 0; end < text.size() && n < 10000; ++n) {
    std::size_t len = 0;
    utf8::decode(text, end, len);
    end += len;
  }
  std::string cut(text.substr(0, end));
  if (auto* image = object.get_if<Image>()) {
    image->alt = std::move(cut);
  } else if (auto* graphic = object.get_if<GraphicObj>()) {
    graphic->alt = std::move(cut);
  } else if (auto* shape = object.get_if<Shape>()) {
    shape->float_.alt.text = std::move(cut);
  } else if (auto* group = object.get_if<Group>()) {
    group->float_.alt.text = std::move(cut);
  } else {
    return false;
  }
  return true;
}

std::uint32_t hsl_to_rgb(double h, double s, double l) {
  auto channel = [](double x) {
    return static_cast<std::uint32_t>(std::clamp(std::round(x * 255.0), 0.0, 255.0));
  };
  if (s == 0) {
    const std::uint32_t g = channel(l);
    return g | (g << 8) | (g << 16);
  }
  const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
  const double p = 2 * l - q;
  auto hue = [&](double t) {
    t = std::fmod(t, 1.0);
    if (t < 0)
      t += 1;
    if (t < 1.0 / 6)
      return p + (q - p) * 6 * t;
    if (t < 0.5)
      return q;
    if (t < 2.0 / 3)
      return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
  };
  return channel(hue(h + 1.0 / 3)) | (channel(hue(h)) << 8) | (channel(hue(h - 1.0 / 3)) << 16);
}

std::uint32_t apply_colour_transform(std::uint32_t colour, std::string_view name, double x) {
  auto each = [&](auto f) {
    std::uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
      const double c = (colour >> shift) & 0xFF;
      out |= static_cast<std::uint32_t>(std::clamp(std::round(f(c)), 0.0, 255.0)) << shift;
    }
    return out;
  };
  if (name == "tint")
    return each([&](double c) { return c * x + (1 - x) * 255; });
  if (name == "shade")
    return each([&](double c) { return c * x; });
  if (name != "lumMod" && name != "lumOff" && name != "satMod")
    return colour;
  Hsl hsl = to_hsl(colour);
  if (name == "lumMod")
    hsl.l = std::clamp(hsl.l * x, 0.0, 1.0);
  if (name == "lumOff")
    hsl.l = std::clamp(hsl.l + x, 0.0, 1.0);
  if (name == "satMod")
    hsl.s = std::clamp(hsl.s * x, 0.0, 1.0);
  return hsl_to_rgb(hsl.h, hsl.s, hsl.l);
}

std::optional<WrapSide> parse_wrap_side(std::string_view text) {
  std::string t(utf8::trim_white_space(text));
  for (char& c : t)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  if (t == "both" || t == "bothsides")
    return WrapSide::BothSides;
  if (t == "left")
    return WrapSide::Left;
  if (t == "right")
    return WrapSide::Right;
  if (t == "largest")
    return WrapSide::Largest;
  return std::nullopt;
}

std::optional<PenKind> parse_pen_kind(std::string_view text) {
  std::string t(text);
  for (char& c : t)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  if (t == "pen")
    return PenKind::Pen;
  if (t == "pencil")
    return PenKind::Pencil;
  if (t == "highlighter")
    return PenKind::Highlighter;
  return std::nullopt;
}

std::vector<ConnectionTarget> collect_connection_targets(const std::vector<GroupChild>& children) {
  std::vector<ConnectionTarget> out;
  for (const GroupChild& child : children) {
    if (!child.obj)
      continue;
    const Shape* shape = child.obj->get_if<Shape>();
    if (!shape || shape->extra.id == 0)
      continue;
    float rot = shape->float_.rot;
    if (!std::isfinite(rot)) {
      rot = 0;
    } else {
      rot = std::fmod(rot, 360.0f);
      if (rot < 0)
        rot += 360.0f;
      if (!std::isfinite(rot) || rot >= 360.0f)
        rot = 0;
    }
    out.push_back(ConnectionTarget{shape->extra.id,
                                   {child.x, child.y, shape->w, shape->h},
                                   shape->kind,
                                   rot,
                                   shape->float_.flipH,
                                   shape->float_.flipV});
  }
  return out;
}

}  // namespace scrivlane_doc
