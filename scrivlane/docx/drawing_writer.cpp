// Drawings in runs: pictures, shapes with their text boxes, groups and charts, each in an inline
// or floating frame with its position, wrapping and alternative text.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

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
// The extension that marks a drawing as decorative, one that alternative text need not describe.
constexpr std::string_view kDecorativeUri = "{C183D7F6-B498-43B3-948B-1728B52AA6E4}";
constexpr std::string_view kChartUri = "http://schemas.openxmlformats.org/drawingml/2006/chart";

std::string_view rel_from_name(doc::RelFrom r) {
  static constexpr std::string_view kNames[] = {"column",       "margin",        "page",      "paragraph",
                                                "leftMargin",   "rightMargin",   "topMargin", "bottomMargin",
                                                "insideMargin", "outsideMargin", "character", "line"};
  return kNames[static_cast<std::size_t>(r) % 12];
}

std::string_view wrap_side(doc::WrapSide s) {
  static constexpr std::string_view kNames[] = {"bothSides", "left", "right", "largest"};
  return kNames[static_cast<std::size_t>(s) % 4];
}

std::string_view preset_name(doc::ShapeKind k) {
  switch (k) {
    case doc::ShapeKind::RoundedRectangle:
      return "roundRect";
    case doc::ShapeKind::Ellipse:
      return "ellipse";
    case doc::ShapeKind::FlowchartOr:
      return "flowChartOr";
    case doc::ShapeKind::Triangle:
      return "triangle";
    case doc::ShapeKind::RightTriangle:
      return "rtTriangle";
    case doc::ShapeKind::Diamond:
      return "diamond";
    case doc::ShapeKind::Line:
      return "line";
    case doc::ShapeKind::Arrow:
      return "rightArrow";
    case doc::ShapeKind::ArrowLeft:
      return "leftArrow";
    case doc::ShapeKind::ArrowUp:
      return "upArrow";
    case doc::ShapeKind::ArrowDown:
      return "downArrow";
    case doc::ShapeKind::Star:
      return "star5";
    case doc::ShapeKind::Heart:
      return "heart";
    case doc::ShapeKind::StraightConnector:
      return "straightConnector1";
    case doc::ShapeKind::ElbowConnector:
      return "bentConnector3";
    case doc::ShapeKind::CurvedConnector:
      return "curvedConnector3";
    default:
      return "rect";
  }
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

void xfrm(XmlWriter& out, float x, float y, float w, float h) {
  out.start("a:xfrm");
  out.empty("a:off", {{"x", emu(x)}, {"y", emu(y)}});
  out.empty("a:ext", {{"cx", emu(w, 0)}, {"cy", emu(h, 0)}});
  out.end("a:xfrm");
}

void solid_fill(XmlWriter& out, doc::Rgb c, float transparency) {
  out.start("a:solidFill");
  if (transparency > 0) {
    out.start("a:srgbClr", {{"val", hex_colour(c)}});
    out.empty("a:alpha", {{"val", std::to_string(static_cast<int>(std::lround(
                                      std::clamp(100.0f - transparency, 0.0f, 100.0f) * 1000)))}});
    out.end("a:srgbClr");
  } else {
    out.empty("a:srgbClr", {{"val", hex_colour(c)}});
  }
  out.end("a:solidFill");
}

void shape_fill(XmlWriter& out, const std::optional<doc::ShapeFill>& fill) {
  if (!fill) {
    out.empty("a:noFill");
    return;
  }
  if (const auto* s = std::get_if<doc::FillSolid>(&*fill)) {
    solid_fill(out, s->color, s->transparency);
    return;
  }
  const auto& g = std::get<doc::FillGradient>(*fill);
  if (!g.gradient || g.gradient->stops.empty()) {
    out.empty("a:noFill");
    return;
  }
  out.start("a:gradFill", {{"rotWithShape", g.gradient->rotWithShape ? "1" : "0"}});
  out.start("a:gsLst");
  for (const auto& stop : g.gradient->stops) {
    out.start(
        "a:gs",
        {{"pos", std::to_string(static_cast<int>(std::lround(std::clamp(stop.pos, 0.0f, 1.0f) * 100000)))}});
    out.empty("a:srgbClr", {{"val", hex_colour(stop.color)}});
    out.end("a:gs");
  }
  out.end("a:gsLst");
  if (const auto* lin = std::get_if<doc::GradientLinear>(&g.gradient->kind)) {
    const double angle = std::fmod(std::fmod(static_cast<double>(lin->angle), 360.0) + 360.0, 360.0);
    out.empty("a:lin", {{"ang", std::to_string(std::llround(angle * 60000) % 21600000)},
                        {"scaled", lin->scaled ? "1" : "0"}});
  } else {
    out.start("a:path", {{"path", "circle"}});
    out.empty("a:fillToRect", {{"l", "50000"}, {"t", "50000"}, {"r", "50000"}, {"b", "50000"}});
    out.end("a:path");
  }
  out.end("a:gradFill");
}

std::uint32_t next_drawing_id(StoryWriterContext& ctx) {
  return ++ctx.drawing_ids;
}

void write_picture(StoryWriterContext& ctx,
                   XmlWriter& out,
                   const doc::Image& image,
                   Relationships& rels,
                   float x,
                   float y) {
  std::string rel_id;
  auto name = ctx.media_names.find(image.media);
  if (name != ctx.media_names.end() && ctx.doc.media->contains(image.media)) {
    rel_id = rels.add(std::string(kRelsBase) + "image", ctx.part_folder + "media/" + name->second, false);
    ctx.used_media.insert(image.media);
  }
  const std::uint32_t id = next_drawing_id(ctx);
  out.start("pic:pic");
  out.start("pic:nvPicPr");
  out.empty("pic:cNvPr", {{"id", std::to_string(id)}, {"name", fmt::format("Picture {}", id)}});
  out.empty("pic:cNvPicPr");
  out.end("pic:nvPicPr");
  out.start("pic:blipFill");
  if (!rel_id.empty())
    out.empty("a:blip", {{"r:embed", rel_id}});
  else
    out.empty("a:blip");
  if (image.crop != std::array<float, 4>{}) {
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
  out.start("pic:spPr");
  xfrm(out, x, y, image.w, image.h);
  out.start("a:prstGeom", {{"prst", "rect"}});
  out.empty("a:avLst");
  out.end("a:prstGeom");
  out.end("pic:spPr");
  out.end("pic:pic");
}

bool enter_story(StoryWriterContext& ctx, std::uint32_t id) {
  auto& stack = ctx.story_stack;
  if (std::find(stack.begin(), stack.end(), id) != stack.end() || stack.size() >= 4)
    return false;
  stack.push_back(id);
  return true;
}

void write_shape(StoryWriterContext& ctx,
                 XmlWriter& out,
                 const doc::Shape& shape,
                 Relationships& rels,
                 float x,
                 float y,
                 std::size_t depth) {
  const doc::Part* story = nullptr;
  if (shape.story)
    if (auto it = ctx.doc.parts->find(*shape.story); it != ctx.doc.parts->end())
      story = &it->second;
  const std::uint32_t id = next_drawing_id(ctx);
  out.start("wps:wsp");
  if (depth > 0)
    out.empty("wps:cNvPr", {{"id", std::to_string(id)}, {"name", shape_name(shape.freeform.get(), id)}});
  out.empty("wps:cNvSpPr",
            shape.kind == doc::ShapeKind::TextBox ? XmlWriter::Attrs{{"txBox", "1"}} : XmlWriter::Attrs{});
  out.start("wps:spPr");
  xfrm(out, x, y, shape.w, shape.h);
  const doc::Freeform* free =
      shape.kind == doc::ShapeKind::Freeform && shape.freeform ? &*shape.freeform : nullptr;
  const bool ink = free && free->ink;
  if (free) {
    write_cust_geom(out, *free, shape.w, shape.h);
  } else {
    out.start("a:prstGeom", {{"prst", std::string(preset_name(shape.kind))}});
    out.empty("a:avLst");
    out.end("a:prstGeom");
  }
  shape_fill(out, ink ? std::nullopt : shape.fill);
  XmlWriter::Attrs line = {{"w", emu(shape.stroke_width, 0, 100)}};
  if (ink)
    line.emplace_back("cap", "rnd");
  out.start("a:ln", line);
  if (shape.stroke) {
    // A stroke's opacity is that of its pen; a preset shape's outline is always opaque.
    const float opacity = free && std::isfinite(free->alpha) ? std::clamp(free->alpha, 0.0f, 1.0f) : 1.0f;
    solid_fill(out, *shape.stroke, (1 - opacity) * 100);
  } else {
    out.empty("a:noFill");
  }
  if (ink)
    out.empty("a:round");
  out.end("a:ln");
  out.end("wps:spPr");
  if (story && enter_story(ctx, *shape.story)) {
    out.start("wps:txbx");
    out.start("w:txbxContent");
    XmlWriter inner;
    write_blocks(ctx, inner, story->blocks, rels, false, 0);
    out.push_str(inner.str());
    out.end("w:txbxContent");
    out.end("wps:txbx");
    ctx.story_stack.pop_back();
  }
  out.empty("wps:bodyPr");
  out.end("wps:wsp");
}

void write_group_member(StoryWriterContext& ctx,
                        XmlWriter& out,
                        const doc::InlineObject& o,
                        Relationships& rels,
                        float x,
                        float y,
                        std::size_t depth);

// A drawing canvas: its background and outline, then its members at their offsets.
void write_canvas(StoryWriterContext& ctx, XmlWriter& out, const doc::Group& g, Relationships& rels) {
  const doc::CanvasStyle& style = *g.canvas;
  out.start("wpc:wpc");
  out.start("wpc:bg");
  shape_fill(out, style.fill);
  out.end("wpc:bg");
  out.start("wpc:whole");
  if (style.stroke) {
    out.start("a:ln", {{"w", emu(style.strokeWidth, 0, 100)}});
    solid_fill(out, *style.stroke, 0);
  } else {
    out.start("a:ln");
    out.empty("a:noFill");
  }
  out.end("a:ln");
  out.end("wpc:whole");
  std::size_t written = 0;
  for (const auto& child : g.children)
    if (child.obj && written++ < 1000)
      write_group_member(ctx, out, *child.obj, rels, child.x, child.y, 1);
  out.end("wpc:wpc");
}

void write_group(StoryWriterContext& ctx,
                 XmlWriter& out,
                 const doc::Group& g,
                 Relationships& rels,
                 float x,
                 float y,
                 std::size_t depth) {
  if (depth == 0 && g.canvas) {
    write_canvas(ctx, out, g, rels);
    return;
  }
  const std::string_view element = depth == 0 ? "wpg:wgp" : "wpg:grpSp";
  out.start(element);
  if (depth > 0) {
    const std::uint32_t id = next_drawing_id(ctx);
    out.empty("wpg:cNvPr", {{"id", std::to_string(id)}, {"name", fmt::format("Group {}", id)}});
  }
  out.empty("wpg:cNvGrpSpPr");
  out.start("wpg:grpSpPr");
  out.start("a:xfrm");
  out.empty("a:off", {{"x", emu(x)}, {"y", emu(y)}});
  out.empty("a:ext", {{"cx", emu(g.w, 0)}, {"cy", emu(g.h, 0)}});
  out.empty("a:chOff", {{"x", "0"}, {"y", "0"}});
  out.empty("a:chExt", {{"cx", emu(g.ch_w, 0)}, {"cy", emu(g.ch_h, 0)}});
  out.end("a:xfrm");
  out.end("wpg:grpSpPr");
  if (depth < 32)
    for (const auto& child : g.children)
      if (child.obj)
        write_group_member(ctx, out, *child.obj, rels, child.x, child.y, depth + 1);
  out.end(element);
}

void write_group_member(StoryWriterContext& ctx,
                        XmlWriter& out,
                        const doc::InlineObject& o,
                        Relationships& rels,
                        float x,
                        float y,
                        std::size_t depth) {
  if (const auto* i = o.get_if<doc::Image>())
    write_picture(ctx, out, *i, rels, x, y);
  else if (const auto* s = o.get_if<doc::Shape>())
    write_shape(ctx, out, *s, rels, x, y, depth);
  else if (const auto* g = o.get_if<doc::Group>())
    write_group(ctx, out, *g, rels, x, y, depth);
}

void write_frame_start(StoryWriterContext& ctx, XmlWriter& out, const doc::Float& f, float w, float h) {
  const bool floating = f.wrap != doc::WrapType::Inline;
  const std::string dist = emu(f.dist, 0, 1584);
  if (!floating) {
    out.start("wp:inline", {{"distT", "0"}, {"distB", "0"}, {"distL", "0"}, {"distR", "0"}});
  } else {
    ctx.relative_height = f.z != 0 ? f.z : ctx.relative_height + 1024;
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
    out.start("wp:positionH", {{"relativeFrom", std::string(rel_from_name(f.hRel))}});
    if (f.hAlign)
      out.text_element("wp:align", {}, pos_align_name(*f.hAlign, false));
    else
      out.text_element("wp:posOffset", {}, emu(f.x));
    out.end("wp:positionH");
    out.start("wp:positionV", {{"relativeFrom", std::string(rel_from_name(f.vRel))}});
    if (f.vAlign)
      out.text_element("wp:align", {}, pos_align_name(*f.vAlign, true));
    else
      out.text_element("wp:posOffset", {}, emu(f.y));
    out.end("wp:positionV");
  }
  out.empty("wp:extent", {{"cx", emu(w, 0)}, {"cy", emu(h, 0)}});
  out.empty("wp:effectExtent", {{"l", emu(f.effect[0], 0, 1584)},
                                {"t", emu(f.effect[1], 0, 1584)},
                                {"r", emu(f.effect[2], 0, 1584)},
                                {"b", emu(f.effect[3], 0, 1584)}});
  if (!floating)
    return;
  switch (f.wrap) {
    case doc::WrapType::Square:
      out.empty("wp:wrapSquare", {{"wrapText", std::string(wrap_side(f.wrapText))}});
      break;
    case doc::WrapType::Tight:
    case doc::WrapType::Through: {
      const std::string_view name = f.wrap == doc::WrapType::Tight ? "wp:wrapTight" : "wp:wrapThrough";
      out.start(name, {{"wrapText", std::string(wrap_side(f.wrapText))}});
      std::vector<std::array<std::int32_t, 2>> points = {
          {0, 0}, {0, 21600}, {21600, 21600}, {21600, 0}, {0, 0}};
      bool edited = false;
      if (f.wrapPolygon && f.wrapPolygon->points.size() >= 3) {
        points = f.wrapPolygon->points;
        edited = f.wrapPolygon->edited;
      }
      out.start("wp:wrapPolygon", {{"edited", edited ? "1" : "0"}});
      for (std::size_t i = 0; i < points.size(); ++i)
        out.empty(i == 0 ? "wp:start" : "wp:lineTo",
                  {{"x", std::to_string(points[i][0])}, {"y", std::to_string(points[i][1])}});
      out.end("wp:wrapPolygon");
      out.end(name);
      break;
    }
    case doc::WrapType::TopAndBottom:
      out.empty("wp:wrapTopAndBottom");
      break;
    default:
      out.empty("wp:wrapNone");
      break;
  }
}

void write_doc_pr(StoryWriterContext& ctx,
                  XmlWriter& out,
                  const doc::Float& f,
                  std::string_view alt,
                  std::string_view kind,
                  const doc::Freeform* freeform) {
  const std::uint32_t id = next_drawing_id(ctx);
  XmlWriter::Attrs attrs = {{"id", std::to_string(id)},
                            {"name", freeform ? shape_name(freeform, id) : fmt::format("{} {}", kind, id)}};
  const std::string& descr = !f.alt.text.empty() ? f.alt.text : std::string(alt);
  if (!descr.empty())
    attrs.emplace_back("descr", descr);
  if (f.hidden)
    attrs.emplace_back("hidden", "1");
  if (!f.alt.title.empty())
    attrs.emplace_back("title", f.alt.title);
  if (f.alt.decorative) {
    out.start("wp:docPr", attrs);
    out.start("a:extLst");
    out.start("a:ext", {{"uri", std::string(kDecorativeUri)}});
    out.empty("adec:decorative",
              {{"xmlns:adec", "http://schemas.microsoft.com/office/drawing/2017/decorative"}, {"val", "1"}});
    out.end("a:ext");
    out.end("a:extLst");
    out.end("wp:docPr");
  } else {
    out.empty("wp:docPr", attrs);
  }
  out.empty("wp:cNvGraphicFramePr");
}

}  // namespace

void write_drawing_run(StoryWriterContext& ctx,
                       XmlWriter& out,
                       const doc::InlineObject& object,
                       const doc::CharProps& props,
                       Relationships& rels,
                       std::size_t depth) {
  (void)depth;
  const doc::Float* f = placement_of(object);
  if (!f)
    return;
  const auto [w, h] = size_of(object);
  const auto* image = object.get_if<doc::Image>();
  const auto* graphic = object.get_if<doc::GraphicObj>();
  // Markup kept from the source: an embedded object behind a picture, or a graphic the model does
  // not hold (a diagram of another program, ink).
  const doc::Graphic* model = graphic && graphic->graphic ? &*graphic->graphic : nullptr;
  const doc::Embedded* embedded = image && image->ole ? &*image->ole
                                  : model && !model->chart && !model->smartArt && model->source
                                      ? &*model->source
                                      : nullptr;
  std::optional<XmlElement> kept;
  if (embedded) {
    const EmbeddedFrame frame{w, h, f, image ? std::string_view(image->alt) : std::string_view(graphic->alt)};
    kept = write_embedded_object(ctx, *embedded, rels, &frame);
    if (image && kept) {
      open_revision_wrappers(ctx, out, props);
      out.start("w:r");
      write_run_props_with_change(ctx, out, props);
      out.push_str(kept->to_xml());
      out.end("w:r");
      close_revision_wrappers(ctx.doc, out, props);
      return;
    }
    if (image)
      kept.reset();
    else if (kept && kept->name == "a:graphicData")
      kept = XmlElement{"a:graphic", {}, {XmlNode{std::move(*kept)}}};
    else if (kept && kept->name != "a:graphic")
      kept.reset();
  }
  if (image && (image->media.empty() || !ctx.doc.media->contains(image->media)))
    return;  // an object without its picture has nothing to show
  if (graphic && !(model && (model->chart || model->smartArt || kept)))
    return;  // a diagram without its parts has nothing to write
  const bool smart_art = model && !model->chart && model->smartArt;
  open_revision_wrappers(ctx, out, props);
  out.start("w:r");
  write_run_props_with_change(ctx, out, props);
  out.start("w:drawing");
  write_frame_start(ctx, out, *f, w, h);
  const std::string_view kind = image       ? "Picture"
                                : smart_art ? "Diagram"
                                : kept      ? (model->kind == doc::GraphicKind::Ink ? "Ink" : "Diagram")
                                : graphic   ? "Chart"
                                : object.is<doc::Group>()
                                    ? (object.get_if<doc::Group>()->canvas ? "Canvas" : "Group")
                                    : "Shape";
  write_doc_pr(ctx, out, *f,
               image     ? std::string_view(image->alt)
               : graphic ? std::string_view(graphic->alt)
                         : std::string_view(),
               kind, object.is<doc::Shape>() ? object.get_if<doc::Shape>()->freeform.get() : nullptr);
  if (smart_art) {
    out.push_str(write_smartart_frame(ctx, *model->smartArt, w, h, rels));
  } else if (kept) {
    out.push_str(kept->to_xml());
  } else {
    out.start("a:graphic");
    if (image) {
      out.start("a:graphicData", {{"uri", std::string(kPictureUri)}});
      write_picture(ctx, out, *image, rels, 0, 0);
    } else if (const auto* s = object.get_if<doc::Shape>()) {
      out.start("a:graphicData", {{"uri", std::string(kShapeUri)}});
      write_shape(ctx, out, *s, rels, 0, 0, 0);
    } else if (const auto* g = object.get_if<doc::Group>()) {
      out.start("a:graphicData", {{"uri", std::string(g->canvas ? kCanvasUri : kGroupUri)}});
      write_group(ctx, out, *g, rels, 0, 0, 0);
    } else if (graphic) {
      std::string name;
      for (std::size_t n = ctx.chart_parts.size() + 1;; ++n)
        if (ctx.used_part_names.insert(fmt::format("word/charts/chart{}.xml", n)).second) {
          name = fmt::format("chart{}.xml", n);
          break;
        }
      ctx.chart_parts.emplace_back(name, write_chart_part(*graphic->graphic->chart));
      out.start("a:graphicData", {{"uri", std::string(kChartUri)}});
      out.empty(
          "c:chart",
          {{"r:id", rels.add(std::string(kRelsBase) + "chart", ctx.part_folder + "charts/" + name, false)}});
    }
    out.end("a:graphicData");
    out.end("a:graphic");
  }
  out.end(f->wrap == doc::WrapType::Inline ? "wp:inline" : "wp:anchor");
  out.end("w:drawing");
  out.end("w:r");
  close_revision_wrappers(ctx.doc, out, props);
}

}  // namespace scrivlane_docx
