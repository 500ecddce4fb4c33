// Drawings in runs: pictures, charts, diagrams, shapes with their text boxes, and groups; what the
// model does not draw is kept with the parts behind it.

#include <algorithm>
#include <bit>
#include <cmath>

#include "scrivlane/docx/chart_part.h"
#include "scrivlane/docx/diagram_drawing.h"
#include "scrivlane/docx/drawing_values.h"
#include "scrivlane/docx/freeform.h"
#include "scrivlane/docx/read_state.h"
#include "scrivlane/docx/smartart.h"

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
  if (const auto* h = holder.child("wp:positionH")) {
    f.hRel = rel_from(h->attr("relativeFrom").value_or("column"));
    if (const auto* a = h->child("wp:align"))
      f.hAlign = parse_float_align(trim(a->text()));
    if (const auto* o = h->child("wp:posOffset"))
      f.x = parse_measure(o->text(), kEmuPerPoint).value_or(0);
  }
  if (const auto* v = holder.child("wp:positionV")) {
    f.vRel = rel_from(v->attr("relativeFrom").value_or("paragraph"));
    if (const auto* a = v->child("wp:align"))
      f.vAlign = parse_float_align(trim(a->text()));
    if (const auto* o = v->child("wp:posOffset"))
      f.y = parse_measure(o->text(), kEmuPerPoint).value_or(0);
  }
  f.distTop = emu_attr(&holder, "distT");
  f.distBottom = emu_attr(&holder, "distB");
  f.dist = emu_attr(&holder, "distL");
  f.hidden = attr_flag(holder, "hidden");
}

std::optional<doc::InlineObject> read_graphic_child(DocxReader& r,
                                                    const XmlElement& e,
                                                    const Relationships& rels,
                                                    float w,
                                                    float h,
                                                    std::size_t depth);

doc::Image read_picture(DocxReader& r, const XmlElement& pic, const Relationships& rels, float w, float h) {
  doc::Image image;
  image.w = w;
  image.h = h;
  if (const auto* fill = pic.child("pic:blipFill")) {
    if (const auto* blip = fill->child("a:blip")) {
      auto id = blip->attr("r:embed");
      if (!id)
        id = blip->attr("r:link");
      if (const Relationship* rel = id ? rels.by_id(*id) : nullptr; rel && !rel->external)
        image.media = media_for_part(r, rel->target);
    }
    if (const auto* crop = fill->child("a:srcRect")) {
      auto frac = [&](std::string_view a) {
        return static_cast<float>(
            std::clamp(parse_number(crop->attr(a).value_or("0")).value_or(0) / 100000.0, -10.0, 1.0));
      };
      image.crop = {frac("l"), frac("t"), frac("r"), frac("b")};
    }
  }
  return image;
}

// Offset and size of a group member in the group's child coordinates.
std::array<float, 4> member_box(const XmlElement& e) {
  // An ink content part carries its transform itself.
  const XmlElement* xfrm = e.name == "w14:contentPart" ? e.child("w14:xfrm") : nullptr;
  // The member's own shape properties first: a nested group holds its members' ones too.
  for (const char* holder : {"wps:spPr", "pic:spPr", "wpg:grpSpPr"})
    if (const XmlElement* h = xfrm ? nullptr : e.child(holder)) {
      xfrm = h->child("a:xfrm");
      break;
    }
  if (!xfrm && e.name != "w14:contentPart")
    for (const char* holder : {"wps:spPr", "pic:spPr", "wpg:grpSpPr"})
      if (const XmlElement* h = e.find_descendant(holder)) {
        xfrm = h->child("a:xfrm");
        break;
      }
  const XmlElement* off = xfrm ? xfrm->child("a:off") : nullptr;
  const XmlElement* ext = xfrm ? xfrm->child("a:ext") : nullptr;
  auto emu = [](const XmlElement* x, std::string_view a) {
    return x ? std::clamp(parse_measure(x->attr(a).value_or("0"), 12700).value_or(0), -14400.0f, 14400.0f)
             : 0.0f;
  };
  return {emu(off, "x"), emu(off, "y"), emu(ext, "cx"), emu(ext, "cy")};
}

