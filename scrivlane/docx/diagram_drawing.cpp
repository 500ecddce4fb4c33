#include "scrivlane/docx/diagram_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "scrivlane/docx/drawing_values.h"
#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

constexpr double kEmu = 12700;
constexpr double kLimit = 1'000'000'000;
constexpr std::size_t kMaxShapes = 10'000, kMaxItems = 50'000, kMaxGroupDepth = 8;

std::optional<double> int_attr(const XmlElement* e, std::string_view name) {
  const auto v = e ? e->attr(name) : std::nullopt;
  const auto n = v ? parse_int(*v) : std::nullopt;
  if (!n)
    return std::nullopt;
  return std::clamp(static_cast<double>(*n), -kLimit, kLimit);
}

std::optional<DiagramBox> read_diagram_box(const XmlElement* xfrm) {
  if (!xfrm)
    return std::nullopt;
  const XmlElement* off = xfrm->child("a:off");
  const XmlElement* ext = xfrm->child("a:ext");
  const auto x = int_attr(off, "x"), y = int_attr(off, "y"), cx = int_attr(ext, "cx"),
             cy = int_attr(ext, "cy");
  if (!x || !y || !cx || !cy)
    return std::nullopt;
  return DiagramBox{*x, *y, std::max(*cx, 0.0), std::max(*cy, 0.0)};
}

struct Collected {
  const XmlElement* shape;
  DiagramTransform transform;
};

void collect_diagram_shapes(const XmlElement& tree,
                            const DiagramTransform& t,
                            std::size_t depth,
                            std::vector<Collected>& out) {
  for (const auto& node : tree.children) {
    const XmlElement* e = node.element();
    if (!e || out.size() >= kMaxShapes)
      continue;
    if (e->name == "dsp:sp") {
      out.push_back({e, t});
    } else if (e->name == "dsp:grpSp" && depth < kMaxGroupDepth) {
      DiagramTransform inner = t;
      const XmlElement* pr = e->child("dsp:grpSpPr");
      if (const XmlElement* xfrm = pr ? pr->child("a:xfrm") : nullptr) {
        const auto axis = [&](std::string_view off_name, std::string_view ext_name, double& scale,
                              double& offset) {
          const auto off = int_attr(xfrm->child("a:off"), off_name).value_or(0);
          const auto ext = int_attr(xfrm->child("a:ext"), ext_name);
          const auto ch_off = int_attr(xfrm->child("a:chOff"), off_name).value_or(0);
          const auto ch_ext = int_attr(xfrm->child("a:chExt"), ext_name);
          scale = ch_ext && *ch_ext > 0 && ext && *ext >= 0 ? *ext / *ch_ext : 1;
          offset = off - ch_off * scale;
        };
        double sx = 1, ox = 0, sy = 1, oy = 0;
        axis("x", "cx", sx, ox);
        axis("y", "cy", sy, oy);
        inner = {t.sx * sx, t.sx * ox + t.ox, t.sy * sy, t.sy * oy + t.oy};
      }
      collect_diagram_shapes(*e, inner, depth + 1, out);
    }
  }
}

// A guide of the preset geometry ("val N" in its adjust list), else the default.
double adjust_value(const XmlElement* geom, std::string_view name, double fallback) {
  const XmlElement* list = geom ? geom->child("a:avLst") : nullptr;
  if (!list)
    return fallback;
  for (const auto& node : list->children) {
    const XmlElement* gd = node.element();
    if (!gd || gd->name != "a:gd" || gd->attr("name") != name)
      continue;
    const std::string_view fmla = gd->attr("fmla").value_or("");
    if (fmla.size() < 4 || !fmla.starts_with("val "))
      return fallback;
    const auto v = parse_number(fmla.substr(4));
    return v && std::isfinite(*v) ? std::clamp(*v, -1e9, 1e9) : fallback;
  }
  return fallback;
}

// The kinds a diagram shows as shapes; every other preset is drawn as its outline.
std::optional<doc::ShapeKind> diagram_shape_kind(std::string_view prst) {
  using K = doc::ShapeKind;
  constexpr std::pair<std::string_view, K> kShapes[] = {
      {"roundRect", K::RoundedRectangle},
      {"ellipse", K::Ellipse},
      {"triangle", K::Triangle},
      {"diamond", K::Diamond},
      {"rightArrow", K::Arrow},
      {"star4", K::Star},
      {"star5", K::Star},
      {"star6", K::Star},
      {"heart", K::Heart},
  };
  constexpr std::string_view kPaths[] = {
      "pie",       "line",          "upArrow",        "downArrow",
      "leftArrow", "upDownArrow",   "leftRightArrow", "chevron",
      "hexagon",   "pentagon",      "blockArc",       "homePlate",
      "trapezoid", "parallelogram", "rtTriangle",     "straightConnector1"};
  for (const auto& [name, kind] : kShapes)
    if (prst == name)
      return kind;
  if (std::ranges::find(kPaths, prst) != std::end(kPaths))
    return std::nullopt;
  return K::Rectangle;
}

