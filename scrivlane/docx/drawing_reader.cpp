// Drawings in runs: pictures, charts, diagrams, shapes with their text boxes, and groups; what the
// model does not draw is kept with the parts behind it.

#include <algorithm>

#include "scrivlane/docx/read_state.h"

namespace scrivlane_docx {
namespace {

constexpr double kEmuPerPoint = 12700;

float emu_attr(const XmlElement* e, std::string_view name) {
  if (!e)
    return 0;
  const auto v = e->attr(name);
  if (!v)
    return 0;
  return std::clamp(parse_measure(*v, kEmuPerPoint).value_or(0), 0.0f, 14400.0f);
}

doc::Embedded embedded_of(const XmlElement& e, const Relationships& rels) {
  doc::Embedded out;
  out.xml = e.to_xml();
  // Keep every relationship the markup names, so a writer can carry the parts behind it.
  std::function<void(const XmlElement&, int)> walk = [&](const XmlElement& x, int depth) {
    if (depth > 256)
      return;
    for (const auto& [name, value] : x.attrs) {
      if (!name.starts_with("r:"))
        continue;
      const Relationship* rel = rels.by_id(value);
      if (!rel)
        continue;
      if (std::any_of(out.refs.begin(), out.refs.end(),
                      [&](const doc::EmbeddedRef& r) { return r.id == value; }))
        continue;
      out.refs.push_back({value, rel->type, rel->target, rel->external});
    }
    x.for_each_child([&](const XmlElement& c) { walk(c, depth + 1); });
  };
  walk(e, 0);
  return out;
}

void read_placement(const XmlElement& holder, doc::Float& f) {
  if (holder.name == "wp:inline")
    return;
  f.wrap = doc::WrapType::Square;
  if (holder.child("wp:wrapNone"))
    f.wrap = attr_flag(holder, "behindDoc") ? doc::WrapType::BehindText : doc::WrapType::InFrontOfText;
  else if (holder.child("wp:wrapTight"))
    f.wrap = doc::WrapType::Tight;
  else if (holder.child("wp:wrapThrough"))
    f.wrap = doc::WrapType::Through;
  else if (holder.child("wp:wrapTopAndBottom"))
    f.wrap = doc::WrapType::TopAndBottom;
  auto rel_from = [](std::string_view v) {
    static constexpr std::pair<std::string_view, doc::RelFrom> kRel[] = {
        {"column", doc::RelFrom::Column},
        {"margin", doc::RelFrom::Margin},
        {"page", doc::RelFrom::Page},
        {"paragraph", doc::RelFrom::Paragraph},
        {"leftMargin", doc::RelFrom::LeftMargin},
        {"rightMargin", doc::RelFrom::RightMargin},
        {"topMargin", doc::RelFrom::TopMargin},
        {"bottomMargin", doc::RelFrom::BottomMargin},
        {"insideMargin", doc::RelFrom::InsideMargin},
        {"outsideMargin", doc::RelFrom::OutsideMargin},
        {"character", doc::RelFrom::Character},
        {"line", doc::RelFrom::Line}};
    for (const auto& [n, r] : kRel)
      if (n == v)
        return r;
    return doc::RelFrom::Column;
  };
  auto align = [](std::string_view v) -> std::optional<doc::PosAlign> {
    if (v == "left" || v == "top")
      return doc::PosAlign::Start;
    if (v == "center")
      return doc::PosAlign::Center;
    if (v == "right" || v == "bottom")
      return doc::PosAlign::End;
    if (v == "inside")
      return doc::PosAlign::Inside;
    if (v == "outside")
      return doc::PosAlign::Outside;
    return std::nullopt;
  };
  if (const auto* h = holder.child("wp:positionH")) {
    f.hRel = rel_from(h->attr("relativeFrom").value_or("column"));
    if (const auto* a = h->child("wp:align"))
      f.hAlign = align(a->text());
    if (const auto* o = h->child("wp:posOffset"))
      f.x = parse_measure(o->text(), kEmuPerPoint).value_or(0);
  }
  if (const auto* v = holder.child("wp:positionV")) {
    f.vRel = rel_from(v->attr("relativeFrom").value_or("paragraph"));
    if (const auto* a = v->child("wp:align"))
      f.vAlign = align(a->text());
    if (const auto* o = v->child("wp:posOffset"))
      f.y = parse_measure(o->text(), kEmuPerPoint).value_or(0);
  }
  f.distTop = emu_attr(&holder, "distT");
  f.distBottom = emu_attr(&holder, "distB");
  f.dist = emu_attr(&holder, "distL");
  f.hidden = attr_flag(holder, "hidden");
}

}  // namespace

std::string media_for_part(DocxReader& r, std::string_view part) {
  if (auto it = r.media_names.find(part); it != r.media_names.end())
    return it->second;
  const PartBytes bytes = r.package.part(part);
  std::string name;
  if (bytes) {
    std::string ext = "bin";
    if (const std::size_t dot = part.rfind('.'); dot != std::string_view::npos && part.size() - dot <= 6) {
      ext = std::string(part.substr(dot + 1));
      for (auto& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    name = r.document.add_media(std::vector<std::uint8_t>(bytes->begin(), bytes->end()), ext);
  }
  r.media_names.emplace(std::string(part), name);
  return name;
}

std::optional<doc::InlineObject> read_drawing(DocxReader& r,
                                              const XmlElement& drawing,
                                              const Relationships& rels) {
  const XmlElement* holder = drawing.child("wp:inline");
  if (!holder)
    holder = drawing.child("wp:anchor");
  if (!holder)
    return std::nullopt;
  const XmlElement* extent = holder->child("wp:extent");
  const float w = emu_attr(extent, "cx"), h = emu_attr(extent, "cy");
  doc::Float placement;
  read_placement(*holder, placement);
  if (const auto* pr = holder->child("wp:docPr")) {
    placement.alt.text = cut_chars(pr->attr("descr").value_or(""), 4096);
    placement.alt.title = cut_chars(pr->attr("title").value_or(""), 256);
  }
  const XmlElement* data = nullptr;
  if (const auto* g = holder->child("a:graphic"))
    data = g->child("a:graphicData");
  if (!data)
    return std::nullopt;
  const std::string_view uri = data->attr("uri").value_or("");
  if (const auto* pic = data->child("pic:pic")) {
    doc::Image image;
    image.w = w;
    image.h = h;
    image.float_ = placement;
    image.alt = placement.alt.text;
    if (const auto* fill = pic->child("pic:blipFill")) {
      if (const auto* blip = fill->child("a:blip")) {
        auto id = blip->attr("r:embed");
        if (!id)
          id = blip->attr("r:link");
        if (const Relationship* rel = id ? rels.by_id(*id) : nullptr; rel && !rel->external)
          image.media = media_for_part(r, rel->target);
      }
      if (const auto* crop = fill->child("a:srcRect")) {
        auto frac = [&](std::string_view a) {
          return static_cast<float>(parse_number(crop->attr(a).value_or("0")).value_or(0) / 100000.0);
        };
        image.crop = {frac("l"), frac("t"), frac("r"), frac("b")};
      }
    }
    return doc::InlineObject(std::move(image));
  }
  if (const auto* wsp = data->child("wps:wsp")) {
    doc::Shape shape;
    shape.w = w;
    shape.h = h;
    shape.float_ = placement;
    shape.kind = doc::ShapeKind::Rectangle;
    if (const auto* sp = wsp->child("wps:spPr"))
      if (const auto* geom = sp->child("a:prstGeom")) {
        const auto prst = geom->attr("prst").value_or("rect");
        if (prst == "ellipse")
          shape.kind = doc::ShapeKind::Ellipse;
        else if (prst == "roundRect")
          shape.kind = doc::ShapeKind::RoundedRectangle;
        else if (prst == "line")
          shape.kind = doc::ShapeKind::Line;
        else if (prst == "triangle")
          shape.kind = doc::ShapeKind::Triangle;
        else if (prst == "diamond")
          shape.kind = doc::ShapeKind::Diamond;
      }
    if (const auto* txbx = wsp->child("wps:txbx"))
      if (const auto* content = txbx->child("w:txbxContent")) {
        shape.kind = doc::ShapeKind::TextBox;
        if (r.story_depth < 4) {
          doc::BlockList blocks = read_story(r, *content, rels, false, 1);
          const std::uint32_t id = r.document.add_story(doc::StoryKind::TextBox, std::move(blocks));
          shape.story = id;
        }
      }
    return doc::InlineObject(std::move(shape));
  }
  doc::GraphicObj obj;
  obj.w = w;
  obj.h = h;
  obj.float_ = placement;
  obj.alt = placement.alt.text;
  doc::Graphic g;
  g.w = w;
  g.h = h;
  g.kind = uri.find("/chart") != std::string_view::npos ? doc::GraphicKind::Chart : doc::GraphicKind::Diagram;
  g.source = embedded_of(*data, rels);
  obj.graphic = std::move(g);
  return doc::InlineObject(std::move(obj));
}

}  // namespace scrivlane_docx
