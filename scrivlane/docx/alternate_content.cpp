// Alternate content around drawings: the branch to read, ink and extended charts kept with both
// branches, and ink inside groups.

#include <algorithm>
#include <cmath>

#include "scrivlane/docx/read_state.h"
#include "scrivlane/docx/vml_objects.h"

namespace scrivlane_docx {
namespace {

constexpr std::string_view kInkUri = "http://schemas.microsoft.com/office/word/2010/wordprocessingInk";
constexpr std::string_view kChartexUri = "http://schemas.microsoft.com/office/drawing/2014/chartex";

const XmlElement* first_element(const XmlElement& e) {
  for (const auto& c : e.children)
    if (const XmlElement* x = c.element())
      return x;
  return nullptr;
}

bool has_uri(const XmlElement* drawing, std::string_view uri) {
  const XmlElement* data = drawing ? drawing->find_descendant("a:graphicData") : nullptr;
  return data && data->attr("uri") == uri;
}

// The chosen branch and the fallback together, as one element a save writes back whole.
std::optional<doc::Embedded> keep_both(DocxReader& r,
                                       const XmlElement& alternate,
                                       const XmlElement& choice,
                                       const Relationships& rels) {
  const XmlElement* fallback = alternate.child("mc:Fallback");
  if (!fallback)
    return std::nullopt;
  XmlElement both{"mc:AlternateContent", {}, {XmlNode{choice}, XmlNode{*fallback}}};
  return embedded_with_refs(r, both, rels);
}

struct InkRecord {
  doc::Embedded source;
  std::string media;
};

std::optional<InkRecord> read_group_content_part(DocxReader& r,
                                                 const XmlElement& part,
                                                 const XmlElement* alternate,
                                                 const Relationships& rels) {
  if (!is_ink_part(r, part, rels))
    return std::nullopt;
  InkRecord ink{embedded_with_refs(r, part, rels), {}};
  const XmlElement* choice = alternate ? alternate_content_choice(*alternate) : nullptr;
  if (choice && choice->name == "mc:Choice")
    if (auto both = keep_both(r, *alternate, *choice, rels)) {
      ink.source = std::move(*both);
      if (const XmlElement* pic = alternate->child("mc:Fallback")->child("pic:pic"))
        if (const XmlElement* blip = pic->find_descendant("a:blip"))
          if (const auto id = blip->attr("r:embed"))
            if (const Relationship* rel = rels.by_id(*id); rel && !rel->external)
              ink.media = media_for_part(r, rel->target);
    }
  return ink;
}

doc::InlineObject ink_object(InkRecord ink) {
  doc::GraphicObj obj;
  doc::Graphic g;
  g.kind = doc::GraphicKind::Ink;
  g.items.push_back(doc::GraphicImage{{0, 0, 0, 0}, std::move(ink.media)});
  g.source = std::move(ink.source);
  obj.graphic = std::move(g);
  return doc::InlineObject(std::move(obj));
}

}  // namespace

const XmlElement* alternate_content_choice(const XmlElement& e) {
  static constexpr std::string_view kUnderstood[] = {
      "v",      "m",        "wps", "wpg", "wpc", "wpi", "w14", "w15", "a14", "w16", "wp14", "w16se", "w16cid",
      "w16cex", "w16sdtdh", "w",   "r",   "wp",  "a",   "c",   "pic", "mc",  "dgm", "dsp",  "o",     "w10"};
  const XmlElement* fallback = nullptr;
  const XmlElement* first_choice = nullptr;
  for (const auto& c : e.children) {
    const XmlElement* b = c.element();
    if (!b)
      continue;
    if (b->name == "mc:Choice") {
      if (!first_choice)
        first_choice = b;
      const std::string_view req = b->attr("Requires").value_or("");
      bool ok = true;
      std::size_t i = 0;
      while (i < req.size()) {
        std::size_t j = req.find(' ', i);
        if (j == std::string_view::npos)
          j = req.size();
        const std::string_view tok = req.substr(i, j - i);
        if (!tok.empty() &&
            std::find(std::begin(kUnderstood), std::end(kUnderstood), tok) == std::end(kUnderstood))
          ok = false;
        i = j + 1;
      }
      if (ok)
        return b;
    } else if (b->name == "mc:Fallback" && !fallback) {
      fallback = b;
    }
  }
  return fallback ? fallback : first_choice;
}

bool is_ink_part(DocxReader& r, const XmlElement& part, const Relationships& rels) {
  const auto id = part.attr("r:id");
  const Relationship* rel = id ? rels.by_id(*id) : nullptr;
  if (!rel || rel->external ||
      !rel_type_matches(rel->type,
                        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml"))
    return false;
  if (!r.content_types)
    r.content_types = ContentTypes::read(r.package);
  return r.content_types->content_type_of(rel->target) == "application/inkml+xml";
}

void read_turn(const XmlElement* xfrm, doc::Float& placement) {
  if (!xfrm)
    return;
  double rot = parse_number(xfrm->attr("rot").value_or("0")).value_or(0) / 60000.0;
  rot = std::fmod(rot, 360.0);
  if (rot < 0)
    rot += 360;
  placement.rot = std::isfinite(rot) && rot >= 0 && rot < 360 ? static_cast<float>(rot) : 0.0f;
  placement.flipH = attr_flag(*xfrm, "flipH");
  placement.flipV = attr_flag(*xfrm, "flipV");
}

GroupMember resolve_group_member(DocxReader& r, const XmlElement& member, const Relationships& rels) {
  GroupMember out;
  if (member.name == "w14:contentPart") {
    if (auto ink = read_group_content_part(r, member, nullptr, rels)) {
      out.element = &member;
      out.ink = ink_object(std::move(*ink));
    }
    return out;
  }
  if (member.name != "mc:AlternateContent") {
    out.element = &member;
    return out;
  }
  const XmlElement* branch = alternate_content_choice(member);
  if (!branch)
    return out;
  const XmlElement* first = first_element(*branch);
  if (branch->name == "mc:Choice" && first && first->name == "w14:contentPart") {
    if (auto ink = read_group_content_part(r, *first, &member, rels)) {
      out.element = first;
      out.ink = ink_object(std::move(*ink));
      return out;
    }
    const XmlElement* fallback = member.child("mc:Fallback");
    out.element = fallback ? first_element(*fallback) : nullptr;
    return out;
  }
  out.element = first;
  return out;
}

std::optional<doc::InlineObject> read_ink_alternate(DocxReader& r,
                                                    const XmlElement& alternate,
                                                    const Relationships& rels) {
  const XmlElement* choice = alternate_content_choice(alternate);
  if (!choice || choice->name != "mc:Choice")
    return std::nullopt;
  const XmlElement* drawing = choice->child("w:drawing");
  if (!has_uri(drawing, kInkUri))
    return std::nullopt;
  std::optional<doc::InlineObject> fallback;
  if (const XmlElement* branch = alternate.child("mc:Fallback"))
    if (const XmlElement* pict = branch->child("w:pict"))
      if (auto read = vml::read_vml_objects(r, *pict, rels); !read.objects.empty())
        fallback = std::move(read.objects.front());
  auto obj = read_drawing(r, *drawing, rels);
  if (!obj)
    return fallback;
  if (auto* ink = obj->get_if<doc::GraphicObj>(); ink && ink->graphic) {
    if (const auto* picture = fallback ? fallback->get_if<doc::Image>() : nullptr)
      ink->graphic->items = {doc::GraphicImage{{0, 0, ink->w, ink->h}, picture->media}};
    if (auto both = keep_both(r, alternate, *choice, rels))
      ink->graphic->source = std::move(*both);
  }
  return obj;
}

std::optional<doc::InlineObject> read_chartex_alternate(DocxReader& r,
                                                        const XmlElement& alternate,
                                                        const Relationships& rels) {
  const XmlElement* choice = nullptr;
  for (const auto& node : alternate.children) {
    const XmlElement* c = node.element();
    if (c && c->name == "mc:Choice" && has_uri(c->child("w:drawing"), kChartexUri)) {
      choice = c;
      break;
    }
  }
  if (!choice)
    return std::nullopt;
  const std::string_view requires_ = choice->attr("Requires").value_or("");
  if (requires_.find_first_not_of(" \t\r\n") == std::string_view::npos)
    return std::nullopt;
  for (std::size_t i = 0; i < requires_.size();) {
    const std::size_t j = std::min(requires_.find(' ', i), requires_.size());
    if (requires_.substr(i, j - i) == "?")
      return std::nullopt;
    i = j + 1;
  }
  const XmlElement* fallback = alternate.child("mc:Fallback");
  if (!fallback)
    return std::nullopt;
  auto source = keep_both(r, alternate, *choice, rels);
  const XmlElement* drawing = fallback->child("w:drawing");
  auto read = source && drawing ? read_drawing(r, *drawing, rels) : std::nullopt;
  const auto* picture = read ? read->get_if<doc::Image>() : nullptr;
  if (!picture)
    return std::nullopt;
  doc::GraphicObj obj;
  obj.alt = picture->alt;
  obj.float_ = picture->float_;
  obj.w = picture->w;
  obj.h = picture->h;
  doc::Graphic g;
  g.kind = doc::GraphicKind::Chart;
  g.w = obj.w;
  g.h = obj.h;
  g.items.push_back(doc::GraphicImage{{0, 0, obj.w, obj.h}, picture->media});
  g.source = std::move(*source);
  obj.graphic = std::move(g);
  return doc::InlineObject(std::move(obj));
}

}  // namespace scrivlane_docx