using Point = std::array<double, 2>;

std::vector<Point> right_arrow_outline(double L, double T, double p, double q) {
  const double e = std::min(std::max(p * T / 2, 0.0), std::max(T / 2, 0.0));
  const double g = std::min(std::max(q * std::min(L, T), 0.0), std::max(L / 2, 0.0));
  return {{0, T / 2 - e}, {L - g, T / 2 - e}, {L - g, 0},    {L, T / 2},
          {L - g, T},     {L - g, T / 2 + e}, {0, T / 2 + e}};
}

// The outline of a preset in the box's own coordinates (origin top left), and whether it is closed.
std::pair<std::vector<Point>, bool> preset_outline(std::string_view prst,
                                                   const XmlElement* geom,
                                                   double w,
                                                   double h) {
  const double ss = std::min(w, h);
  const auto adj = [&](std::string_view name, double fallback) { return adjust_value(geom, name, fallback); };
  const auto limit = [](double v, double high) { return std::min(std::max(v, 0.0), high); };
  constexpr double kDegree = std::numbers::pi / 180;
  const auto arc = [&](double start, double end, double rx, double ry, bool reverse,
                       std::vector<Point>& out) {
    double sweep = std::fmod(end - start, 360.0);
    if (sweep < 0)
      sweep += 360;
    for (int k = 0; k <= 36; ++k) {
      const int i = reverse ? 36 - k : k;
      const double t = (start + sweep * i / 36) * kDegree;
      out.push_back({w / 2 + rx * std::cos(t), h / 2 + ry * std::sin(t)});
    }
  };
  if (prst == "line" || prst == "straightConnector1")
    return {{{0, 0}, {w, h}}, false};
  if (prst == "rtTriangle")
    return {{{0, 0}, {0, h}, {w, h}}, true};
  if (prst == "triangle") {
    const double x = limit(adj("adj", 50000) / 100000 * w, w);
    return {{{x, 0}, {w, h}, {0, h}}, true};
  }
  if (prst == "diamond")
    return {{{w / 2, 0}, {w, h / 2}, {w / 2, h}, {0, h / 2}}, true};
  if (prst == "parallelogram") {
    const double d = limit(adj("adj", 25000) / 100000 * ss, w);
    return {{{0, h}, {d, 0}, {w, 0}, {w - d, h}}, true};
  }
  if (prst == "trapezoid") {
    const double d = limit(adj("adj", 25000) / 100000 * ss, w / 2);
    return {{{0, h}, {d, 0}, {w - d, 0}, {w, h}}, true};
  }
  if (prst == "hexagon") {
    const double d = limit(adj("adj", 25000) / 100000 * ss, w / 2);
    return {{{0, h / 2}, {d, 0}, {w - d, 0}, {w, h / 2}, {w - d, h}, {d, h}}, true};
  }
  if (prst == "chevron") {
    const double d = limit(adj("adj", 50000) / 100000 * ss, w);
    return {{{0, 0}, {w - d, 0}, {w, h / 2}, {w - d, h}, {0, h}, {d, h / 2}}, true};
  }
  if (prst == "homePlate") {
    const double x = w - limit(adj("adj", 50000) / 100000 * ss, w);
    return {{{0, 0}, {x, 0}, {w, h / 2}, {x, h}, {0, h}}, true};
  }
  if (prst == "pentagon")
    return {{{w / 2, 0},
             {w / 2 * (1 + 0.9510565162951535), h / 2 * (1 - 0.3090169943749474)},
             {w / 2 * (1 + 0.5877852522924731), h / 2 * (1 + 0.8090169943749475)},
             {w / 2 * (1 - 0.5877852522924731), h / 2 * (1 + 0.8090169943749475)},
             {w / 2 * (1 - 0.9510565162951536), h / 2 * (1 - 0.3090169943749473)}},
            true};
  if (prst == "roundRect") {
    const double r = limit(adj("adj", 16667) / 100000 * ss, ss / 2);
    const std::array<std::array<double, 3>, 4> corners = {
        {{-90, w - r, r}, {0, w - r, h - r}, {90, r, h - r}, {180, r, r}}};
    std::vector<Point> pts;
    for (const auto& [from, cx, cy] : corners)
      for (int i = 0; i <= 6; ++i) {
        const double t = (from + 15.0 * i) * kDegree;
        pts.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
      }
    return {pts, true};
  }
  if (prst == "pie") {
    std::vector<Point> pts = {{w / 2, h / 2}};
    arc(adj("adj1", 0) / 60000, adj("adj2", 16200000) / 60000, w / 2, h / 2, false, pts);
    return {pts, true};
  }
  if (prst == "blockArc") {
    const double start = adj("adj1", 10800000) / 60000, end = adj("adj2", 0) / 60000;
    const double k = limit(adj("adj3", 25000) / 100000 * ss, ss / 2);
    std::vector<Point> pts;
    arc(start, end, w / 2, h / 2, false, pts);
    arc(start, end, w / 2 - k, h / 2 - k, true, pts);
    return {pts, true};
  }
  if (prst == "rightArrow" || prst == "leftArrow" || prst == "upArrow" || prst == "downArrow") {
    const bool across = prst == "upArrow" || prst == "downArrow";
    auto pts = right_arrow_outline(across ? h : w, across ? w : h, adj("adj1", 50000) / 100000,
                                   adj("adj2", 50000) / 100000);
    for (auto& [x, y] : pts) {
      if (prst == "leftArrow")
        x = w - x;
      else if (prst == "upArrow")
        std::tie(x, y) = std::pair{y, h - x};
      else if (prst == "downArrow")
        std::tie(x, y) = std::pair{y, x};
    }
    return {pts, true};
  }
  if (prst == "leftRightArrow" || prst == "upDownArrow") {
    const bool vertical = prst == "upDownArrow";
    const double L = vertical ? h : w, T = vertical ? w : h;
    const double e = limit(adj("adj1", 50000) / 100000 * T / 2, T / 2);
    const double g = limit(adj("adj2", 50000) / 100000 * ss, L / 2);
    if (!vertical)
      return {{{0, T / 2},
               {g, 0},
               {g, T / 2 - e},
               {L - g, T / 2 - e},
               {L - g, 0},
               {L, T / 2},
               {L - g, T},
               {L - g, T / 2 + e},
               {g, T / 2 + e},
               {g, T}},
              true};
    return {{{T / 2, 0},
             {0, g},
             {T / 2 - e, g},
             {T / 2 - e, L - g},
             {0, L - g},
             {T / 2, L},
             {T, L - g},
             {T / 2 + e, L - g},
             {T / 2 + e, g},
             {T, g}},
            true};
  }
  return {{{0, 0}, {w, 0}, {w, h}, {0, h}}, true};
}

