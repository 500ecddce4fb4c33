// DrawingML shapes of word-processing drawings: their fill (stated, from the group, or from the
// theme's fill styles through the shape's style), outline, dash, arrows, rounded corner, rotation
// and text box.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "scrivlane/doc/geometry.h"
#include "scrivlane/docx/chart_data.h"
#include "scrivlane/docx/drawing_values.h"
#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {

namespace {

constexpr std::size_t kMaxStops = 40;
constexpr std::size_t kMaxDashStops = 64;

bool colour_element(std::string_view name) {
  return name == "a:srgbClr" || name == "a:schemeClr" || name == "a:sysClr" || name == "a:prstClr" ||
         name == "a:hslClr" || name == "a:scrgbClr";
}

// Transparency in percent from the alpha of the holder's colour element.
float colour_transparency(const XmlElement& holder) {
  for (const auto& node : holder.children) {
    const XmlElement* c = node.element();
    if (!c || !colour_element(c->name))
      continue;
    const XmlElement* alpha = c->child("a:alpha");
    const auto v = alpha ? parse_number(alpha->attr("val").value_or("")) : std::nullopt;
    if (!v)
      return 0;
    return static_cast<float>(std::clamp(100 - *v / 1000, 0.0, 100.0));
  }
  return 0;
}

std::optional<float> thousandths(const XmlElement* e, std::string_view name) {
  const auto v = e ? parse_int(e->attr(name).value_or("")) : std::nullopt;
  if (!v)
    return std::nullopt;
  return static_cast<float>(std::clamp<std::int64_t>(*v, -100'000'000, 100'000'000) / 1000.0);
}

std::array<float, 4> rel_rect(const XmlElement* e) {
  return {thousandths(e, "l").value_or(0), thousandths(e, "t").value_or(0), thousandths(e, "r").value_or(0),
          thousandths(e, "b").value_or(0)};
}

bool true_or_one(std::optional<std::string_view> v) {
  return v == "true" || v == "1";
}

std::optional<doc::ShapeFill> normalized(doc::Gradient g) {
  return doc::normalize_fill(doc::FillGradient{std::make_shared<const doc::Gradient>(std::move(g))});
}

std::optional<float> ln_width(const XmlElement* ln) {
  const auto w = ln ? ln->attr("w") : std::nullopt;
  return w ? parse_measure(*w, 12700) : std::nullopt;
}

// Thousandths of a percent: "50%" or a plain integer.
std::optional<std::uint32_t> positive_percent(std::optional<std::string_view> v) {
  return v ? parse_percentage(*v) : std::nullopt;
}

// The text-box story's direction, anchor, insets, growth and automatic text colour.
void read_body_props(DocxReader& r, std::uint32_t story, const XmlElement* body_pr, const XmlElement* style) {
  auto& parts = r.document.parts.mut();
  const auto it = parts.find(story);
  if (it == parts.end())
    return;
  doc::TextBody& body = it->second.body;
  if (body_pr) {
    if (const auto vert = body_pr->attr("vert"))
      body.vert = *vert == "vert" || *vert == "eaVert" || *vert == "mongolianVert" ? doc::TextVert::Vert
                  : *vert == "vert270"                                             ? doc::TextVert::Vert270
                  : *vert == "wordArtVert" || *vert == "wordArtVertRtl"            ? doc::TextVert::Stacked
                                                                                   : doc::TextVert::Horz;
    if (const auto anchor = body_pr->attr("anchor"))
      body.anchor = *anchor == "b"                          ? doc::TextAnchor::Bottom
                    : *anchor == "ctr" || *anchor == "dist" ? doc::TextAnchor::Center
                                                            : doc::TextAnchor::Top;
    constexpr std::array<std::pair<std::string_view, std::int64_t>, 4> kInsets = {
        {{"lIns", 91440}, {"tIns", 45720}, {"rIns", 91440}, {"bIns", 45720}}};
    std::array<float, 4> inset{};
    bool defaults = true;
    for (std::size_t i = 0; i < 4; ++i) {
      const auto v = parse_int(body_pr->attr(kInsets[i].first).value_or(""));
      const std::int64_t value = v ? std::clamp<std::int64_t>(*v, 0, 20'116'800) : kInsets[i].second;
      defaults = defaults && value == kInsets[i].second;
      inset[i] = static_cast<float>(value);
    }
    body.inset = defaults ? std::nullopt : std::optional(inset);
    body.autoFit = body_pr->child("a:spAutoFit") != nullptr;
  }
  if (const XmlElement* font = style ? style->child("a:fontRef") : nullptr)
    if (const auto colour = drawing_color(*font, r.theme.colors))
      body.autoColor = colour;
}

double emu_points(const XmlElement& e, std::string_view name) {
  const auto v = parse_number(e.attr(name).value_or(""));
  return v ? std::clamp(*v / 12700, 0.0, 1584.0) : 0.0;
}

// Outer shadow, glow and soft edge of an effect list.
doc::ShapeEffects read_effect_list(const XmlElement& list, const ThemeColors& theme) {
  doc::ShapeEffects out;
  if (const XmlElement* shadow = list.child("a:outerShdw"))
    if (const auto colour = drawing_color(*shadow, theme)) {
      doc::Shadow s;
      s.color = *colour;
      s.transparency = colour_transparency(*shadow);
      s.blur = static_cast<float>(emu_points(*shadow, "blurRad"));
      s.distance = static_cast<float>(emu_points(*shadow, "dist"));
      const double dir = parse_number(shadow->attr("dir").value_or("")).value_or(0) / 60000;
      s.angle = std::isfinite(dir) ? static_cast<float>(std::fmod(dir, 360.0)) : 0.0f;
      s.rotWithShape = true_or_one(shadow->attr("rotWithShape"));
      out.shadow = s;
    }
  if (const XmlElement* glow = list.child("a:glow"))
    if (const auto colour = drawing_color(*glow, theme))
      out.glow = doc::Glow{*colour, static_cast<float>(emu_points(*glow, "rad")), colour_transparency(*glow)};
  if (const XmlElement* soft = list.child("a:softEdge"))
    out.softEdge = static_cast<float>(emu_points(*soft, "rad"));
  return out;
}

// The paths of a custom geometry in the shape's own box; curves are followed by sixteen chords.
std::optional<doc::Freeform> read_cust_geom(const XmlElement* props, float w, float h) {
  const XmlElement* geom = props ? props->child("a:custGeom") : nullptr;
  const XmlElement* list = geom ? geom->child("a:pathLst") : nullptr;
  if (!list)
    return std::nullopt;
  constexpr std::size_t kMaxPoints = 100'000;
  doc::Freeform out;
  out.w = w;
  out.h = h;
  std::size_t points = 0;
  list->for_each_child([&](const XmlElement& path) {
    if (path.name != "a:path")
      return;
    const double pw = parse_number(path.attr("w").value_or("")).value_or(0);
    const double ph = parse_number(path.attr("h").value_or("")).value_or(0);
    const double sx = pw > 0 ? w / pw : 1.0 / 12700, sy = ph > 0 ? h / ph : 1.0 / 12700;
    const auto point = [&](const XmlElement& pt) -> std::array<double, 2> {
      return {parse_number(pt.attr("x").value_or("")).value_or(0) * sx,
              parse_number(pt.attr("y").value_or("")).value_or(0) * sy};
    };
    const auto add = [&](std::array<double, 2> p) {
      if (out.paths.empty() || ++points > kMaxPoints)
        return;
      out.paths.back().pts.push_back({static_cast<float>(std::clamp(p[0], -14400.0, 14400.0)),
                                      static_cast<float>(std::clamp(p[1], -14400.0, 14400.0))});
    };
    std::array<double, 2> at{0, 0};
    path.for_each_child([&](const XmlElement& cmd) {
      std::vector<std::array<double, 2>> pts;
      cmd.for_each_child([&](const XmlElement& pt) {
        if (pt.name == "a:pt")
          pts.push_back(point(pt));
      });
      if (cmd.name == "a:moveTo" && !pts.empty()) {
        out.paths.push_back({});
        at = pts[0];
        add(at);
      } else if (cmd.name == "a:lnTo" && !pts.empty()) {
        if (out.paths.empty())
          out.paths.push_back({{}, false});
        at = pts[0];
        add(at);
      } else if ((cmd.name == "a:cubicBezTo" && pts.size() == 3) ||
                 (cmd.name == "a:quadBezTo" && pts.size() == 2)) {
        if (out.paths.empty())
          out.paths.push_back({});
        const auto from = at;
        for (int i = 1; i <= 16; ++i) {
          const double t = i / 16.0, u = 1 - t;
          std::array<double, 2> p{};
          for (std::size_t k = 0; k < 2; ++k)
            p[k] = pts.size() == 3 ? u * u * u * from[k] + 3 * u * u * t * pts[0][k] +
                                         3 * u * t * t * pts[1][k] + t * t * t * pts[2][k]
                                   : u * u * from[k] + 2 * u * t * pts[0][k] + t * t * pts[1][k];
          add(p);
        }
        at = pts.back();
      } else if (cmd.name == "a:close" && !out.paths.empty()) {
        out.paths.back().closed = true;
      }
    });
  });
  std::erase_if(out.paths, [](const doc::FreePath& p) { return p.pts.size() < 2; });
  if (out.paths.empty())
    return std::nullopt;
  return out;
}

// The opacity of an outline's solid colour.
float line_alpha(const XmlElement* ln) {
  const XmlElement* solid = ln ? ln->child("a:solidFill") : nullptr;
  return solid ? 1 - colour_transparency(*solid) / 100 : 1.0f;
}

}  // namespace

