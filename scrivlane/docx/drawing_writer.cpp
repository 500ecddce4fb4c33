// Drawings in runs: pictures, shapes, groups, canvases, charts, diagrams and kept graphics, each
// in an inline or floating frame with its position, wrapping and alternative text.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "scrivlane/doc/geometry.h"
#include "scrivlane/doc/shapes.h"
#include "scrivlane/docx/drawingml_writer.h"
#include "scrivlane/docx/freeform.h"
#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

constexpr std::string_view kRelsBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kPictureUri = "http://schemas.openxmlformats.org/drawingml/2006/picture";
constexpr std::string_view kShapeUri = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
constexpr std::string_view kGroupUri = "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup";
constexpr std::string_view kCanvasUri = "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas";
constexpr std::string_view kChartUri = "http://schemas.openxmlformats.org/drawingml/2006/chart";
constexpr std::size_t kMaxMembers = 1000;

// relativeFrom words of the horizontal and the vertical axis: each axis allows only some of them.
std::string_view rel_from_name(doc::RelFrom r, bool vertical) {
  static constexpr std::string_view kNames[][2] = {{"column", "paragraph"},
                                                   {"margin", "margin"},
                                                   {"page", "page"},
                                                   {"column", "paragraph"},
                                                   {"leftMargin", "paragraph"},
                                                   {"rightMargin", "paragraph"},
                                                   {"column", "topMargin"},
                                                   {"column", "bottomMargin"},
                                                   {"insideMargin", "insideMargin"},
                                                   {"outsideMargin", "outsideMargin"},
                                                   {"character", "paragraph"},
                                                   {"column", "line"}};
  return kNames[static_cast<std::size_t>(r) % 12][vertical ? 1 : 0];
}

std::string_view wrap_side(doc::WrapSide s) {
  static constexpr std::string_view kNames[] = {"bothSides", "left", "right", "largest"};
  return kNames[static_cast<std::size_t>(s) % 4];
}

const doc::Float* placement_of(const doc::InlineObject& o) {
  if (const auto* i = o.get_if<doc::Image>())
    return &i->float_;
  if (const auto* g = o.get_if<doc::GraphicObj>())
    return &g->float_;
  if (const auto* s = o.get_if<doc::Shape>())
    return &s->float_;
  if (const auto* g = o.get_if<doc::Group>())
    return &g->float_;
  return nullptr;
}

std::pair<float, float> size_of(const doc::InlineObject& o) {
  if (const auto* i = o.get_if<doc::Image>())
    return {i->w, i->h};
  if (const auto* g = o.get_if<doc::GraphicObj>())
    return {g->w, g->h};
  if (const auto* s = o.get_if<doc::Shape>())
    return {s->w, s->h};
  if (const auto* g = o.get_if<doc::Group>())
    return {g->w, g->h};
  return {0, 0};
}

void warn(std::string_view text) {
  spdlog::warn("[scrivlane_docx::write::story] {}", text);
}

// The state of one drawing being written: its relationships and how deep text boxes nest.
struct Drawing {
  StoryWriterContext& ctx;
  XmlWriter& out;
  Relationships& rels;
  std::size_t story_depth = 0;
  const doc::CharProps& run_props;
};

void write_picture(Drawing& d, const doc::Image& image, float x, float y) {
  const auto name = d.ctx.media_names.find(image.media);
  if (name == d.ctx.media_names.end() || !d.ctx.doc.media->contains(image.media))
    return;
  const std::string rel_id =
      d.rels.add(std::string(kRelsBase) + "image", d.ctx.part_folder + "media/" + name->second, false);
  d.ctx.used_media.insert(image.media);
  const doc::Float& f = image.float_;
  auto& out = d.out;
  out.start("pic:pic");
  out.start("pic:nvPicPr");
  write_drawing_props(out, "pic:cNvPr", "0", name->second, image.alt, f.alt, f.hidden);
  out.start("pic:cNvPicPr");
  out.empty("a:picLocks", {{"noChangeAspect", "1"}, {"noChangeArrowheads", "1"}});
  out.end("pic:cNvPicPr");
  out.end("pic:nvPicPr");
  out.start("pic:blipFill");
  out.empty("a:blip", {{"r:embed", rel_id}});
  // A negative crop (the picture shown with a margin) is kept as the reader takes it.
  if (std::any_of(image.crop.begin(), image.crop.end(), [](float v) { return v != 0 && std::isfinite(v); })) {
    auto frac = [](float v) {
      return std::to_string(std::llround(std::clamp(std::isfinite(v) ? v : 0.0f, -10.0f, 1.0f) * 100000.0));
    };
    out.empty("a:srcRect", {{"l", frac(image.crop[0])},
                            {"t", frac(image.crop[1])},
                            {"r", frac(image.crop[2])},
                            {"b", frac(image.crop[3])}});
  }
  out.start("a:stretch");
  out.empty("a:fillRect");
  out.end("a:stretch");
  out.end("pic:blipFill");
  out.start("pic:spPr", {{"bwMode", "auto"}});
  write_xfrm(out, x, y, image.w, image.h, f.rot, f.flipH, f.flipV);
  out.start("a:prstGeom", {{"prst", "rect"}});
  out.empty("a:avLst");
  out.end("a:prstGeom");
  out.end("pic:spPr");
  out.end("pic:pic");
}