std::optional<doc::Rgb> style_color(const XmlElement& shape, std::string_view ref, const ThemeColors& theme) {
  const XmlElement* style = shape.child("dsp:style");
  const XmlElement* r = style ? style->child(ref) : nullptr;
  return r ? drawing_color(*r, theme) : std::nullopt;
}

}  // namespace

void read_diagram_shape(const XmlElement& shape,
                        const DiagramTransform& to_points,
                        const DiagramBox& box,
                        const ThemeColors& theme,
                        double scale,
                        std::vector<doc::GraphicItem>& out,
                        const MediaHook& media) {
  const XmlElement* sp = shape.child("dsp:spPr");
  // The box spans both mapped corners, so a mirrored mapping still has a positive size.
  const double x0 = to_points.x(box.x), x1 = to_points.x(box.x + box.cx);
  const double y0 = to_points.y(box.y), y1 = to_points.y(box.y + box.cy);
  if (!std::isfinite(x0) || !std::isfinite(x1) || !std::isfinite(y0) || !std::isfinite(y1))
    return;
  const double bx = std::min(x0, x1), by = std::min(y0, y1), bw = std::abs(x1 - x0), bh = std::abs(y1 - y0);
  const auto clamp_point = [](double v) {
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, -14400.0, 14400.0)) : 0.0f;
  };
  const float x = clamp_point(bx), y = clamp_point(by), w = clamp_point(bw), h = clamp_point(bh);
  const XmlElement* xfrm = sp ? sp->child("a:xfrm") : nullptr;
  double rot = 0;
  if (const auto r = xfrm ? xfrm->attr("rot") : std::nullopt)
    if (const auto v = parse_number(*r)) {
      const double turns = std::fmod(std::round(*v), 21600000.0);
      rot = (turns < 0 ? turns + 21600000.0 : turns) / 60000.0;
    }
  const auto flag = [&](std::string_view name) {
    const auto v = xfrm ? xfrm->attr(name) : std::nullopt;
    return v == "true" || v == "1";
  };
  const bool flip_h = flag("flipH"), flip_v = flag("flipV");

  std::optional<doc::Rgb> fill, stroke;
  float stroke_width = 0;
  if (sp && !sp->child("a:noFill"))
    fill = fill_color(*sp, theme);
  if (!fill && sp && !sp->child("a:noFill") && !sp->child("a:blipFill"))
    fill = style_color(shape, "a:fillRef", theme);
  const XmlElement* ln = sp ? sp->child("a:ln") : nullptr;
  if (!(ln && ln->child("a:noFill"))) {
    stroke = ln ? fill_color(*ln, theme) : std::nullopt;
    if (!stroke)
      stroke = style_color(shape, "a:lnRef", theme);
    const auto lw = ln ? ln->attr("w") : std::nullopt;
    const auto pts = lw ? chart_length(*lw) : std::nullopt;
    stroke_width = static_cast<float>(std::clamp(pts.value_or(0.75f) * scale, 0.0, 20.0));
  }
  const XmlElement* geom = sp ? sp->child("a:prstGeom") : nullptr;
  const std::string_view prst = geom ? geom->attr("prst").value_or("rect") : "rect";
  const auto kind = diagram_shape_kind(prst);
  const bool turned = rot != 0 || flip_h || flip_v;
  // Shapes that look the same turned keep their kind; the rest are drawn as turned outlines.
  const bool same_turned =
      prst == "ellipse" || prst == "star4" || prst == "star5" || prst == "star6" || prst == "heart";
  if (fill || stroke) {
    if (kind && (!turned || same_turned)) {
      doc::GraphicShape s;
      s.rect = {x, y, w, h};
      s.kind = *kind;
      s.fill = fill;
      s.stroke = stroke;
      s.stroke_width = stroke_width;
      out.emplace_back(std::in_place_type<doc::GraphicShape>, std::move(s));
    } else {
      const auto [points, closed] = preset_outline(prst, geom, bw, bh);
      const double a = rot * std::numbers::pi / 180, cx = bx + bw / 2, cy = by + bh / 2;
      doc::GraphicPath path;
      for (std::size_t i = 0; i < points.size(); ++i) {
        const double px = flip_h ? bw - points[i][0] : points[i][0];
        const double py = flip_v ? bh - points[i][1] : points[i][1];
        const double dx = bx + px - cx, dy = by + py - cy;
        const std::array<float, 2> at = {clamp_point(cx + dx * std::cos(a) - dy * std::sin(a)),
                                         clamp_point(cy + dx * std::sin(a) + dy * std::cos(a))};
        if (i == 0)
          path.segs.push_back(doc::PathMove{at});
        else
          path.segs.push_back(doc::PathLine{at});
      }
      if (closed) {
        path.segs.push_back(doc::PathClose{});
        path.fill = fill;
      }
      path.stroke = stroke;
      path.stroke_width = stroke_width;
      out.emplace_back(std::in_place_type<doc::GraphicPath>, std::move(path));
    }
  }
  if (const XmlElement* blip_fill = sp ? sp->child("a:blipFill") : nullptr)
    if (const XmlElement* blip = blip_fill->child("a:blip"))
      if (const auto id = blip->attr("r:embed"))
        if (std::string name = media(*id); !name.empty()) {
          doc::GraphicImage image;
          image.rect = {x, y, w, h};
          image.media = std::move(name);
          out.emplace_back(std::in_place_type<doc::GraphicImage>, std::move(image));
        }
  const XmlElement* body = shape.child("dsp:txBody");
  if (!body)
    return;
  // The text box: "dsp:txXfrm" when given, else the shape's box, less the body insets.
  DiagramBox text_box = box;
  if (const auto t = read_diagram_box(shape.child("dsp:txXfrm")))
    text_box = *t;
  const XmlElement* body_pr = body->child("a:bodyPr");
  const auto inset = [&](std::string_view name, double fallback) {
    const auto v = int_attr(body_pr, name);
    return v ? std::max(*v, 0.0) : fallback;
  };
  const double l = inset("lIns", 91440), t = inset("tIns", 45720), r = inset("rIns", 91440),
               b = inset("bIns", 45720);
  double font_scale = 1;
  if (const XmlElement* fit = body_pr ? body_pr->child("a:normAutofit") : nullptr)
    if (const auto fs = int_attr(fit, "fontScale"); fs && *fs > 0)
      font_scale = *fs / 100000.0;
  const float tx = static_cast<float>(to_points.x(text_box.x + l)),
              ty = static_cast<float>(to_points.y(text_box.y + t));
  const float tw = static_cast<float>(std::max(0.0, to_points.sx * (text_box.cx - l - r)));
  const float th = static_cast<float>(std::max(0.0, to_points.sy * (text_box.cy - t - b)));
  std::vector<std::tuple<std::string, float, doc::HAlign, std::optional<std::string>>> lines;
  body->for_each_child([&](const XmlElement& p) {
    if (p.name != "a:p")
      return;
    std::string text;
    float size = 18;
    std::optional<std::string> font;
    bool sized = false;
    p.for_each_child([&](const XmlElement& run) {
      if (run.name != "a:r")
        return;
      if (const XmlElement* rpr = run.child("a:rPr"); rpr && !sized) {
        if (const auto sz = int_attr(rpr, "sz"); sz && *sz > 0) {
          size = static_cast<float>(*sz / 100.0);
          sized = true;
        }
        if (const XmlElement* latin = rpr->child("a:latin"))
          if (const auto face = latin->attr("typeface"); face && !face->empty())
            font = std::string(*face);
      }
      if (const XmlElement* t_el = run.child("a:t"))
        text += sanitize_text(t_el->text());
    });
    const XmlElement* ppr = p.child("a:pPr");
    const auto algn = ppr ? ppr->attr("algn").value_or("") : "";
    const doc::HAlign align = algn == "l"   ? doc::HAlign::Left
                              : algn == "r" ? doc::HAlign::Right
                                            : doc::HAlign::Center;
    if (!text.empty())
      lines.emplace_back(std::move(text), static_cast<float>(size * font_scale * scale), align,
                         std::move(font));
  });
  float total = 0;
  for (const auto& line : lines)
    total += 1.2f * std::get<1>(line);
  // Diagram text sits centred in its box.
  float top = ty + std::max(0.0f, (th - total) / 2);
  for (auto& [text, size, align, font] : lines) {
    doc::GraphicText item;
    item.rect = {tx, top, tw, 1.2f * size};
    item.text = std::move(text);
    item.size = size;
    item.align = align;
    item.font = std::move(font);
    out.emplace_back(std::in_place_type<doc::GraphicText>, std::move(item));
    top += 1.2f * size;
  }
}

