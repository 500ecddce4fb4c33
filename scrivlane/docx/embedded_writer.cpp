// Objects whose markup the model carries unchanged (OLE objects, diagrams it does not model, ink):
// their parts copied into the new package, their relationship ids renamed, and the markup fitted to
// the object's current frame. An object that cannot be carried whole is left out with a warning.

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "scrivlane/docx/story_xml.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

constexpr std::size_t kMaxDepth = 256;

void warn(std::string_view text) {
  spdlog::warn("[scrivlane_docx::write::embed] {}", text);
}

bool is_relationship_attr(std::string_view element, std::string_view attr) {
  if (attr.size() >= 2 && attr.starts_with("r:"))
    return true;
  if (attr == "o:relid")
    return true;
  static constexpr std::string_view kElements[] = {
      "a:blip",        "a:audioFile",        "a:videoFile",       "a:hlinkClick",      "a:hlinkHover",
      "c:chart",       "cx:chart",           "dgm:relIds",        "o:OLEObject",       "v:fill",
      "v:imagedata",   "w:attachedTemplate", "w:control",         "w:embedBold",       "w:embedBoldItalic",
      "w:embedItalic", "w:embedRegular",     "w:footerReference", "w:headerReference", "w:hyperlink",
      "w:object",      "w:subDoc",           "w14:contentPart"};
  static constexpr std::string_view kNames[] = {"id",   "dm",   "lo",    "qs",   "cs",
                                                "link", "pict", "embed", "relid"};
  return std::find(std::begin(kElements), std::end(kElements), element) != std::end(kElements) &&
         std::find(std::begin(kNames), std::end(kNames), attr) != std::end(kNames);
}

void collect_ids(const XmlElement& e, std::vector<std::string>& ids, std::size_t depth) {
  if (depth > kMaxDepth)
    return;
  for (const auto& [name, value] : e.attrs)
    if (is_relationship_attr(e.name, name) && std::find(ids.begin(), ids.end(), value) == ids.end())
      ids.push_back(value);
  e.for_each_child([&](const XmlElement& c) { collect_ids(c, ids, depth + 1); });
}

void remap_ids(XmlElement& e, const std::map<std::string, std::string>& map, std::size_t depth) {
  if (depth > kMaxDepth)
    return;
  for (auto& [name, value] : e.attrs)
    if (is_relationship_attr(e.name, name))
      if (const auto it = map.find(value); it != map.end())
        value = it->second;
  for (auto& c : e.children)
    if (auto* child = std::get_if<XmlElement>(&c.value))
      remap_ids(*child, map, depth + 1);
}

void set_attribute(XmlElement& e, std::string_view name, std::string value) {
  for (auto& [n, v] : e.attrs)
    if (n == name) {
      v = std::move(value);
      return;
    }
  if (!value.empty())
    e.attrs.emplace_back(std::string(name), std::move(value));
}

void remove_attributes(XmlElement& e, std::initializer_list<std::string_view> names) {
  std::erase_if(e.attrs,
                [&](const auto& a) { return std::find(names.begin(), names.end(), a.first) != names.end(); });
}

std::string extent(float points) {
  const double v = std::isfinite(points) ? std::clamp(static_cast<double>(points), 0.0, 14400.0) : 0.0;
  return std::to_string(std::llround(v * 12700));
}

std::string length(double points) {
  return std::to_string(std::isfinite(points) ? std::llround(points * 12700) : 0);
}

void set_extent(XmlElement& e, float w, float h) {
  for (auto& [n, v] : e.attrs) {
    if (n == "cx")
      v = extent(w);
    else if (n == "cy")
      v = extent(h);
  }
}

float reduced_rotation(float degrees) {
  if (!std::isfinite(degrees))
    return 0;
  float r = std::fmod(degrees, 360.0f);
  return r < 0 ? r + 360 : r;
}

// One style declaration list with the old size, position, rotation and flips replaced.
std::string vml_fit_style(std::string_view style, float w, float h, const doc::Float& f) {
  const auto lower = [](std::string_view s) {
    std::string out(s);
    for (auto& c : out)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
  };
  const bool absolute = lower(style).find("position:absolute") != std::string::npos;
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= style.size()) {
    const std::size_t end = std::min(style.find(';', start), style.size());
    const std::string_view decl = style.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = decl.find(':');
    if (colon == std::string_view::npos)
      continue;
    std::string name = lower(decl.substr(0, colon));
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    if (name == "flip" || name == "width" || name == "height" || name == "rotation")
      continue;
    if (absolute && (name == "top" || name == "left" || name == "margin-top" || name == "margin-left"))
      continue;
    out.emplace_back(decl);
  }
  const auto pt = [](float v) { return fmt::format("{}pt", std::isfinite(v) ? v : 0.0f); };
  if (absolute) {
    out.push_back("margin-left:" + pt(f.x));
    out.push_back("margin-top:" + pt(f.y));
  }
  out.push_back("width:" + pt(std::max(w, 0.0f)));
  out.push_back("height:" + pt(std::max(h, 0.0f)));
  if (const float r = reduced_rotation(f.rot); r != 0)
    out.push_back(fmt::format("rotation:{}", r));
  if (f.flipH || f.flipV)
    out.push_back(std::string("flip:") + (f.flipH && f.flipV ? "x y" : f.flipH ? "x" : "y"));
  std::string joined;
  for (const auto& d : out)
    joined += (joined.empty() ? "" : ";") + d;
  return joined;
}

