// Shapes and text boxes as word-processing shapes: their connector ends, transform, geometry,
// fill, outline, effects, text-box content or chain link, and body properties.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "scrivlane/docx/drawingml_writer.h"
#include "scrivlane/docx/freeform.h"
#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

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

bool is_connector(doc::ShapeKind k) {
  return k == doc::ShapeKind::StraightConnector || k == doc::ShapeKind::ElbowConnector ||
         k == doc::ShapeKind::CurvedConnector;
}

std::string_view cap_name(doc::LineCap cap) {
  return cap == doc::LineCap::Round ? "rnd" : cap == doc::LineCap::Square ? "sq" : "";
}

// The colour an outline fill shows: a solid fill's, or a gradient's middle stop.
doc::Rgb outline_fill_colour(const doc::ShapeFill& fill) {
  if (const auto* s = std::get_if<doc::FillSolid>(&fill))
    return s->color;
  const auto& g = std::get<doc::FillGradient>(fill).gradient;
  if (!g || g->stops.empty())
    return doc::Rgb{0, 0, 0};
  return g->stops[g->stops.size() / 2].color;
}

void write_outline(XmlWriter& out, const doc::Shape& shape, const doc::Freeform* free) {
  const bool ink = free && free->ink;
  XmlWriter::Attrs attrs;
  // A width without an outline is kept for when the outline comes back.
  if (shape.stroke || shape.stroke_width != 0)
    attrs.emplace_back("w", emu(shape.stroke_width, 0, 100));
  if (const std::string_view cap = ink && shape.stroke ? "rnd" : cap_name(shape.extra.cap); !cap.empty())
    attrs.emplace_back("cap", std::string(cap));
  out.start("a:ln", attrs);
  if (!shape.stroke) {
    out.empty("a:noFill");
    write_line_dash(out, shape.extra.dash);
    out.end("a:ln");
    return;
  }
  if (!ink && shape.extra.outlineFill && outline_fill_colour(*shape.extra.outlineFill) == *shape.stroke) {
    write_fill(out, shape.extra.outlineFill);
  } else {
    // A stroke's opacity is that of its pen; a preset shape's outline is always opaque.
    const float opacity = free && std::isfinite(free->alpha) ? std::clamp(free->alpha, 0.0f, 1.0f) : 1.0f;
    write_solid_fill(out, *shape.stroke, (1 - opacity) * 100);
  }
  write_line_dash(out, shape.extra.dash);
  if (ink)
    out.empty("a:round");
  write_line_ends(out, shape.extra.arrowStart, shape.extra.arrowEnd);
  out.end("a:ln");
}

// The text-box story a shape shows, when the document holds one of that kind.
const doc::Part* text_box_story(const StoryWriterContext& ctx, const doc::Shape& shape) {
  if (!shape.story)
    return nullptr;
  const auto it = ctx.doc.parts->find(*shape.story);
  return it != ctx.doc.parts->end() && it->second.kind == doc::StoryKind::TextBox ? &it->second : nullptr;
}

// The text of a text box, or the link to the box before it in its chain.
void write_text(StoryWriterContext& ctx,
                XmlWriter& out,
                std::uint32_t story_id,
                const doc::Part& story,
                Relationships& rels,
                std::size_t depth) {
  const auto link = ctx.linked_text_boxes.find(story_id);
  if (link != ctx.linked_text_boxes.end() && link->second.second != 0) {
    out.empty("wps:linkedTxbx",
              {{"id", std::to_string(link->second.first)}, {"seq", std::to_string(link->second.second)}});
    return;
  }
  if (!enter_text_box(ctx, story_id))
    return;
  out.start("wps:txbx", link != ctx.linked_text_boxes.end()
                            ? XmlWriter::Attrs{{"id", std::to_string(link->second.first)}}
                            : XmlWriter::Attrs{});
  out.start("w:txbxContent");
  if (ctx.written_text_boxes.insert(story_id).second) {
    XmlWriter inner;
    write_blocks(ctx, inner, story.blocks, rels, false, depth + 1);
    out.push_str(inner.str());
  } else {
    // A story shown by two shapes is written once.
    out.empty("w:p");
  }
  out.end("w:txbxContent");
  out.end("wps:txbx");
  ctx.story_stack.pop_back();
}

XmlWriter::Attrs body_attributes(const doc::TextBody& body) {
  XmlWriter::Attrs attrs;
  switch (body.vert) {
    case doc::TextVert::Vert:
      attrs.emplace_back("vert", "vert");
      break;
    case doc::TextVert::Vert270:
      attrs.emplace_back("vert", "vert270");
      break;
    case doc::TextVert::Stacked:
      attrs.emplace_back("vert", "wordArtVert");
      break;
    default:
      break;
  }
  if (body.anchor == doc::TextAnchor::Center)
    attrs.emplace_back("anchor", "ctr");
  else if (body.anchor == doc::TextAnchor::Bottom)
    attrs.emplace_back("anchor", "b");
  if (body.inset) {
    static constexpr std::string_view kNames[] = {"lIns", "tIns", "rIns", "bIns"};
    for (std::size_t i = 0; i < 4; ++i) {
      const float v = (*body.inset)[i];
      const double capped = std::isfinite(v) ? std::clamp<double>(v, 0, 20'116'800) : 0.0;
      attrs.emplace_back(std::string(kNames[i]), std::to_string(std::llround(capped)));
    }
  }
  return attrs;
}