std::vector<doc::GraphicItem> read_diagram_drawing(const XmlElement& root,
                                                   const ThemeColors& theme,
                                                   float width,
                                                   float height,
                                                   const MediaHook& media) {
  std::vector<doc::GraphicItem> out;
  const XmlElement* tree = root.find_descendant("dsp:spTree");
  if (!tree)
    return out;
  std::vector<Collected> shapes;
  collect_diagram_shapes(*tree, {}, 0, shapes);
  std::vector<std::pair<Collected, DiagramBox>> kept;
  double ext_x = 0, ext_y = 0;
  for (const auto& c : shapes) {
    const XmlElement* sp = c.shape->child("dsp:spPr");
    const auto box = read_diagram_box(sp ? sp->child("a:xfrm") : nullptr);
    if (!box)
      continue;
    ext_x = std::max({ext_x, c.transform.x(box->x), c.transform.x(box->x + box->cx)});
    ext_y = std::max({ext_y, c.transform.y(box->y), c.transform.y(box->y + box->cy)});
    kept.emplace_back(c, *box);
  }
  const auto emu = [](float v) { return std::isfinite(v) && v > 0 ? v * kEmu : 0.0; };
  const double frame_w = emu(width), frame_h = emu(height);
  const double ratio_h = frame_h > 0 && ext_y > 0 ? frame_h / ext_y : 1;
  const double ratio_w = frame_w > 0 && ext_x > 0 ? frame_w / ext_x : 1;
  const double scale = std::min({ratio_h, ratio_w, 1.0});
  const double k = scale / kEmu;
  for (const auto& [c, box] : kept) {
    if (out.size() >= kMaxItems)
      break;
    const DiagramTransform t{c.transform.sx * k, c.transform.ox * k, c.transform.sy * k, c.transform.oy * k};
    read_diagram_shape(*c.shape, t, box, theme, scale, out, media);
  }
  if (out.size() > kMaxItems)
    out.resize(kMaxItems);
  return out;
}

}  // namespace scrivlane_docx
