// DrawingML property elements written from the model's drawing records, in the forms the shape
// reader takes back.

#include "scrivlane/docx/drawingml_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "scrivlane/doc/geometry.h"
#include "scrivlane/docx/props_xml.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

constexpr std::string_view kDecorativeUri = "{C183D7F6-B498-43B3-948B-1728B52AA6E4}";
constexpr std::string_view kDecorativeNs = "http://schemas.microsoft.com/office/drawing/2017/decorative";

// Degrees in 0..360; a value that is not finite or falls outside counts as 0.
double reduced_angle(float degrees) {
  if (!std::isfinite(degrees))
    return 0;
  double a = std::fmod(static_cast<double>(degrees), 360.0);
  if (a < 0)
    a += 360;
  return a >= 0 && a < 360 ? a : 0;
}

std::string angle_text(float degrees) {
  return std::to_string(std::llround(reduced_angle(degrees) * 60000) % 21'600'000);
}

// Thousandths of the value (a percentage kept in percent becomes thousandths of a percent).
std::string thousandths(float v, float low, float high) {
  const double c = std::isfinite(v) ? std::clamp(v, low, high) : 0.0f;
  return std::to_string(std::llround(c * 1000));
}

void colour(XmlWriter& out, doc::Rgb c, float transparency) {
  const float t = std::isfinite(transparency) ? std::clamp(transparency, 0.0f, 100.0f) : 0.0f;
  if (t <= 0) {
    out.empty("a:srgbClr", {{"val", hex_colour(c)}});
    return;
  }
  out.start("a:srgbClr", {{"val", hex_colour(c)}});
  out.empty("a:alpha", {{"val", thousandths(100 - t, 0, 100)}});
  out.end("a:srgbClr");
}

XmlWriter::Attrs ltrb(const std::array<float, 4>& r) {
  return {{"l", thousandths(r[0], -1000, 1000)},
          {"t", thousandths(r[1], -1000, 1000)},
          {"r", thousandths(r[2], -1000, 1000)},
          {"b", thousandths(r[3], -1000, 1000)}};
}

void gradient_fill(XmlWriter& out, const doc::Gradient& g) {
  XmlWriter::Attrs attrs;
  static constexpr std::string_view kFlips[] = {"", "x", "y", "xy"};
  if (g.flip > 0 && g.flip < 4)
    attrs.emplace_back("flip", std::string(kFlips[g.flip]));
  attrs.emplace_back("rotWithShape", g.rotWithShape ? "1" : "0");
  out.start("a:gradFill", attrs);
  out.start("a:gsLst");
  for (const auto& stop : g.stops) {
    out.start("a:gs", {{"pos", thousandths(stop.pos, 0, 100)}});
    colour(out, stop.color, stop.transparency);
    out.end("a:gs");
  }
  out.end("a:gsLst");
  if (const auto* lin = std::get_if<doc::GradientLinear>(&g.kind)) {
    out.empty("a:lin", {{"ang", angle_text(lin->angle)}, {"scaled", lin->scaled ? "1" : "0"}});
  } else {
    const auto& path = std::get<doc::GradientPath>(g.kind);
    static constexpr std::string_view kShapes[] = {"circle", "rect", "shape"};
    out.start("a:path", {{"path", std::string(kShapes[static_cast<std::size_t>(path.shape) % 3])}});
    out.empty("a:fillToRect", ltrb(path.focus));
    out.end("a:path");
  }
  if (g.tile)
    out.empty("a:tileRect", ltrb(*g.tile));
  out.end("a:gradFill");
}

// The preset dash names outlines write, matched to the model's kinds through its own parser.
constexpr std::string_view kDashNames[] = {"dot",        "dash",         "lgDash",  "dashDot",
                                           "lgDashDot",  "lgDashDotDot", "sysDash", "sysDot",
                                           "sysDashDot", "sysDashDotDot"};

}  // namespace

XmlWriter::Attrs xfrm_attributes(float rotation, bool flip_h, bool flip_v) {
  XmlWriter::Attrs attrs;
  if (const std::string rot = angle_text(rotation); rot != "0")
    attrs.emplace_back("rot", rot);
  if (flip_h)
    attrs.emplace_back("flipH", "1");
  if (flip_v)
    attrs.emplace_back("flipV", "1");
  return attrs;
}