doc::Group read_group(DocxReader& r,
                      const XmlElement& group,
                      const Relationships& rels,
                      float w,
                      float h,
                      std::size_t depth) {
  doc::Group g;
  g.w = w;
  g.h = h;
  if (group.name == "wpc:wpc") {
    // A canvas places its members in its own frame, with a background and an outline of its own.
    doc::CanvasStyle style;
    if (const XmlElement* bg = group.child("wpc:bg"))
      if (auto fill = fill_color(*bg, r.theme.colors))
        style.fill = doc::FillSolid{*fill, 0};
    if (const XmlElement* whole = group.child("wpc:whole"))
      if (const XmlElement* ln = whole->child("a:ln"))
        if (auto c = fill_color(*ln, r.theme.colors)) {
          style.stroke = c;
          style.strokeWidth =
              std::clamp(parse_measure(ln->attr("w").value_or("0"), 12700).value_or(0), 0.0f, 100.0f);
        }
    g.canvas = std::move(style);
    g.ch_w = w;
    g.ch_h = h;
  }
  if (const XmlElement* pr = group.child("wpg:grpSpPr"))
    if (const XmlElement* xfrm = pr->child("a:xfrm"))
      if (const XmlElement* ext = xfrm->child("a:chExt")) {
        g.ch_w = std::clamp(parse_measure(ext->attr("cx").value_or("0"), 12700).value_or(0), 0.0f, 14400.0f);
        g.ch_h = std::clamp(parse_measure(ext->attr("cy").value_or("0"), 12700).value_or(0), 0.0f, 14400.0f);
      }
  // Members that take the group's fill take this group's, which may itself be its outer group's.
  const FillOutcome own = read_fill(group.child("wpg:grpSpPr"), r.theme.colors, r.group_fill);
  std::optional<doc::ShapeFill> outer = std::exchange(r.group_fill, own.given ? own.fill : std::nullopt);
  group.for_each_child([&](const XmlElement& member) {
    if (g.children.size() >= 1000)
      return;
    const GroupMember resolved = resolve_group_member(r, member, rels);
    if (!resolved.element)
      return;
    const auto box = member_box(*resolved.element);
    std::optional<doc::InlineObject> obj = resolved.ink;
    if (auto* ink = obj ? obj->get_if<doc::GraphicObj>() : nullptr) {
      ink->w = ink->graphic->w = box[2];
      ink->h = ink->graphic->h = box[3];
      for (auto& item : ink->graphic->items)
        std::get<doc::GraphicImage>(item).rect = {0, 0, box[2], box[3]};
      read_turn(resolved.element->child("w14:xfrm"), ink->float_);
      if (const XmlElement* nv = resolved.element->child("w14:nvContentPartPr"))
        if (const XmlElement* pr = nv->child("w14:cNvPr")) {
          ink->float_.hidden = attr_flag(*pr, "hidden");
          ink->float_.alt.title = cut_chars(pr->attr("title").value_or(""), 10000);
          ink->alt = cut_chars(pr->attr("descr").value_or(""), 10000);
          if (ink->alt.empty())
            ink->alt = ink->float_.alt.title;
        }
    } else if (!obj) {
      obj = read_graphic_child(r, *resolved.element, rels, box[2], box[3], depth + 1);
    }
    if (obj) {
      if (auto* shape = obj->get_if<doc::Shape>())
        take_object_id(r, *shape, resolved.element->child("wps:cNvPr"));
      doc::GroupChild child;
      child.x = box[0];
      child.y = box[1];
      child.obj = std::move(*obj);
      g.children.push_back(std::move(child));
    }
  });
  r.group_fill = std::move(outer);
  return g;
}

std::optional<doc::InlineObject> read_graphic_child(DocxReader& r,
                                                    const XmlElement& e,
                                                    const Relationships& rels,
                                                    float w,
                                                    float h,
                                                    std::size_t depth) {
  if (depth > 32)
    return std::nullopt;
  if (e.name == "pic:pic")
    return doc::InlineObject(read_picture(r, e, rels, w, h));
  if (e.name == "wps:wsp")
    return doc::InlineObject(read_shape(r, e, rels, w, h));
  if (e.name == "wpg:grpSp" || e.name == "wpg:wgp" || e.name == "wpc:wpc")
    return doc::InlineObject(read_group(r, e, rels, w, h, depth));
  return std::nullopt;
}