void drop_ids(XmlElement& e, std::size_t depth) {
  if (depth > kMaxDepth)
    return;
  std::erase_if(e.attrs, [&](const auto& a) { return is_relationship_attr(e.name, a.first); });
  for (auto& c : e.children)
    if (auto* child = std::get_if<XmlElement>(&c.value))
      drop_ids(*child, depth + 1);
}

}  // namespace

std::vector<std::string> relationship_ids(const XmlElement& e) {
  std::vector<std::string> ids;
  collect_ids(e, ids, 0);
  return ids;
}

void drop_relationship_ids(XmlElement& e) {
  drop_ids(e, 0);
}

DocxResult<XmlElement> parse_kept_markup(std::string_view xml) {
  std::string wrapped = "<kept";
  for (const auto& [name, uri] : root_namespaces())
    if (name.starts_with("xmlns:"))
      wrapped += fmt::format(" {}=\"{}\"", name, uri);
  wrapped += '>';
  wrapped += xml;
  wrapped += "</kept>";
  auto tree = parse_xml_tree(wrapped);
  if (!tree)
    return std::unexpected(tree.error());
  for (auto& c : tree->children)
    if (auto* e = std::get_if<XmlElement>(&c.value))
      return std::move(*e);
  return std::unexpected(DocxError::malformed("kept markup holds no element"));
}

void fit_embedded_markup(StoryWriterContext& ctx,
                         XmlElement& e,
                         float w,
                         float h,
                         const doc::Float& f,
                         std::string_view alt,
                         std::size_t depth) {
  if (depth > kMaxDepth)
    return;
  const float rot = reduced_rotation(f.rot);
  if (e.name == "a:xfrm") {
    remove_attributes(e, {"rot", "flipH", "flipV"});
    if (rot != 0)
      e.attrs.emplace_back("rot", std::to_string(std::llround(static_cast<double>(rot) * 60000)));
    if (f.flipH)
      e.attrs.emplace_back("flipH", "1");
    if (f.flipV)
      e.attrs.emplace_back("flipV", "1");
    for (auto& c : e.children)
      if (auto* ext = std::get_if<XmlElement>(&c.value); ext && ext->name == "a:ext")
        set_extent(*ext, w, h);
  } else if (e.name == "wp:extent") {
    set_extent(e, w, h);
  } else if (e.name == "wp:inline" || e.name == "wp:anchor") {
    const bool has_effect = e.child("wp:effectExtent") != nullptr;
    if (!has_effect && rot > 0 && rot < 360)
      for (std::size_t i = 0; i < e.children.size(); ++i)
        if (const auto* c = e.children[i].element(); c && c->name == "wp:extent") {
          e.children.insert(e.children.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                            XmlNode{XmlElement{"wp:effectExtent", {}, {}}});
          break;
        }
  } else if (e.name == "wp:effectExtent") {
    const auto clamp = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 4000.0f) : 0.0f; };
    const double cw = clamp(w), ch = clamp(h);
    const double r = static_cast<double>(rot) * 0.017453292;
    const double s = std::abs(std::sin(r)), c = std::abs(std::cos(r));
    const double ew = cw * c + ch * s - cw, eh = cw * s + ch * c - ch;
    const auto extra = [&](std::size_t i) { return static_cast<double>(std::max(f.effect[i], 0.0f)); };
    remove_attributes(e, {"l", "t", "r", "b"});
    e.attrs.emplace_back("l", length(ew / 2 + extra(0)));
    e.attrs.emplace_back("t", length(eh / 2 + extra(1)));
    e.attrs.emplace_back("r", length(ew / 2 + extra(2)));
    e.attrs.emplace_back("b", length(eh / 2 + extra(3)));
  } else if (e.name == "wp:docPr") {
    if (ctx.drawing_ids < std::numeric_limits<std::uint32_t>::max())
      ++ctx.drawing_ids;
    for (auto& [n, v] : e.attrs)
      if (n == "id")
        v = std::to_string(ctx.drawing_ids);
    set_attribute(e, "descr", std::string(alt));
  } else if (e.name == "v:shape") {
    for (auto& [n, v] : e.attrs)
      if (n == "style")
        v = vml_fit_style(v, w, h, f);
    set_attribute(e, "alt", std::string(alt));
  }
  for (auto& c : e.children)
    if (auto* child = std::get_if<XmlElement>(&c.value))
      fit_embedded_markup(ctx, *child, w, h, f, alt, depth + 1);
}