// The automatic text colour of a text box lives in the shape's style, under its font reference;
// the other references are left at index 0, which takes nothing from the theme.
void write_style(XmlWriter& out, doc::Rgb text_colour) {
  out.start("wps:style");
  for (const std::string_view ref : {"a:lnRef", "a:fillRef", "a:effectRef"}) {
    out.start(ref, {{"idx", "0"}});
    out.empty("a:srgbClr", {{"val", "000000"}});
    out.end(ref);
  }
  out.start("a:fontRef", {{"idx", "minor"}});
  out.empty("a:srgbClr", {{"val", hex_colour(text_colour)}});
  out.end("a:fontRef");
  out.end("wps:style");
}

}  // namespace

void number_text_box_chains(StoryWriterContext& ctx) {
  constexpr std::size_t kMaxChain = 256;
  std::set<std::uint32_t> followers;
  for (const auto& [id, part] : *ctx.doc.parts)
    if (part.kind == doc::StoryKind::TextBox && part.body.next && *part.body.next != id)
      followers.insert(*part.body.next);
  std::uint32_t chain = 0;
  for (const auto& [id, part] : *ctx.doc.parts) {
    if (part.kind != doc::StoryKind::TextBox || !part.body.next || followers.contains(id))
      continue;
    ++chain;
    std::uint32_t at = id;
    for (std::uint32_t seq = 0; seq < kMaxChain; ++seq) {
      const auto it = ctx.doc.parts->find(at);
      if (it == ctx.doc.parts->end() || it->second.kind != doc::StoryKind::TextBox ||
          !ctx.linked_text_boxes.try_emplace(at, chain, seq).second)
        break;
      if (!it->second.body.next)
        break;
      at = *it->second.body.next;
    }
  }
}

bool enter_text_box(StoryWriterContext& ctx, std::uint32_t id) {
  auto& stack = ctx.story_stack;
  if (std::find(stack.begin(), stack.end(), id) != stack.end() || stack.size() >= 4)
    return false;
  stack.push_back(id);
  return true;
}

void write_shape(StoryWriterContext& ctx,
                 XmlWriter& out,
                 const doc::Shape& shape,
                 const std::optional<std::string>& id,
                 float x,
                 float y,
                 Relationships& rels,
                 std::size_t depth) {
  using K = doc::ShapeKind;
  const doc::Freeform* free = shape.kind == K::Freeform && shape.freeform ? &*shape.freeform : nullptr;
  const bool ink = free && free->ink;
  const doc::Float& f = shape.float_;
  out.start("wps:wsp");
  if (id) {
    const std::uint32_t number = static_cast<std::uint32_t>(std::stoul(*id));
    write_drawing_props(out, "wps:cNvPr", *id, shape_name(shape.freeform.get(), number), f.alt.text, f.alt,
                        f.hidden);
  }
  if (is_connector(shape.kind)) {
    if (!shape.extra.start && !shape.extra.end) {
      out.empty("wps:cNvCnPr");
    } else {
      out.start("wps:cNvCnPr");
      if (shape.extra.start)
        out.empty("a:stCxn", {{"id", std::to_string(shape.extra.start->id)},
                              {"idx", std::to_string(shape.extra.start->site)}});
      if (shape.extra.end)
        out.empty("a:endCxn", {{"id", std::to_string(shape.extra.end->id)},
                               {"idx", std::to_string(shape.extra.end->site)}});
      out.end("wps:cNvCnPr");
    }
  } else {
    out.empty("wps:cNvSpPr",
              shape.kind == K::TextBox ? XmlWriter::Attrs{{"txBox", "1"}} : XmlWriter::Attrs{});
  }
  out.start("wps:spPr");
  write_xfrm(out, x, y, shape.w, shape.h, f.rot, f.flipH, f.flipV);
  if (free) {
    write_cust_geom(out, *free, shape.w, shape.h);
  } else {
    out.start("a:prstGeom", {{"prst", std::string(preset_name(shape.kind))}});
    if (shape.kind == K::RoundedRectangle && shape.extra.corner) {
      out.start("a:avLst");
      out.empty("a:gd",
                {{"name", "adj"}, {"fmla", "val " + std::to_string(std::min(*shape.extra.corner, 50000u))}});
      out.end("a:avLst");
    } else {
      out.empty("a:avLst");
    }
    out.end("a:prstGeom");
  }
  write_fill(out, ink || shape.kind == K::Line || is_connector(shape.kind) ? std::nullopt : shape.fill);
  write_outline(out, shape, free);
  write_effects(out, shape.effects);
  out.end("wps:spPr");

  const doc::Part* story = text_box_story(ctx, shape);
  if (story && story->body.autoColor)
    write_style(out, *story->body.autoColor);
  if (story)
    write_text(ctx, out, *shape.story, *story, rels, depth);
  const XmlWriter::Attrs body = story ? body_attributes(story->body) : XmlWriter::Attrs{};
  const bool auto_fit = story && story->body.autoFit;
  const auto warp = shape.extra.warp ? doc::TextWarp::from_preset(shape.extra.warp->preset) : std::nullopt;
  if (!warp && !auto_fit) {
    out.empty("wps:bodyPr", body);
  } else {
    out.start("wps:bodyPr", body);
    if (warp)
      write_text_warp(out, *shape.extra.warp);
    if (auto_fit)
      out.empty("a:spAutoFit");
    out.end("wps:bodyPr");
  }
  out.end("wps:wsp");
}

}  // namespace scrivlane_docx
