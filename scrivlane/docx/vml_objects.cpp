#include "scrivlane/docx/vml_objects.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "scrivlane/docx/drawing_values.h"
#include "scrivlane/docx/freeform.h"
#include "scrivlane/docx/vml.h"

namespace scrivlane_docx::vml {
namespace {

using K = doc::ShapeKind;

constexpr std::uint32_t kMaxTextBoxDepth = 4;

bool is_drawing_element(const XmlElement& e) {
  return e.name.size() > 2 && e.name.starts_with("v:");
}

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) {
             return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
           };
           return lower(x) == lower(y);
         });
}

std::string lowered(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// The first "v:textbox" below the shape that holds a text-box content element.
const XmlElement* find_textbox(const XmlElement& e, std::size_t depth = 0) {
  if (depth > 256)
    return nullptr;
  for (const auto& node : e.children) {
    const XmlElement* c = node.element();
    if (!c)
      continue;
    if (c->name == "v:textbox" && c->child("w:txbxContent"))
      return c;
    if (const XmlElement* found = find_textbox(*c, depth + 1))
      return found;
  }
  return nullptr;
}

// "opacity" of the shape's first "v:stroke", 0..1; 1 without one.
float stroke_opacity(const XmlElement& shape) {
  const XmlElement* stroke = shape.child("v:stroke");
  const auto v = stroke ? parse_fraction(stroke->attr("opacity").value_or("")) : std::nullopt;
  if (!v || *v > 1)
    return 1;
  return std::max(*v, 0.0f);
}

doc::TextBody* text_body(DocxReader& r, std::uint32_t story) {
  auto& parts = r.document.parts.mut();
  const auto it = parts.find(story);
  return it == parts.end() ? nullptr : &it->second.body;
}

// The WordArt preset of a VML shape-type number.
std::optional<doc::TextWarp> wordart_warp(std::optional<std::uint32_t> number) {
  static constexpr std::string_view kPresets[] = {"textPlain",          "textStop",
                                                  "textTriangle",       "textTriangleInverted",
                                                  "textChevron",        "textChevronInverted",
                                                  "textRingInside",     "textRingOutside",
                                                  "textArchUp",         "textArchDown",
                                                  "textCircle",         "textButton",
                                                  "textArchUpPour",     "textArchDownPour",
                                                  "textCirclePour",     "textButtonPour",
                                                  "textCurveUp",        "textCurveDown",
                                                  "textCascadeUp",      "textCascadeDown",
                                                  "textWave1",          "textWave2",
                                                  "textDoubleWave1",    "textWave4",
                                                  "textInflate",        "textDeflate",
                                                  "textInflateBottom",  "textDeflateBottom",
                                                  "textInflateTop",     "textDeflateTop",
                                                  "textDeflateInflate", "textDeflateInflateDeflate",
                                                  "textFadeRight",      "textFadeLeft",
                                                  "textFadeUp",         "textFadeDown",
                                                  "textSlantUp",        "textSlantDown",
                                                  "textCanUp",          "textCanDown"};
  if (!number || *number < 136 || *number > 175)
    return std::nullopt;
  return doc::TextWarp::from_preset(kPresets[*number - 136]);
}

struct ShapeBase {
  doc::Shape shape;
  const XmlElement* type = nullptr;
  std::optional<K> kind;
};

// One line of text along a preset warp, as a text box of its own.
std::optional<doc::Shape> read_wordart(DocxReader& r, const XmlElement& element, const ShapeBase& base) {
  const XmlElement* path = element.child("v:textpath");
  if (!path)
    return std::nullopt;
  if (const auto on = path->attr("on"); on == "false" || on == "0" || on == "f")
    return std::nullopt;
  const auto string = path->attr("string");
  if (!string)
    return std::nullopt;
  const std::string text = sanitize_text(cut_chars(*string, 200));
  if (trim(text).empty() || r.text_box_depth >= kMaxTextBoxDepth)
    return std::nullopt;
  doc::CharProps props;
  if (const auto family = style_value(path->attr("style").value_or(""), "font-family"))
    if (std::string font = cut_chars(css_unquote(*family), 100); !font.empty())
      props.font = std::move(font);
  if (const auto colour = inherited(element, base.type, "fillcolor"))
    if (const auto rgb = parse_vml_color(*colour))
      props.color = doc::DocColor(*rgb);
  props.size = std::clamp(base.shape.h * 0.75f, 8.0f, 200.0f);
  doc::Paragraph p = doc::Paragraph::with_text(text, props);
  p.mark = props;
  doc::Shape s = base.shape;
  s.kind = K::TextBox;
  s.fill.reset();
  s.stroke.reset();
  s.extra.warp = wordart_warp(shape_type_number(element, base.type));
  s.extra.cap = doc::LineCap::Flat;
  const std::uint32_t story =
      r.document.add_story(doc::StoryKind::TextBox, doc::BlockList{doc::make_block(std::move(p))});
  if (story != 0)
    s.story = story;
  if (doc::TextBody* body = s.story ? text_body(r, *s.story) : nullptr) {
    body->inset = std::array<float, 4>{0, 0, 0, 0};
    body->anchor = doc::TextAnchor::Center;
  }
  return s;
}

// The look of a VML text box's story: inner margins, growth and anchoring.
void read_textbox_format(DocxReader& r,
                         std::uint32_t story,
                         const XmlElement& element,
                         const XmlElement& box) {
  doc::TextBody* body = text_body(r, story);
  if (!body)
    return;
  constexpr std::array<std::int64_t, 4> kDefaults = {91440, 45720, 91440, 45720};
  std::array<std::int64_t, 4> inset = kDefaults;
  if (!iequals(box.attr("o:insetmode").value_or(""), "auto")) {
    const std::string_view text = box.attr("inset").value_or("");
    std::size_t at = 0;
    for (std::size_t i = 0; i < 4 && at <= text.size() && !text.empty(); ++i) {
      std::size_t end = text.find(',', at);
      if (end == std::string_view::npos)
        end = text.size();
      if (const auto points = parse_measure(text.substr(at, end - at), 12700);
          points && std::isfinite(*points))
        inset[i] = std::clamp<std::int64_t>(std::llround(12700.0 * *points), 0, 20'116'800);
      at = end + 1;
    }
  }
  body->inset =
      inset == kDefaults
          ? std::nullopt
          : std::optional(std::array<float, 4>{static_cast<float>(inset[0]), static_cast<float>(inset[1]),
                                               static_cast<float>(inset[2]), static_cast<float>(inset[3])});
  const std::string_view box_style = box.attr("style").value_or("");
  const std::string_view shape_style = element.attr("style").value_or("");
  const auto either = [&](std::string_view name) {
    auto v = style_value(box_style, name);
    return v ? v : style_value(shape_style, name);
  };
  const auto fit = either("mso-fit-shape-to-text");
  body->autoFit = fit && (iequals(*fit, "true") || iequals(*fit, "t"));
  if (const auto anchor = either("v-text-anchor")) {
    const std::string v = lowered(trim(*anchor));
    body->anchor = v.starts_with("middle") || v == "center" ? doc::TextAnchor::Center
                   : v.starts_with("bottom")                ? doc::TextAnchor::Bottom
                                                            : doc::TextAnchor::Top;
  }
}

std::array<float, 2> line_point(std::string_view text) {
  const auto comma = text.find(',');
  const auto read = [](std::string_view v) {
    const auto m = parse_measure(v, 1);
    return m && std::isfinite(*m) ? std::clamp(*m, -14400.0f, 14400.0f) : 0.0f;
  };
  return {read(text.substr(0, comma)), comma == std::string_view::npos ? 0.0f : read(text.substr(comma + 1))};
}

std::optional<doc::InlineObject> read_picture(DocxReader& r,
                                              const XmlElement& element,
                                              const XmlElement& data,
                                              const Relationships& rels,
                                              const doc::Shape& base) {
  auto id = data.attr("r:id");
  if (!id)
    id = data.attr("r:pict");
  const Relationship* rel = id ? rels.by_id(*id) : nullptr;
  if (!rel || rel->external)
    return std::nullopt;
  doc::Image image;
  image.media = media_for_part(r, rel->target);
  if (image.media.empty())
    return std::nullopt;
  image.w = base.w;
  image.h = base.h;
  image.float_ = base.float_;
  if (const auto alt = element.attr("alt"))
    image.alt = std::string(*alt);
  else
    image.alt = std::string(data.attr("o:title").value_or(""));
  return doc::InlineObject(std::move(image));
}

std::optional<doc::InlineObject> read_freeform(const XmlElement& element, ShapeBase& base) {
  const auto path = element.attr("path");
  if (!path || element.child("v:textpath"))
    return std::nullopt;
  auto free = read_vml_freeform(*path, element.attr("coordsize"), element.attr("coordorigin"), base.shape.w,
                                base.shape.h);
  if (!free)
    return std::nullopt;
  doc::Shape s = base.shape;
  const XmlElement* fill = element.child("v:fill");
  const auto opacity = fill ? parse_fraction(fill->attr("opacity").value_or("")) : std::nullopt;
  if (free->no_fill || (opacity && std::clamp(*opacity, 0.0f, 1.0f) <= 0))
    s.fill.reset();
  if (free->no_stroke)
    s.stroke.reset();
  if (!s.fill && !s.stroke)
    return std::nullopt;
  s.kind = K::Freeform;
  free->freeform.alpha = stroke_opacity(element);
  s.freeform = std::move(free->freeform);
  return doc::InlineObject(std::move(s));
}

}  // namespace

