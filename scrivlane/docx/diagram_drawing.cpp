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
  const float x = static_cast<float>(to_points.x(box.x)), y = static_cast<float>(to_points.y(box.y));
  const float w = static_cast<float>(to_points.sx * box.cx), h = static_cast<float>(to_points.sy * box.cy);
  const XmlElement* xfrm = sp ? sp->child("a:xfrm") : nullptr;
  const double rot = xfrm ? parse_number(xfrm->attr("rot").value_or("0")).value_or(0) / 60000.0 : 0;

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
  const doc::ShapeKind kind = shape_kind_from_preset(prst);
  if (fill || stroke) {
    if (std::fmod(rot, 360) != 0 && kind != doc::ShapeKind::Ellipse) {
      // A turned box becomes its four corners turned about the centre.
      const double a = rot * std::numbers::pi / 180, cx = x + w / 2.0, cy = y + h / 2.0;
      const auto corner = [&](double px, double py) {
        const double dx = px - cx, dy = py - cy;
        return std::array<float, 2>{static_cast<float>(cx + dx * std::cos(a) - dy * std::sin(a)),
                                    static_cast<float>(cy + dx * std::sin(a) + dy * std::cos(a))};
      };
      doc::GraphicPath path;
      path.segs = {doc::PathMove{corner(x, y)}, doc::PathLine{corner(x + w, y)},
                   doc::PathLine{corner(x + w, y + h)}, doc::PathLine{corner(x, y + h)}, doc::PathClose{}};
      path.fill = fill;
      path.stroke = stroke;
      path.stroke_width = stroke_width;
      out.emplace_back(std::in_place_type<doc::GraphicPath>, std::move(path));
    } else {
      doc::GraphicShape s;
      s.rect = {x, y, w, h};
      s.kind = kind;
      s.fill = fill;
      s.stroke = stroke;
      s.stroke_width = stroke_width;
      out.emplace_back(std::in_place_type<doc::GraphicShape>, std::move(s));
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