void write_group(Drawing& d, const doc::Group& g, float x, float y, std::size_t depth);

XmlElement* find_element(XmlElement& e, std::string_view name, std::size_t depth) {
  if (e.name == name)
    return &e;
  if (depth >= 256)
    return nullptr;
  for (auto& c : e.children)
    if (auto* child = std::get_if<XmlElement>(&c.value))
      if (XmlElement* found = find_element(*child, name, depth + 1))
        return found;
  return nullptr;
}

// Ink inside a group is kept markup ("w14:contentPart") placed by the group's coordinates.
void write_ink_member(Drawing& d, const doc::GraphicObj& ink, float x, float y) {
  const doc::Graphic* g = ink.graphic ? &*ink.graphic : nullptr;
  if (!g || g->kind != doc::GraphicKind::Ink || !g->source)
    return;
  auto kept = write_embedded_object(d.ctx, *g->source, d.rels, nullptr);
  if (!kept)
    return;
  // Ink kept from a drawing of its own is the content part inside its graphic; only the content
  // part can be a member of a group.
  XmlElement* part = find_element(*kept, "w14:contentPart", 0);
  if (!part)
    return;
  const doc::Float& f = ink.float_;
  stamp_xfrm(*part, KeptFrame{x, y, ink.w, ink.h, f.rot, f.flipH, f.flipV});
  d.out.push_str(part->to_xml());
}

void write_member(Drawing& d, const doc::InlineObject& o, float x, float y, std::size_t depth) {
  if (const auto* i = o.get_if<doc::Image>())
    write_picture(d, *i, x, y);
  else if (const auto* s = o.get_if<doc::Shape>())
    write_shape(d.ctx, d.out, *s, drawing_id(d.ctx, s->extra.id), x, y, d.rels, d.story_depth);
  else if (const auto* g = o.get_if<doc::Group>())
    write_group(d, *g, x, y, depth);
  else if (const auto* ink = o.get_if<doc::GraphicObj>())
    write_ink_member(d, *ink, x, y);
}

void write_members(Drawing& d, const doc::Group& g, std::size_t depth) {
  std::size_t written = 0;
  for (const auto& child : g.children)
    if (child.obj && written++ < kMaxMembers)
      write_member(d, *child.obj, child.x, child.y, depth + 1);
}

// A drawing canvas: its background and outline, then its members at their offsets.
void write_canvas(Drawing& d, const doc::Group& g) {
  const doc::CanvasStyle& style = *g.canvas;
  auto& out = d.out;
  out.start("wpc:wpc");
  out.start("wpc:bg");
  write_fill(out, style.fill);
  out.end("wpc:bg");
  out.start("wpc:whole");
  if (style.stroke) {
    out.start("a:ln", {{"w", emu(style.strokeWidth, 0, 100)}});
    write_solid_fill(out, *style.stroke, 0);
  } else {
    out.start("a:ln");
    out.empty("a:noFill");
  }
  out.end("a:ln");
  out.end("wpc:whole");
  write_members(d, g, 0);
  // A canvas has no transform of its own; its turn and flips travel in an extension.
  if (const auto turn = xfrm_attributes(g.float_.rot, g.float_.flipH, g.float_.flipV); !turn.empty()) {
    out.start("wpc:extLst");
    out.start("a:ext", {{"uri", "urn:scrivlane:canvas-xfrm"}});
    out.empty("a:xfrm", turn);
    out.end("a:ext");
    out.end("wpc:extLst");
  }
  out.end("wpc:wpc");
}