std::optional<doc::InlineObject> read_vml_shape(DocxReader& r,
                                                const XmlElement& parent,
                                                const XmlElement& element,
                                                const Relationships& rels,
                                                std::optional<std::array<float, 2>> group_scale) {
  const std::string_view style = element.attr("style").value_or("");
  const std::array<float, 2> scale = group_scale.value_or(std::array<float, 2>{1, 1});
  ShapeBase base;
  doc::Shape& s = base.shape;
  const auto size = [](float v, float k) {
    const float out = std::min(std::clamp(v, 0.0f, 14400.0f) * k, 14400.0f);
    return std::isfinite(out) && out > 0 ? out : 0.0f;
  };
  s.w = size(style_length(style, "width"), scale[0]);
  s.h = size(style_length(style, "height"), scale[1]);
  if (group_scale) {
    const auto turn = rotation_flip(style);
    s.float_.rot = turn.rotation;
    s.float_.flipH = turn.flipH;
    s.float_.flipV = turn.flipV;
    if (const auto v = style_value(style, "visibility"))
      s.float_.hidden = iequals(*v, "hidden");
  } else {
    s.float_ = read_float(element, style, r.reading_header);
  }
  if (const XmlElement* data = element.find_descendant("v:imagedata"))
    return read_picture(r, element, *data, rels, s);

  base.type = type_definition(parent, element);
  const XmlElement* type = base.type;
  // A fill made of a picture has no place in the model; such a shape is kept as markup instead.
  const XmlElement* fill = element.child("v:fill");
  if (!fill && type)
    fill = type->child("v:fill");
  if (const auto kind = fill ? fill->attr("type") : std::nullopt;
      kind == "tile" || kind == "pattern" || kind == "frame")
    return std::nullopt;
  if (const auto stroked = inherited(element, type, "stroked"); stroked && vml_false(*stroked))
    s.stroke.reset();
  else if (const auto colour = inherited(element, type, "strokecolor"))
    s.stroke = parse_vml_color(*colour);
  else
    s.stroke = doc::Rgb{0, 0, 0};
  const auto weight = inherited(element, type, "strokeweight");
  const auto width = weight ? parse_measure(*weight, 1) : std::nullopt;
  s.stroke_width = std::clamp(width && std::isfinite(*width) ? *width : 0.75f, 0.0f, 100.0f);
  s.fill = read_fill(element, type);
  const XmlElement* own_stroke = element.child("v:stroke");
  std::optional<std::string_view> cap = own_stroke ? own_stroke->attr("endcap") : std::nullopt;
  if (const XmlElement* type_stroke = type ? type->child("v:stroke") : nullptr; !cap && type_stroke)
    cap = type_stroke->attr("endcap");
  s.extra.cap = cap == "round"    ? doc::LineCap::Round
                : cap == "square" ? doc::LineCap::Square
                                  : doc::LineCap::Flat;

  const std::string_view local = element.local_name();
  std::optional<K>& kind = base.kind;
  if (local == "rect")
    kind = K::Rectangle;
  else if (local == "roundrect")
    kind = K::RoundedRectangle;
  else if (local == "oval")
    kind = K::Ellipse;
  else if (local == "line")
    kind = K::Line;
  else if (local == "shape") {
    const XmlElement* path = element.child("v:path");
    if (!element.attr("path") && !(path && path->attr("v")))
      if (const auto number = shape_type_number(element, type))
        kind = shape_kind_from_spt(*number);
  }

  if (local == "shape")
    if (auto wordart = read_wordart(r, element, base))
      return doc::InlineObject(std::move(*wordart));
  if (const XmlElement* box = find_textbox(element); box && r.text_box_depth < kMaxTextBoxDepth) {
    if (const std::uint32_t story = read_text_box(r, *box->child("w:txbxContent"), rels)) {
      s.story = story;
      read_textbox_format(r, story, element, *box);
    }
    if (!kind || *kind == K::Rectangle || *kind == K::Line || *kind == K::StraightConnector ||
        *kind == K::ElbowConnector || *kind == K::CurvedConnector)
      kind = K::TextBox;
    s.kind = *kind;
    return doc::InlineObject(std::move(s));
  }
  if (local == "shape")
    if (auto free = read_freeform(element, base))
      return free;
  if (!kind)
    return std::nullopt;
  s.kind = *kind;
  if (s.kind == K::Line) {
    if (own_stroke) {
      const auto arrow = [&](std::string_view name) {
        const auto v = own_stroke->attr(name);
        return v && *v != "none";
      };
      s.extra.arrowStart = arrow("startarrow");
      s.extra.arrowEnd = arrow("endarrow");
    }
    const auto from = line_point(element.attr("from").value_or("0,0"));
    const auto to = line_point(element.attr("to").value_or("0,0"));
    s.float_.x = std::clamp(s.float_.x + std::min(from[0], to[0]), -14400.0f, 14400.0f);
    s.float_.y = std::clamp(s.float_.y + std::min(from[1], to[1]), -14400.0f, 14400.0f);
    if (from[0] > to[0])
      s.float_.flipH = !s.float_.flipH;
    if (from[1] > to[1])
      s.float_.flipV = !s.float_.flipV;
    s.w = std::min(std::abs(to[0] - from[0]) * scale[0], 14400.0f);
    s.h = std::min(std::abs(to[1] - from[1]) * scale[1], 14400.0f);
  }
  if (!s.stroke && (s.kind == K::Line || !s.fill))
    return std::nullopt;
  if (s.stroke && s.kind == K::Line)
    s.fill.reset();
  return doc::InlineObject(std::move(s));
}