std::optional<XmlElement> write_embedded_object(StoryWriterContext& ctx,
                                                const doc::Embedded& object,
                                                Relationships& rels,
                                                const EmbeddedFrame* frame) {
  if (object.xml.size() > ctx.markup_budget) {
    warn("docx: too much embedded-object markup; the rest is left out");
    return std::nullopt;
  }
  ctx.markup_budget -= object.xml.size();
  auto tree = parse_kept_markup(object.xml);
  if (!tree)
    return std::nullopt;
  std::vector<std::string> ids;
  collect_ids(*tree, ids, 0);
  for (const auto& id : ids) {
    const bool covered = std::any_of(object.refs.begin(), object.refs.end(), [&](const doc::EmbeddedRef& r) {
      return r.id == id && (r.external || has_kept_part(ctx, r.target));
    });
    if (!covered) {
      warn("docx: an embedded object's parts are missing; it is left out");
      return std::nullopt;
    }
  }
  // An object whose parts an earlier object of this save already copied gets copies of its own,
  // while the budget for duplicates lasts, so that the two stay independent.
  std::vector<std::string> targets;
  for (const auto& r : object.refs)
    if (!r.external)
      targets.push_back(r.target);
  std::map<std::string, std::string> own;
  std::map<std::string, std::string>* renames = &ctx.kept_renames;
  if (!targets.empty() && !ctx.kept_renames.empty() &&
      std::any_of(targets.begin(), targets.end(),
                  [&](const auto& t) { return ctx.kept_renames.contains(t); })) {
    std::uint64_t weight = 0;
    std::set<std::string> seen;
    std::vector<std::string> work = targets;
    while (!work.empty()) {
      std::string name = std::move(work.back());
      work.pop_back();
      if (seen.contains(name))
        continue;
      if (seen.size() >= 4096)
        break;
      seen.insert(name);
      std::uint64_t add = 4096;
      if (const auto it = ctx.doc.passthrough->find(name); it != ctx.doc.passthrough->end() && it->second)
        add += it->second->size();
      weight = weight > std::numeric_limits<std::uint64_t>::max() - add
                   ? std::numeric_limits<std::uint64_t>::max()
                   : weight + add;
      if (const auto entry = ctx.kept_index.find(name); entry != ctx.kept_index.end())
        for (const auto& rel : entry->second.relationships.list)
          if (!rel.external)
            work.push_back(rel.target);
    }
    if (weight <= ctx.kept_budget) {
      ctx.kept_budget -= weight;
      renames = &own;
    }
  }
  std::map<std::string, std::string> id_map;
  std::vector<std::size_t> added;
  for (const auto& r : object.refs) {
    std::string id;
    if (r.external) {
      id = rels.add(r.kind, r.target, true);
    } else if (const auto name = copy_kept_part(ctx, r.target, *renames, &added)) {
      id = rels.add(r.kind, ctx.part_folder + relative_part_path("word/document.xml", *name), false);
    } else {
      continue;
    }
    id_map[r.id] = id;
  }
  for (const auto& id : ids)
    if (!id_map.contains(id)) {
      warn("docx: an embedded object lost a part; it is left out");
      return std::nullopt;
    }
  remap_ids(*tree, id_map, 0);
  if (frame && frame->placement)
    fit_embedded_markup(ctx, *tree, frame->w, frame->h, *frame->placement, frame->alt, 0);
  // The data part of a diagram names its drawing by a relationship id of the story part.
  for (const std::size_t at : added) {
    auto& part = ctx.added_parts[at];
    if (part.content_type.find("diagramData") == std::string::npos)
      continue;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
      const std::size_t key = part.bytes.find("relId=\"", pos);
      if (key == std::string::npos)
        break;
      const std::size_t value = key + 7, end = part.bytes.find('"', value);
      if (end == std::string::npos)
        break;
      out.append(part.bytes, pos, value - pos);
      const std::string old = part.bytes.substr(value, end - value);
      const auto it = id_map.find(old);
      out += it != id_map.end() ? it->second : old;
      pos = end;
    }
    out.append(part.bytes, pos);
    part.bytes = std::move(out);
  }
  return std::move(*tree);
}

}  // namespace scrivlane_docx