void write_group(Drawing& d, const doc::Group& g, float x, float y, std::size_t depth) {
  if (depth == 0 && g.canvas) {
    write_canvas(d, g);
    return;
  }
  auto& out = d.out;
  const std::string_view element = depth == 0 ? "wpg:wgp" : "wpg:grpSp";
  out.start(element);
  if (depth > 0) {
    const std::string id = next_drawing_id(d.ctx);
    write_drawing_props(out, "wpg:cNvPr", id, "Group " + id, g.float_.alt.text, g.float_.alt,
                        g.float_.hidden);
  }
  out.empty("wpg:cNvGrpSpPr");
  out.start("wpg:grpSpPr");
  out.start("a:xfrm", xfrm_attributes(g.float_.rot, g.float_.flipH, g.float_.flipV));
  out.empty("a:off", {{"x", emu(x)}, {"y", emu(y)}});
  out.empty("a:ext", {{"cx", emu(g.w, 0)}, {"cy", emu(g.h, 0)}});
  out.empty("a:chOff", {{"x", "0"}, {"y", "0"}});
  out.empty("a:chExt", {{"cx", emu(g.ch_w, 0)}, {"cy", emu(g.ch_h, 0)}});
  out.end("a:xfrm");
  out.end("wpg:grpSpPr");
  if (depth < 32)
    write_members(d, g, depth);
  out.end(element);
}

// The wrap polygon of a tightly wrapped shape without one: its preset's outline in the 21600 space.
std::optional<doc::WrapPolygon> derived_wrap_polygon(const doc::Shape& s) {
  const auto outline = doc::preset_outline_points(s.kind, s.w, s.h, s.extra.corner);
  if (!outline)
    return std::nullopt;
  doc::WrapPolygon polygon;
  for (const auto& p : *outline) {
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
      continue;
    if (polygon.points.size() >= 1024)
      break;
    const auto scaled = [](float v) {
      return static_cast<std::int32_t>(std::clamp<double>(std::llround(v * 21600.0), -86400, 86400));
    };
    polygon.points.push_back({scaled(p[0]), scaled(p[1])});
  }
  if (polygon.points.size() < 3)
    return std::nullopt;
  return polygon;
}

void write_wrap(XmlWriter& out, const doc::Float& f, const doc::WrapPolygon* derived) {
  switch (f.wrap) {
    case doc::WrapType::Inline:
      return;
    case doc::WrapType::Square:
      out.empty("wp:wrapSquare", {{"wrapText", std::string(wrap_side(f.wrapText))}});
      return;
    case doc::WrapType::Tight:
    case doc::WrapType::Through: {
      const std::string_view name = f.wrap == doc::WrapType::Tight ? "wp:wrapTight" : "wp:wrapThrough";
      out.start(name, {{"wrapText", std::string(wrap_side(f.wrapText))}});
      std::vector<std::array<std::int32_t, 2>> points = {{0, 0}, {0, 21600}, {21600, 21600}, {21600, 0}};
      bool edited = false;
      const doc::WrapPolygon* polygon = f.wrapPolygon ? &*f.wrapPolygon : derived;
      if (polygon && polygon->points.size() > 2) {
        points = polygon->points;
        edited = polygon->edited;
      }
      out.start("wp:wrapPolygon", {{"edited", edited ? "1" : "0"}});
      for (std::size_t i = 0; i < points.size(); ++i)
        out.empty(i == 0 ? "wp:start" : "wp:lineTo",
                  {{"x", std::to_string(points[i][0])}, {"y", std::to_string(points[i][1])}});
      out.end("wp:wrapPolygon");
      out.end(name);
      return;
    }
    case doc::WrapType::TopAndBottom:
      out.empty("wp:wrapTopAndBottom");
      return;
    default:
      out.empty("wp:wrapNone");
      return;
  }
}