namespace {

// A group's members placed in its own coordinates, nested groups flattened into it.
std::optional<doc::Group> read_group(DocxReader& r,
                                     const XmlElement& holder,
                                     const XmlElement& group,
                                     const Relationships& rels,
                                     bool& complete) {
  constexpr std::size_t kMaxMembers = 1000, kMaxLevel = 7;
  const std::string_view style = group.attr("style").value_or("");
  doc::Group g;
  g.w = std::clamp(style_length(style, "width"), 0.0f, 14400.0f);
  g.h = std::clamp(style_length(style, "height"), 0.0f, 14400.0f);
  g.float_ = read_float(group, style, r.reading_header);
  const auto extent = [](const XmlElement& e, float w, float h) {
    const auto size = attr_pair(e, "coordsize");
    return size && (*size)[0] > 0 && (*size)[1] > 0
               ? *size
               : std::array<float, 2>{std::max(w, 1.0f), std::max(h, 1.0f)};
  };
  const auto top_extent = extent(group, g.w, g.h);
  g.ch_w = top_extent[0];
  g.ch_h = top_extent[1];
  const auto origin = attr_pair(group, "coordorigin").value_or(std::array<float, 2>{0, 0});
  const auto place = [](double v) {
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, -14400.0, 14400.0)) : 0.0f;
  };
  std::function<void(const XmlElement&, std::array<float, 2>, std::array<float, 2>, std::size_t)> members =
      [&](const XmlElement& container, std::array<float, 2> offset, std::array<float, 2> scale,
          std::size_t level) {
        container.for_each_child([&](const XmlElement& c) {
          if (g.children.size() >= kMaxMembers || !is_drawing_element(c) || c.name == "v:shapetype")
            return;
          const std::string_view st = c.attr("style").value_or("");
          const float left = style_length(st, "left"), top = style_length(st, "top");
          const float width = style_length(st, "width"), height = style_length(st, "height");
          if (c.local_name() == "group") {
            if (level >= kMaxLevel) {
              complete = false;
              return;
            }
            const auto ext = extent(c, width, height);
            const auto o = attr_pair(c, "coordorigin").value_or(std::array<float, 2>{0, 0});
            const std::array<float, 2> b{width / ext[0], height / ext[1]};
            members(c,
                    {(left - b[0] * o[0]) * scale[0] + offset[0], (top - b[1] * o[1]) * scale[1] + offset[1]},
                    {b[0] * scale[0], b[1] * scale[1]}, level + 1);
            return;
          }
          auto obj = read_vml_shape(r, holder, c, rels, scale);
          if (!obj) {
            complete = false;
            return;
          }
          float x = 0, y = 0;
          if (auto* s = obj->get_if<doc::Shape>()) {
            x = s->float_.x;
            y = s->float_.y;
            s->float_.x = s->float_.y = 0;
          }
          doc::GroupChild child;
          child.x = place((static_cast<double>(left) + x) * scale[0] + offset[0]);
          child.y = place((static_cast<double>(top) + y) * scale[1] + offset[1]);
          child.obj = std::move(*obj);
          g.children.push_back(std::move(child));
        });
      };
  members(group, {-origin[0], -origin[1]}, {1, 1}, 0);
  if (g.children.empty())
    return std::nullopt;
  return g;
}

}  // namespace