void write_xfrm(XmlWriter& out,
                float x,
                float y,
                float w,
                float h,
                float rotation,
                bool flip_h,
                bool flip_v) {
  out.start("a:xfrm", xfrm_attributes(rotation, flip_h, flip_v));
  out.empty("a:off", {{"x", emu(x)}, {"y", emu(y)}});
  out.empty("a:ext", {{"cx", emu(w, 0)}, {"cy", emu(h, 0)}});
  out.end("a:xfrm");
}

void write_solid_fill(XmlWriter& out, doc::Rgb c, float transparency) {
  out.start("a:solidFill");
  colour(out, c, transparency);
  out.end("a:solidFill");
}

void write_fill(XmlWriter& out, const std::optional<doc::ShapeFill>& fill) {
  const auto normal = fill ? doc::normalize_fill(*fill) : std::nullopt;
  if (!normal) {
    out.empty("a:noFill");
    return;
  }
  if (const auto* s = std::get_if<doc::FillSolid>(&*normal))
    write_solid_fill(out, s->color, s->transparency);
  else
    gradient_fill(out, *std::get<doc::FillGradient>(*normal).gradient);
}

void write_line_dash(XmlWriter& out, const doc::LineDash& dash) {
  if (dash.kind == doc::LineDashKind::Custom) {
    if (dash.custom.empty())
      return;
    out.start("a:custDash");
    for (std::size_t i = 0; i < std::min<std::size_t>(dash.custom.size(), 64); ++i)
      out.empty("a:ds",
                {{"d", std::to_string(dash.custom[i].first)}, {"sp", std::to_string(dash.custom[i].second)}});
    out.end("a:custDash");
    return;
  }
  for (const std::string_view name : kDashNames)
    if (doc::LineDash::parse(name).kind == dash.kind) {
      out.empty("a:prstDash", {{"val", std::string(name)}});
      return;
    }
}

void write_line_ends(XmlWriter& out, bool head, bool tail) {
  if (head)
    out.empty("a:headEnd", {{"type", "triangle"}});
  if (tail)
    out.empty("a:tailEnd", {{"type", "triangle"}});
}

void write_effects(XmlWriter& out, const doc::ShapeEffects& given) {
  const doc::ShapeEffects e = given.normalize();
  if (!e.shadow && !e.glow && !e.softEdge)
    return;
  out.start("a:effectLst");
  if (e.glow) {
    out.start("a:glow", {{"rad", emu(e.glow->size, 0, 1584)}});
    colour(out, e.glow->color, e.glow->transparency);
    out.end("a:glow");
  }
  if (e.shadow) {
    const doc::Shadow& s = *e.shadow;
    out.start("a:outerShdw", {{"blurRad", emu(s.blur, 0, 1584)},
                              {"dist", emu(s.distance, 0, 1584)},
                              {"dir", angle_text(s.angle)},
                              {"rotWithShape", s.rotWithShape ? "1" : "0"}});
    colour(out, s.color, s.transparency);
    out.end("a:outerShdw");
  }
  if (e.softEdge)
    out.empty("a:softEdge", {{"rad", emu(*e.softEdge, 0, 1584)}});
  out.end("a:effectLst");
}

void write_text_warp(XmlWriter& out, const doc::TextWarp& warp) {
  out.start("a:prstTxWarp", {{"prst", warp.preset}});
  if (warp.adj.empty()) {
    out.empty("a:avLst");
  } else {
    out.start("a:avLst");
    for (const auto& [name, value] : warp.adj)
      out.empty("a:gd", {{"name", name}, {"fmla", "val " + std::to_string(value)}});
    out.end("a:avLst");
  }
  out.end("a:prstTxWarp");
}

void write_drawing_props(XmlWriter& out,
                         std::string_view element,
                         std::string_view id,
                         std::string_view name,
                         std::string_view descr,
                         const doc::AltText& alt,
                         bool hidden) {
  XmlWriter::Attrs attrs = {{"id", std::string(id)}, {"name", std::string(name)}};
  // A description equal to the title is kept too: the reader takes the description from descr alone.
  if (!descr.empty())
    attrs.emplace_back("descr", std::string(descr));
  if (!alt.title.empty())
    attrs.emplace_back("title", alt.title);
  if (hidden)
    attrs.emplace_back("hidden", "1");
  if (!alt.decorative) {
    out.empty(element, attrs);
    return;
  }
  out.start(element, attrs);
  out.start("a:extLst");
  out.start("a:ext", {{"uri", std::string(kDecorativeUri)}});
  out.empty("adec:decorative", {{"xmlns:adec", std::string(kDecorativeNs)}, {"val", "1"}});
  out.end("a:ext");
  out.end("a:extLst");
  out.end(element);
}

}  // namespace scrivlane_docx