// "wp:inline" or "wp:anchor" up to and including "wp:docPr"; the caller closes it.
void write_frame(StoryWriterContext& ctx,
                 XmlWriter& out,
                 const doc::Float& f,
                 float w,
                 float h,
                 std::string_view id,
                 std::string_view name,
                 std::string_view descr,
                 const doc::WrapPolygon* derived = nullptr) {
  if (f.wrap == doc::WrapType::Inline) {
    out.start("wp:inline", {{"distT", "0"}, {"distB", "0"}, {"distL", "0"}, {"distR", "0"}});
  } else {
    ctx.relative_height = f.z != 0 ? f.z
                          : ctx.relative_height == std::numeric_limits<std::uint32_t>::max()
                              ? ctx.relative_height
                              : ctx.relative_height + 1;
    const std::string dist = emu(f.dist, 0, 1584);
    out.start("wp:anchor", {{"distT", emu(f.distTop, 0, 1584)},
                            {"distB", emu(f.distBottom, 0, 1584)},
                            {"distL", dist},
                            {"distR", dist},
                            {"simplePos", "0"},
                            {"relativeHeight", std::to_string(ctx.relative_height)},
                            {"behindDoc", f.wrap == doc::WrapType::BehindText ? "1" : "0"},
                            {"locked", "0"},
                            {"layoutInCell", f.outsideCell ? "0" : "1"},
                            {"allowOverlap", "1"}});
    out.empty("wp:simplePos", {{"x", "0"}, {"y", "0"}});
    for (const bool vertical : {false, true}) {
      const std::string_view element = vertical ? "wp:positionV" : "wp:positionH";
      out.start(element,
                {{"relativeFrom", std::string(rel_from_name(vertical ? f.vRel : f.hRel, vertical))}});
      if (const auto& align = vertical ? f.vAlign : f.hAlign)
        out.text_element("wp:align", {}, pos_align_name(*align, vertical));
      else
        out.text_element("wp:posOffset", {}, emu(vertical ? f.y : f.x));
      out.end(element);
    }
  }
  out.empty("wp:extent", {{"cx", emu(w, 0)}, {"cy", emu(h, 0)}});
  // The frame grows by what the turned box and the effects reach beyond it.
  const auto [dx, dy] = doc::rotated_extent(f, w, h);
  const auto effect = [&](std::size_t i) {
    return std::isfinite(f.effect[i]) ? std::clamp(f.effect[i], 0.0f, 1584.0f) : 0.0f;
  };
  out.empty("wp:effectExtent", {{"l", emu(dx + effect(0))},
                                {"t", emu(dy + effect(1))},
                                {"r", emu(dx + effect(2))},
                                {"b", emu(dy + effect(3))}});
  write_wrap(out, f, derived);
  write_drawing_props(out, "wp:docPr", id, name, descr, f.alt, f.hidden);
}

std::string_view frame_end(const doc::Float& f) {
  return f.wrap == doc::WrapType::Inline ? "wp:inline" : "wp:anchor";
}

// A whole "w:drawing" around a graphic the model keeps as markup.
void write_kept_drawing(StoryWriterContext& ctx,
                        XmlWriter& out,
                        const doc::Float& f,
                        float w,
                        float h,
                        std::string_view id,
                        std::string_view name,
                        std::string_view descr,
                        std::string_view graphic) {
  out.start("w:drawing");
  write_frame(ctx, out, f, w, h, id, name, descr);
  out.empty("wp:cNvGraphicFramePr");
  out.push_str(graphic);
  out.end(frame_end(f));
  out.end("w:drawing");
}

// The markup of a chart part made for the chart model.
XmlElement chart_graphic(StoryWriterContext& ctx, const doc::ChartSpec& chart, Relationships& rels) {
  std::string name;
  for (std::size_t n = ctx.chart_parts.size() + 1;; ++n)
    if (ctx.used_part_names.insert(fmt::format("word/charts/chart{}.xml", n)).second) {
      name = fmt::format("chart{}.xml", n);
      break;
    }
  ctx.chart_parts.emplace_back(name, write_chart_part(chart));
  const std::string id =
      rels.add(std::string(kRelsBase) + "chart", ctx.part_folder + "charts/" + name, false);
  XmlElement c{"c:chart", {{"r:id", id}}, {}};
  XmlElement data{"a:graphicData", {{"uri", std::string(kChartUri)}}, {XmlNode{std::move(c)}}};
  return XmlElement{"a:graphic", {}, {XmlNode{std::move(data)}}};
}