std::optional<doc::ShapeFill> read_grad_fill(const XmlElement& e,
                                             const ThemeColors& theme,
                                             std::optional<doc::Rgb> placeholder) {
  if (e.name == "a:solidFill") {
    const auto c = drawing_color(e, theme, placeholder);
    if (!c)
      return std::nullopt;
    return doc::FillSolid{*c, colour_transparency(e)};
  }
  if (e.name == "a:pattFill") {
    const XmlElement* fg = e.child("a:fgClr");
    const auto c = fg ? drawing_color(*fg, theme, placeholder) : std::nullopt;
    if (!c)
      return std::nullopt;
    return doc::FillSolid{*c, colour_transparency(*fg)};
  }
  if (e.name != "a:gradFill")
    return std::nullopt;
  doc::Gradient g;
  if (const XmlElement* list = e.child("a:gsLst")) {
    std::size_t seen = 0;
    list->for_each_child([&](const XmlElement& gs) {
      if (gs.name != "a:gs" || seen++ >= kMaxStops)
        return;
      if (const auto c = drawing_color(gs, theme, placeholder))
        g.stops.push_back(doc::GradStop{thousandths(&gs, "pos").value_or(0), *c, colour_transparency(gs)});
    });
  }
  if (const XmlElement* path = e.child("a:path")) {
    const auto shape = path->attr("path");
    g.kind = doc::GradientPath{shape == "shape"  ? doc::GradientShape::Shape
                               : shape == "rect" ? doc::GradientShape::Rect
                                                 : doc::GradientShape::Circle,
                               rel_rect(path->child("a:fillToRect"))};
  } else if (const XmlElement* lin = e.child("a:lin")) {
    const auto ang = parse_int(lin->attr("ang").value_or(""));
    g.kind = doc::GradientLinear{
        ang ? static_cast<float>(std::fmod(static_cast<double>(*ang), 21'600'000.0) / 60000) : 0.0f,
        true_or_one(lin->attr("scaled"))};
  }
  const auto flip = e.attr("flip");
  g.flip = flip == "x" ? 1 : flip == "y" ? 2 : flip == "xy" ? 3 : 0;
  if (const XmlElement* tile = e.child("a:tileRect"))
    g.tile = rel_rect(tile);
  g.rotWithShape = true_or_one(e.attr("rotWithShape"));
  return normalized(std::move(g));
}