// The chart's data as the model holds it: kind, categories and series values of the first plot.
// The drawing part of a diagram: named by its data part, else paired with it by the digits of
// their file names (data3.xml with drawing3.xml).
std::optional<std::string> diagram_drawing_part(DocxReader& r,
                                                const XmlElement& data,
                                                const Relationships& rels) {
  constexpr std::string_view kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  const XmlElement* ids = data.child("dgm:relIds");
  const auto dm = ids ? ids->attr("r:dm") : std::nullopt;
  const Relationship* data_rel = dm ? rels.by_id(*dm) : nullptr;
  if (!data_rel || data_rel->external || !rel_type_matches(data_rel->type, std::string(kRel) + "diagramData"))
    return std::nullopt;
  const auto is_drawing = [&](const Relationship& rel) {
    return !rel.external && rel_type_matches(rel.type, std::string(kRel) + "diagramDrawing");
  };
  if (auto tree = r.package.xml_part(data_rel->target); tree && *tree)
    if (const XmlElement* ext = (*tree)->find_descendant("dsp:dataModelExt"))
      if (const auto id = ext->attr("relId"))
        if (const Relationship* rel = rels.by_id(*id); rel && is_drawing(*rel))
          return rel->target;
  const auto digits = [](std::string_view name) {
    std::string out;
    for (const char c : name.substr(name.rfind('/') + 1))
      if (c >= '0' && c <= '9')
        out += c;
    return out;
  };
  const std::string wanted = digits(data_rel->target);
  if (wanted.empty())
    return std::nullopt;
  for (const auto& rel : rels.list)
    if (is_drawing(rel) && digits(rel.target) == wanted)
      return rel.target;
  return std::nullopt;
}

// A diagram this writer could have made is editable again: its data part gives back the graphic.
std::optional<doc::SmartArtSpec> recognised_smart_art(DocxReader& r,
                                                      const XmlElement& data,
                                                      const Relationships& rels) {
  const XmlElement* ids = data.child("dgm:relIds");
  const auto dm = ids ? ids->attr("r:dm") : std::nullopt;
  const Relationship* rel = dm ? rels.by_id(*dm) : nullptr;
  if (!rel || rel->external ||
      !rel_type_matches(rel->type,
                        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/diagramData"))
    return std::nullopt;
  auto tree = r.package.xml_part(rel->target);
  if (!tree || !*tree)
    return std::nullopt;
  return smartart::recognise_data_part(**tree);
}

// Items weigh one each, a path one more than its segments; the budget is checked before drawing.
void spend_budget(DocxReader& r, const std::vector<doc::GraphicItem>& items) {
  std::uint64_t weight = 0;
  for (const auto& item : items)
    weight +=
        1 +
        (std::holds_alternative<doc::GraphicPath>(item) ? std::get<doc::GraphicPath>(item).segs.size() : 0);
  r.chart_budget -= std::min<std::uint64_t>(r.chart_budget, weight);
}

std::vector<doc::GraphicItem> diagram_items(DocxReader& r, const std::string& part, float w, float h) {
  auto tree = r.package.xml_part(part);
  if (!tree || !*tree || r.chart_budget == 0)
    return {};
  const Relationships part_rels = read_rels(r.package, part);
  auto items = read_diagram_drawing(**tree, r.theme.colors, w, h, [&](std::string_view id) -> std::string {
    const Relationship* rel = part_rels.by_id(id);
    return rel && !rel->external ? media_for_part(r, rel->target) : std::string();
  });
  spend_budget(r, items);
  return items;
}

// The chart drawn into items, while the package's item budget lasts.
std::vector<doc::GraphicItem> chart_items(DocxReader& r, std::string_view part, float w, float h) {
  auto tree = r.package.xml_part(part);
  if (!tree || !*tree || r.chart_budget == 0)
    return {};
  auto items = read_chart_part(**tree, r.theme.colors, w, h);
  spend_budget(r, items);
  return items;
}

std::optional<doc::ChartSpec> read_chart(DocxReader& r, std::string_view part) {
  auto tree = r.package.xml_part(part);
  if (!tree || !*tree)
    return std::nullopt;
  const XmlElement* chart = (*tree)->child("c:chart");
  const XmlElement* plot = chart ? chart->child("c:plotArea") : nullptr;
  if (!plot)
    return std::nullopt;
  doc::ChartSpec spec;
  const XmlElement* kind_element = nullptr;
  for (const auto& node : plot->children) {
    const XmlElement* k = node.element();
    if (!k || !k->name.ends_with("Chart"))
      continue;
    kind_element = k;
    break;
  }
  if (!kind_element)
    return std::nullopt;
  const std::string_view kind = kind_element->name;
  const bool stacked = kind_element->child_val("c:grouping").value_or("") == "stacked" ||
                       kind_element->child_val("c:grouping").value_or("") == "percentStacked";
  const bool bar = kind_element->child_val("c:barDir").value_or("col") == "bar";
  if (kind == "c:barChart")
    spec.type = bar ? (stacked ? doc::ChartKind::BarStacked : doc::ChartKind::Bar)
                    : (stacked ? doc::ChartKind::ColumnStacked : doc::ChartKind::Column);
  else if (kind == "c:lineChart")
    spec.type = doc::ChartKind::Line;
  else if (kind == "c:areaChart")
    spec.type = doc::ChartKind::Area;
  else if (kind == "c:pieChart")
    spec.type = doc::ChartKind::Pie;
  else if (kind == "c:doughnutChart")
    spec.type = doc::ChartKind::Doughnut;
  else if (kind == "c:scatterChart")
    spec.type = doc::ChartKind::Scatter;
  auto cached_points = [](const XmlElement* holder) {
    std::vector<std::pair<std::size_t, std::string>> out;
    const XmlElement* cache = nullptr;
    if (holder)
      for (const char* name : {"c:strCache", "c:numCache", "c:strLit", "c:numLit"})
        if ((cache = holder->find_descendant(name)))
          break;
    if (!cache)
      return out;
    cache->for_each_child([&](const XmlElement& pt) {
      if (pt.name != "c:pt" || out.size() >= 4000)
        return;
      const auto idx = parse_int(pt.attr("idx").value_or("0")).value_or(0);
      if (idx < 0 || idx >= 4000)
        return;
      const XmlElement* v = pt.child("c:v");
      out.emplace_back(static_cast<std::size_t>(idx), v ? sanitize_text(v->text()) : std::string());
    });
    return out;
  };
  kind_element->for_each_child([&](const XmlElement& ser) {
    if (ser.name != "c:ser" || spec.series.size() >= 255)
      return;
    doc::ChartSeries s;
    if (const XmlElement* tx = ser.child("c:tx")) {
      const auto points = cached_points(tx);
      if (!points.empty())
        s.name = points.front().second;
      else if (const XmlElement* v = tx->child("c:v"))
        s.name = sanitize_text(v->text());
    }
    for (const auto& [idx, text] :
         cached_points(ser.child("c:val") ? ser.child("c:val") : ser.child("c:yVal"))) {
      if (s.values.size() <= idx)
        s.values.resize(idx + 1);
      s.values[idx] = parse_number(text);
    }
    if (spec.categories.empty())
      for (const auto& [idx, text] :
           cached_points(ser.child("c:cat") ? ser.child("c:cat") : ser.child("c:xVal"))) {
        if (spec.categories.size() <= idx)
          spec.categories.resize(idx + 1);
        spec.categories[idx] = text;
      }
    spec.series.push_back(std::move(s));
  });
  if (const XmlElement* title = chart->child("c:title")) {
    std::string t;
    title->deep_text(t);
    if (!t.empty())
      spec.title = sanitize_text(t);
  }
  if (const XmlElement* legend = chart->child("c:legend")) {
    const auto pos = legend->child_val("c:legendPos").value_or("r");
    spec.legend = pos == "l"   ? doc::Side::Left
                  : pos == "t" ? doc::Side::Top
                  : pos == "b" ? doc::Side::Bottom
                               : doc::Side::Right;
  }
  (void)r;
  return std::move(spec).normalized();
}

}  // namespace

doc::Embedded embedded_with_refs(DocxReader& r, const XmlElement& e, const Relationships& rels) {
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
                      [&](const doc::EmbeddedRef& ref) { return ref.id == value; }))
        continue;
      out.refs.push_back({value, rel->type, rel->target, rel->external});
      if (!rel->external)
        carry_part_tree(r, rel->target);
    }
    x.for_each_child([&](const XmlElement& c) { walk(c, depth + 1); });
  };
  walk(e, 0);
  return out;
}