// Ink that can stand alone: alternate content whose choice holds a drawing with a graphic, a
// content part, or a graphic.
bool is_standalone_ink(const XmlElement& e) {
  if (e.name == "mc:AlternateContent") {
    const XmlElement* choice = e.child("mc:Choice");
    const XmlElement* drawing = choice ? choice->find_descendant("w:drawing") : nullptr;
    return drawing && drawing->find_descendant("a:graphic");
  }
  return e.name == "w:contentPart" || e.name == "w14:contentPart" || e.name == "a:graphic";
}

// What a graphic writes: the "a:graphic" of its frame, and for alternate content the fallback
// (a second frame around its own graphic, or the kept fallback as it is).
struct GraphicMarkup {
  std::string graphic;
  bool alternate = false;
  std::string requires_attr;
  std::string fallback_graphic, fallback_kept;
};

std::optional<GraphicMarkup> kept_markup(const XmlElement& kept, bool ink) {
  GraphicMarkup m;
  if (kept.name == "mc:AlternateContent") {
    const XmlElement* choice = kept.child("mc:Choice");
    const XmlElement* graphic = choice ? choice->find_descendant("a:graphic") : nullptr;
    if (!graphic)
      return std::nullopt;
    m.graphic = graphic->to_xml();
    if (const XmlElement* fallback = kept.child("mc:Fallback")) {
      m.alternate = true;
      m.requires_attr = ink ? "wpi" : std::string(choice->attr("Requires").value_or(""));
      const XmlElement* own = ink ? nullptr : fallback->find_descendant("a:graphic");
      if (own)
        m.fallback_graphic = own->to_xml();
      else
        m.fallback_kept = fallback->to_xml();
    }
  } else if (kept.name == "a:graphicData") {
    m.graphic = "<a:graphic>" + kept.to_xml() + "</a:graphic>";
  } else if (kept.name == "a:graphic") {
    m.graphic = kept.to_xml();
  } else {
    return std::nullopt;
  }
  return m;
}

// A graphic kept as markup (a diagram of another program, ink, alternate content), or a chart or
// SmartArt graphic of the model, written into the run.
void write_graphic(Drawing& d, const doc::GraphicObj& obj, const doc::Graphic& model) {
  auto& ctx = d.ctx;
  auto& out = d.out;
  const doc::Float& f = obj.float_;
  const bool ink = model.kind == doc::GraphicKind::Ink;
  std::optional<GraphicMarkup> markup;
  std::string content_part;
  if (model.chart) {
    markup = GraphicMarkup{chart_graphic(ctx, *model.chart, d.rels).to_xml()};
  } else if (model.smartArt) {
    markup = GraphicMarkup{write_smartart_frame(ctx, *model.smartArt, obj.w, obj.h, d.rels)};
  } else if (model.source) {
    if (ink) {
      const auto parsed = parse_kept_markup(model.source->xml);
      if (!parsed || !is_standalone_ink(*parsed)) {
        warn("docx: group-member ink outside its group can't be written; it is left out");
        return;
      }
    }
    const EmbeddedFrame frame{obj.w, obj.h, &f, obj.alt};
    auto kept = write_embedded_object(ctx, *model.source, d.rels, &frame);
    if (!kept)
      return;
    if (ink && (kept->name == "w:contentPart" || kept->name == "w14:contentPart")) {
      content_part = kept->to_xml();
    } else {
      if (ink)
        rescale_w14_xfrm(*kept, model.w, model.h, KeptFrame{0, 0, obj.w, obj.h, f.rot, f.flipH, f.flipV});
      markup = kept_markup(*kept, ink);
    }
  }
  if (!markup && content_part.empty())
    return;
  open_revision_wrappers(ctx, out, d.run_props);
  out.start("w:r");
  write_run_props_with_change(ctx, out, d.run_props);
  if (markup) {
    const std::string id = next_drawing_id(ctx);
    const std::string name = fmt::format("{} {}", ink ? "Ink" : model.chart ? "Chart" : "Diagram", id);
    const std::string descr = !f.alt.text.empty() ? f.alt.text : obj.alt;
    if (markup->alternate) {
      out.start("mc:AlternateContent");
      out.start("mc:Choice", {{"Requires", markup->requires_attr}});
    }
    const std::uint32_t stacking = ctx.relative_height;
    write_kept_drawing(ctx, out, f, obj.w, obj.h, id, name, descr, markup->graphic);
    if (markup->alternate) {
      out.end("mc:Choice");
      if (!markup->fallback_graphic.empty()) {
        // Both branches show the same drawing: one id, one name, one place in the stacking order.
        ctx.relative_height = stacking;
        out.start("mc:Fallback");
        write_kept_drawing(ctx, out, f, obj.w, obj.h, id, name, descr, markup->fallback_graphic);
        out.end("mc:Fallback");
      } else {
        out.push_str(markup->fallback_kept);
      }
      out.end("mc:AlternateContent");
    }
  } else {
    out.push_str(content_part);
  }
  out.end("w:r");
  close_revision_wrappers(ctx.doc, out, d.run_props);
}

}  // namespace