VmlObjects read_vml_objects(DocxReader& r, const XmlElement& holder, const Relationships& rels) {
  constexpr std::size_t kMaxObjects = 1000;
  VmlObjects out;
  holder.for_each_child([&](const XmlElement& c) {
    if (!is_drawing_element(c)) {
      // What is not a drawing (an ActiveX control, say) has no object to become.
      out.complete = false;
      return;
    }
    if (c.name == "v:shapetype" || out.objects.size() >= kMaxObjects)
      return;
    if (r.reading_header)
      if (auto mark = read_watermark(c)) {
        if (!r.document.settings->watermark)
          r.document.settings.mut().watermark = std::move(*mark);
        r.watermark_seen = true;
        return;
      }
    std::optional<doc::InlineObject> obj;
    if (c.local_name() == "group") {
      if (auto g = read_group(r, holder, c, rels, out.complete))
        obj = doc::InlineObject(std::move(*g));
    } else {
      obj = read_vml_shape(r, holder, c, rels);
    }
    if (obj)
      out.objects.push_back(std::move(*obj));
    else
      out.complete = false;
  });
  return out;
}

std::optional<doc::InlineObject> read_vml_signature_line(DocxReader& r,
                                                         const XmlElement& holder,
                                                         const Relationships& rels) {
  const XmlElement* shape = nullptr;
  bool alone = true;
  holder.for_each_child([&](const XmlElement& c) {
    if (!is_drawing_element(c) || c.name == "v:shapetype")
      return;
    if (shape)
      alone = false;
    else
      shape = &c;
  });
  if (!shape || !alone || shape->name != "v:shape" || !shape->child("o:signatureline"))
    return std::nullopt;
  auto obj = read_vml_shape(r, holder, *shape, rels);
  if (auto* image = obj ? obj->get_if<doc::Image>() : nullptr)
    image->ole = embedded_with_refs(r, holder, rels);
  return obj;
}

}  // namespace scrivlane_docx::vml