std::uint32_t read_text_box(DocxReader& r, const XmlElement& content, const Relationships& rels) {
  if (r.text_box_depth >= 4)
    return 0;
  ++r.text_box_depth;
  doc::BlockList blocks = read_story(r, content, rels, false, r.text_box_depth);
  --r.text_box_depth;
  return r.document.add_story(doc::StoryKind::TextBox, std::move(blocks));
}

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

namespace {

// A drawn ink stroke set: its InkML part is kept as it is and shown as one picture area.
std::optional<doc::InlineObject> read_ink(DocxReader& r,
                                          const XmlElement& graphic,
                                          const XmlElement& data,
                                          const Relationships& rels,
                                          float w,
                                          float h,
                                          doc::Float placement) {
  const XmlElement* part = data.child("w14:contentPart");
  if (!part || !is_ink_part(r, *part, rels))
    return std::nullopt;
  read_turn(part->child("w14:xfrm"), placement);
  doc::GraphicObj obj;
  obj.w = w;
  obj.h = h;
  obj.alt = placement.alt.text;
  obj.float_ = placement;
  doc::Graphic g;
  g.kind = doc::GraphicKind::Ink;
  g.w = w;
  g.h = h;
  g.items.push_back(doc::GraphicImage{{0, 0, w, h}, ""});
  g.source = embedded_with_refs(r, graphic, rels);
  obj.graphic = std::move(g);
  return doc::InlineObject(std::move(obj));
}

}  // namespace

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
    placement.alt.decorative = find_decorative(pr->child("a:extLst"));
  }
  const XmlElement* data = nullptr;
  if (const auto* g = holder->child("a:graphic"))
    data = g->child("a:graphicData");
  if (!data)
    return std::nullopt;
  const std::string_view uri = data->attr("uri").value_or("");
  if (uri == "http://schemas.microsoft.com/office/word/2010/wordprocessingInk")
    return read_ink(r, *holder->child("a:graphic"), *data, rels, w, h, placement);
  for (const auto& node : data->children) {
    const XmlElement* child = node.element();
    if (!child)
      continue;
    auto obj = read_graphic_child(r, *child, rels, w, h, 0);
    if (!obj)
      continue;
    if (auto* image = obj->get_if<doc::Image>()) {
      image->float_ = placement;
      image->alt = placement.alt.text;
    } else if (auto* shape = obj->get_if<doc::Shape>()) {
      take_object_id(r, *shape, holder->child("wp:docPr"));
      // The shape's own turn and mirroring stay with its placement.
      const auto [rot, flip_h, flip_v] =
          std::tuple{shape->float_.rot, shape->float_.flipH, shape->float_.flipV};
      shape->float_ = placement;
      shape->float_.rot = rot;
      shape->float_.flipH = flip_h;
      shape->float_.flipV = flip_v;
      // Ink strokes carry their pen and order in their drawing's name.
      if (shape->freeform)
        if (const auto* pr = holder->child("wp:docPr")) {
          const std::string_view name = pr->attr("name").value_or("");
          if (const auto pen = ink_pen_from_name(name)) {
            shape->freeform->ink = pen;
            shape->freeform->order = ink_order_from_name(name);
          }
        }
    } else if (auto* group = obj->get_if<doc::Group>()) {
      group->float_ = placement;
      // A canvas has no transform of its own; its turn and flips travel in an extension.
      if (const XmlElement* ext_list = child->name == "wpc:wpc" ? child->child("wpc:extLst") : nullptr)
        for (const auto& node : ext_list->children)
          if (const XmlElement* ext = node.element();
              ext && ext->name == "a:ext" && ext->attr("uri") == "urn:scrivlane:canvas-xfrm") {
            read_turn(ext->child("a:xfrm"), group->float_);
            break;
          }
    }
    return obj;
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
  g.source = embedded_with_refs(r, *data, rels);
  std::optional<std::string> target;
  if (g.kind == doc::GraphicKind::Chart) {
    if (const XmlElement* c = data->find_descendant("c:chart"))
      if (auto id = c->attr("r:id"))
        if (const Relationship* rel = rels.by_id(*id); rel && !rel->external)
          target = rel->target;
  } else {
    target = diagram_drawing_part(r, *data, rels);
  }
  const auto key = std::make_tuple(target.value_or(""), std::bit_cast<std::uint32_t>(w), g.kind,
                                   std::bit_cast<std::uint32_t>(h));
  if (const auto cached = target ? r.graphic_cache.find(key) : r.graphic_cache.end();
      cached != r.graphic_cache.end()) {
    g = cached->second;
  } else {
    if (g.kind == doc::GraphicKind::Chart && target) {
      if (auto spec = read_chart(r, *target)) {
        g.chart = std::move(*spec);
        g.items = chart_items(r, *target, w, h);
      }
    }
    if (g.kind == doc::GraphicKind::Diagram) {
      if (target) {
        g.items = diagram_items(r, *target, w, h);
        // The data part names its drawing by a relationship the markup does not hold.
        for (const auto& rel : rels.list)
          if (rel.target == *target && !rel.external && g.source &&
              std::none_of(g.source->refs.begin(), g.source->refs.end(),
                           [&](const doc::EmbeddedRef& ref) { return ref.id == rel.id; })) {
            g.source->refs.push_back({rel.id, rel.type, rel.target, false});
            carry_part_tree(r, rel.target);
            break;
          }
      }
      if (auto spec = recognised_smart_art(r, *data, rels))
        g.smartArt = std::move(*spec);
    }
    if (target)
      r.graphic_cache.insert_or_assign(key, g);
  }
  obj.graphic = std::move(g);
  return doc::InlineObject(std::move(obj));
}

}  // namespace scrivlane_docx