FillOutcome read_fill(const XmlElement* props,
                      const ThemeColors& theme,
                      const std::optional<doc::ShapeFill>& group_fill) {
  if (!props)
    return {};
  for (const auto& node : props->children) {
    const XmlElement* c = node.element();
    if (!c)
      continue;
    const std::string_view n = c->name;
    if (n == "a:grpFill")
      return {true, group_fill};
    if (n == "a:noFill" || n == "a:blipFill")
      return {true, std::nullopt};
    if (n == "a:solidFill" || n == "a:gradFill" || n == "a:pattFill")
      return {true, read_grad_fill(*c, theme, std::nullopt)};
  }
  return {};
}

doc::Shape read_shape(DocxReader& r, const XmlElement& wsp, const Relationships& rels, float w, float h) {
  using K = doc::ShapeKind;
  doc::Shape shape;
  shape.w = w;
  shape.h = h;
  const XmlElement* props = wsp.child("wps:spPr");
  const ThemeColors& theme = r.theme.colors;

  if (const XmlElement* xfrm = props ? props->child("a:xfrm") : nullptr) {
    double rot = parse_number(xfrm->attr("rot").value_or("0")).value_or(0) / 60000.0;
    rot = std::fmod(rot, 360.0);
    if (rot < 0)
      rot += 360;
    shape.float_.rot = std::isfinite(rot) && rot < 360 ? static_cast<float>(rot) : 0.0f;
    shape.float_.flipH = true_or_one(xfrm->attr("flipH"));
    shape.float_.flipV = true_or_one(xfrm->attr("flipV"));
  }
  const XmlElement* geom = props ? props->child("a:prstGeom") : nullptr;
  const std::string_view prst = geom ? geom->attr("prst").value_or("rect") : "rect";
  const XmlElement* txbx = wsp.child("wps:txbx");
  const XmlElement* content = txbx ? txbx->child("w:txbxContent") : nullptr;

  shape.kind = shape_kind_from_preset(prst);
  const XmlElement* nv = wsp.child("wps:cNvSpPr");
  if (nv && true_or_one(nv->attr("txBox")))
    shape.kind = K::TextBox;
  else if (shape.kind == K::Rectangle && content)
    shape.kind = K::TextBox;

  const XmlElement* style = wsp.child("wps:style");
  if (const auto stated = read_fill(props, theme, r.group_fill); stated.given) {
    shape.fill = stated.fill;
  } else if (const XmlElement* ref = style ? style->child("a:fillRef") : nullptr) {
    const auto idx = parse_int(ref->attr("idx").value_or(""));
    const auto colour = drawing_color(*ref, theme);
    if (idx && *idx >= 1 && colour) {
      const bool background = *idx >= 1001;
      const auto& list = background ? r.theme.background_fill_styles : r.theme.fill_styles;
      const auto at = static_cast<std::uint64_t>(*idx - (background ? 1001 : 1));
      if (at >= list.size()) {
        shape.fill = doc::FillSolid{*colour, 0};
      } else if (list[at].name != "a:noFill") {
        auto fill = read_grad_fill(list[at], theme, colour);
        shape.fill = fill ? fill : std::optional<doc::ShapeFill>(doc::FillSolid{*colour, 0});
      }
    }
  }
  if (shape.kind == K::Line || shape.kind == K::StraightConnector || shape.kind == K::ElbowConnector ||
      shape.kind == K::CurvedConnector)
    shape.fill.reset();

  const XmlElement* ln = props ? props->child("a:ln") : nullptr;
  const XmlElement* ln_ref = style ? style->child("a:lnRef") : nullptr;
  std::optional<std::int64_t> width_index;
  if (ln_ref)
    if (const auto idx = parse_int(ln_ref->attr("idx").value_or("")))
      width_index = std::clamp<std::int64_t>(*idx, 1, 3);
  const bool ref_colour = ln_ref && parse_int(ln_ref->attr("idx").value_or("")).value_or(0) >= 1;
  if (const XmlElement* grad = ln ? ln->child("a:gradFill") : nullptr)
    if (auto fill = read_grad_fill(*grad, theme, std::nullopt);
        fill && std::holds_alternative<doc::FillGradient>(*fill))
      shape.extra.outlineFill = std::move(fill);
  if (ln && ln->child("a:noFill")) {
    shape.stroke.reset();
  } else if (shape.extra.outlineFill) {
    const auto& stops = std::get<doc::FillGradient>(*shape.extra.outlineFill).gradient->stops;
    shape.stroke = stops[stops.size() / 2].color;
  } else if (ln && (ln->child("a:solidFill") || ln->child("a:gradFill") || ln->child("a:pattFill"))) {
    shape.stroke = fill_color(*ln, theme);
  } else if (ref_colour) {
    shape.stroke = drawing_color(*ln_ref, theme);
  }
  float width = 0;
  if (const auto given = ln_width(ln))
    width = *given;
  else if (ref_colour && width_index)
    width = 0.5f * static_cast<float>(*width_index);
  else
    width = shape.stroke ? 0.75f : 0.0f;
  shape.stroke_width = std::clamp(width, 0.0f, 100.0f);

  if (ln) {
    if (const XmlElement* cust = ln->child("a:custDash")) {
      doc::LineDash dash;
      dash.kind = doc::LineDashKind::Custom;
      std::size_t seen = 0;
      cust->for_each_child([&](const XmlElement& ds) {
        if (ds.name != "a:ds" || seen++ >= kMaxDashStops)
          return;
        const auto d = positive_percent(ds.attr("d")), sp = positive_percent(ds.attr("sp"));
        if (d && sp)
          dash.custom.emplace_back(*d, *sp);
      });
      if (!dash.custom.empty())
        shape.extra.dash = std::move(dash);
    } else if (const XmlElement* preset = ln->child("a:prstDash")) {
      shape.extra.dash = doc::LineDash::parse(preset->attr("val").value_or(""));
    }
    const auto cap = ln->attr("cap");
    shape.extra.cap = cap == "rnd"  ? doc::LineCap::Round
                      : cap == "sq" ? doc::LineCap::Square
                                    : doc::LineCap::Flat;
    const auto arrow = [&](std::string_view name) {
      const XmlElement* end = ln->child(name);
      const auto type = end ? end->attr("type") : std::nullopt;
      return type && *type != "none";
    };
    shape.extra.arrowStart = arrow("a:headEnd");
    shape.extra.arrowEnd = arrow("a:tailEnd");
  }
  if (prst == "roundRect" && geom)
    if (const XmlElement* list = geom->child("a:avLst"))
      for (const auto& node : list->children) {
        const XmlElement* gd = node.element();
        if (!gd || gd->name != "a:gd" || gd->attr("name") != "adj")
          continue;
        const std::string_view fmla = gd->attr("fmla").value_or("");
        if (fmla.starts_with("val "))
          if (const auto v = parse_number(fmla.substr(4)))
            shape.extra.corner = static_cast<std::uint32_t>(std::clamp(*v, 0.0, 50000.0));
        break;
      }

  if (const XmlElement* cxn = wsp.child("wps:cNvCnPr")) {
    const auto end = [&](std::string_view name) -> std::optional<doc::ConnEnd> {
      const XmlElement* e = cxn->child(name);
      const auto id = e ? parse_int(e->attr("id").value_or("")) : std::nullopt;
      if (!id || *id < 1)
        return std::nullopt;
      const auto site = parse_int(e->attr("idx").value_or("")).value_or(0);
      return doc::ConnEnd{static_cast<std::uint32_t>(std::min<std::int64_t>(*id, 4'294'967'295)),
                          static_cast<std::uint32_t>(std::clamp<std::int64_t>(site, 0, 64))};
    };
    shape.extra.start = end("a:stCxn");
    shape.extra.end = end("a:endCxn");
    for (const auto& e : {shape.extra.start, shape.extra.end})
      if (e)
        r.connected_ids.insert(e->id);
  }
  const XmlElement* body_pr = wsp.child("wps:bodyPr");
  if (const XmlElement* warp = body_pr ? body_pr->child("a:prstTxWarp") : nullptr)
    if (auto text_warp = doc::TextWarp::from_preset(warp->attr("prst").value_or(""))) {
      if (const XmlElement* list = warp->child("a:avLst"))
        list->for_each_child([&](const XmlElement& gd) {
          const std::string_view fmla = gd.attr("fmla").value_or("");
          const auto value = fmla.starts_with("val ") ? parse_int(fmla.substr(4)) : std::nullopt;
          if (gd.name == "a:gd" && value)
            text_warp->adj.emplace_back(std::string(gd.attr("name").value_or("")), *value);
        });
      shape.extra.warp = std::move(text_warp);
    }

  if (const XmlElement* effects = props ? props->child("a:effectLst") : nullptr)
    shape.effects = read_effect_list(*effects, theme);
  if (auto freeform = read_cust_geom(props, w, h)) {
    freeform->alpha = line_alpha(ln);
    shape.kind = K::Freeform;
    shape.freeform = std::move(*freeform);
  }

  if (content) {
    shape.story = read_text_box(r, *content, rels);
    if (const auto chain = parse_uint32(txbx->attr("id")); chain && shape.story)
      r.text_box_links.push_back({*chain, 0, *shape.story});
  } else if (const XmlElement* linked = wsp.child("wps:linkedTxbx")) {
    // A later box of a chain: its text flows in from the box before it.
    const auto chain = parse_uint32(linked->attr("id")), sequence = parse_uint32(linked->attr("seq"));
    if (chain && sequence) {
      shape.story = r.document.add_story(doc::StoryKind::TextBox, doc::BlockList());
      r.text_box_links.push_back({*chain, *sequence, *shape.story});
    }
  }
  if (shape.story)
    read_body_props(r, *shape.story, body_pr, style);
  return shape;
}

}  // namespace scrivlane_docx