std::string next_drawing_id(StoryWriterContext& ctx) {
  if (ctx.drawing_ids < std::numeric_limits<std::uint32_t>::max())
    ++ctx.drawing_ids;
  return std::to_string(ctx.drawing_ids);
}

std::string drawing_id(StoryWriterContext& ctx, std::uint32_t requested) {
  if (requested == 0 || !ctx.used_drawing_ids.insert(requested).second)
    return next_drawing_id(ctx);
  return std::to_string(requested);
}

void write_drawing_run(StoryWriterContext& ctx,
                       XmlWriter& out,
                       const doc::InlineObject& object,
                       const doc::CharProps& props,
                       Relationships& rels,
                       std::size_t depth) {
  const doc::Float* f = placement_of(object);
  if (!f)
    return;
  Drawing d{ctx, out, rels, depth, props};
  const auto [w, h] = size_of(object);
  if (const auto* graphic = object.get_if<doc::GraphicObj>()) {
    if (graphic->graphic)
      write_graphic(d, *graphic, *graphic->graphic);
    return;
  }
  const auto* image = object.get_if<doc::Image>();
  if (image && image->ole) {
    // An embedded object behind a picture: its kept markup is the whole content of the run.
    const EmbeddedFrame frame{w, h, f, image->alt};
    if (auto kept = write_embedded_object(ctx, *image->ole, rels, &frame)) {
      open_revision_wrappers(ctx, out, props);
      out.start("w:r");
      write_run_props_with_change(ctx, out, props);
      out.push_str(kept->to_xml());
      out.end("w:r");
      close_revision_wrappers(ctx.doc, out, props);
      return;
    }
  }
  if (image && (!ctx.media_names.contains(image->media) || !ctx.doc.media->contains(image->media)))
    return;  // an object without its picture has nothing to show
  const auto* shape = object.get_if<doc::Shape>();
  const auto* group = object.get_if<doc::Group>();
  std::string id, name;
  std::optional<doc::WrapPolygon> derived;
  if (shape) {
    id = drawing_id(ctx, shape->extra.id);
    name = shape_name(shape->freeform.get(), static_cast<std::uint32_t>(std::stoul(id)));
    if ((f->wrap == doc::WrapType::Tight || f->wrap == doc::WrapType::Through) && !f->wrapPolygon)
      derived = derived_wrap_polygon(*shape);
  } else {
    id = next_drawing_id(ctx);
    name = fmt::format("{} {}", image ? "Picture" : group->canvas ? "Canvas" : "Group", id);
  }
  open_revision_wrappers(ctx, out, props);
  out.start("w:r");
  write_run_props_with_change(ctx, out, props);
  out.start("w:drawing");
  write_frame(ctx, out, *f, w, h, id, name,
              !f->alt.text.empty() ? f->alt.text
              : image              ? image->alt
                                   : "",
              derived ? &*derived : nullptr);
  out.empty("wp:cNvGraphicFramePr");
  out.start("a:graphic");
  const std::string_view uri = image           ? kPictureUri
                               : shape         ? kShapeUri
                               : group->canvas ? kCanvasUri
                                               : kGroupUri;
  out.start("a:graphicData", {{"uri", std::string(uri)}});
  if (image)
    write_picture(d, *image, 0, 0);
  else if (shape)
    write_shape(ctx, out, *shape, std::nullopt, 0, 0, rels, depth);
  else
    write_group(d, *group, 0, 0, 0);
  out.end("a:graphicData");
  out.end("a:graphic");
  out.end(frame_end(*f));
  out.end("w:drawing");
  out.end("w:r");
  close_revision_wrappers(ctx.doc, out, props);
}

}  // namespace scrivlane_docx
