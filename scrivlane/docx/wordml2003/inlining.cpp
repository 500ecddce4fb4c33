// Pictures embedded as base64 and drawn as VML, and notes, comments, headers and footers written
// where the story refers to them, within the item and byte limits of one document.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "scrivlane/docx/base64.h"
#include "scrivlane/docx/wordml2003/writer.h"

namespace scrivlane_docx::wordml2003 {

namespace {

constexpr double kEmuPerPoint = 12'700;
constexpr double kMaxPoints = 31'680;
constexpr std::string_view kPictureExtensions[] = {"png", "jpg", "jpeg", "gif", "bmp",
                                                   "emf", "wmf", "tif",  "tiff"};

XmlNode node(XmlElement e) {
  return XmlNode{std::move(e)};
}

std::int64_t take_counter(std::int64_t& counter) {
  const std::int64_t value = counter;
  if (counter < std::numeric_limits<std::int64_t>::max())
    ++counter;
  return value;
}

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\n' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

double extent_points(std::optional<std::string_view> text) {
  if (!text)
    return 0;
  const auto t = trim_ascii(*text);
  double v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (ec != std::errc{} || end != t.data() + t.size() || !std::isfinite(v))
    return 0;
  return std::clamp(v / kEmuPerPoint, 0.0, kMaxPoints);
}

bool inlining_blocked(const WordmlContext& ctx) {
  return ctx.inside_story || ctx.inlined_count >= kMaxInlinedItems;
}

Nodes inline_story(WordmlContext& ctx,
                   const XmlElement& e,
                   const Relationships& rels,
                   std::string_view parent,
                   std::size_t depth) {
  const bool was = std::exchange(ctx.inside_story, true);
  Nodes out = export_children(ctx, e, rels, parent, depth);
  ctx.inside_story = was;
  return out;
}

}  // namespace

std::optional<std::string> rel_target(const Relationships& rels, std::string_view id) {
  const auto it = std::ranges::find(rels.list, id, &Relationship::id);
  if (it == rels.list.end())
    return std::nullopt;
  return it->target;
}

std::string format_points(double points) {
  std::string s = fmt::format("{:.2f}", points);
  if (s.find('.') != std::string::npos) {
    while (s.ends_with('0'))
      s.pop_back();
    if (s.ends_with('.'))
      s.pop_back();
  }
  if (s == "-0")
    s = "0";
  return s;
}

std::optional<std::string> WordmlContext::embed_picture(std::string_view part_name) {
  if (const auto it = embedded_pictures.find(part_name); it != embedded_pictures.end())
    return it->second;
  const auto dot = part_name.rfind('.');
  if (dot == std::string_view::npos)
    return std::nullopt;
  std::string ext(part_name.substr(dot + 1));
  for (auto& c : ext)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  if (std::ranges::find(kPictureExtensions, ext) == std::end(kPictureExtensions))
    return std::nullopt;
  if (embedded_pictures.size() >= kMaxPictures)
    return std::nullopt;
  const PartBytes bytes = package.part(part_name);
  if (!bytes)
    return std::nullopt;
  std::string name = fmt::format("wordml://0300{:04}.{}", embedded_pictures.size() + 1, ext);
  pending_pictures.push_back(node(XmlElement{
      "w:binData", {{"w:name", name}, {"xml:space", "preserve"}}, {XmlNode{base64_encode(*bytes)}}}));
  embedded_pictures.emplace(std::string(part_name), name);
  return name;
}

Nodes export_drawing(WordmlContext& ctx, const XmlElement& drawing, const Relationships& rels) {
  const XmlElement* blip = drawing.find_descendant("a:blip");
  if (!blip)
    return {};
  const auto embed = blip->attr("r:embed");
  if (!embed)
    return {};
  const auto rel = std::ranges::find(rels.list, *embed, &Relationship::id);
  if (rel == rels.list.end() || rel->external)
    return {};
  auto picture = ctx.embed_picture(rel->target);
  if (!picture)
    return {};
  const XmlElement* extent = drawing.find_descendant("wp:extent");
  const double w = extent_points(extent ? extent->attr("cx") : std::nullopt);
  const double h = extent_points(extent ? extent->attr("cy") : std::nullopt);
  const XmlElement* doc_pr = drawing.find_descendant("wp:docPr");
  const auto descr = doc_pr ? doc_pr->attr("descr") : std::nullopt;
  const std::int64_t shape = take_counter(ctx.next_shape);

  XmlElement shape_el{"v:shape",
                      {{"id", fmt::format("_x0000_i{}", shape)},
                       {"style", fmt::format("width:{}pt;height:{}pt", format_points(w), format_points(h))},
                       {"coordsize", "21600,21600"},
                       {"o:spt", "75"},
                       {"path", "m0,0l0,21600,21600,21600,21600,0xe"},
                       {"filled", "f"},
                       {"stroked", "f"}},
                      {}};
  if (descr && !descr->empty())
    shape_el.attrs.emplace_back("alt", std::string(*descr));
  shape_el.children.push_back(node(XmlElement{
      "v:imagedata", {{"src", std::move(*picture)}, {"o:title", std::string(descr.value_or(""))}}, {}}));

  Nodes children = std::exchange(ctx.pending_pictures, {});
  children.push_back(node(std::move(shape_el)));
  Nodes out;
  out.push_back(node(XmlElement{"w:pict", {}, std::move(children)}));
  return out;
}

Nodes export_note_reference(WordmlContext& ctx, const XmlElement& ref, std::size_t depth) {
  const bool foot = ref.name == "w:footnoteReference";
  const auto id = ref.attr("w:id");
  const RelatedItems& notes = foot ? ctx.footnotes : ctx.endnotes;
  if (!id || inlining_blocked(ctx) || notes.items.empty())
    return {};
  const auto it = notes.items.find(*id);
  if (it == notes.items.end())
    return {};
  const std::string name = foot ? "w:footnote" : "w:endnote";
  Nodes out;
  if (!ctx.inlined.emplace(foot ? InlinedKind::Footnote : InlinedKind::Endnote, std::string(*id)).second) {
    out.push_back(node(XmlElement{name, {}, {}}));
    return out;
  }
  ++ctx.inlined_count;
  out.push_back(node(XmlElement{name, {}, inline_story(ctx, it->second, notes.rels, name, depth)}));
  return out;
}

Nodes export_comment_reference(WordmlContext& ctx, const XmlElement& ref, std::size_t depth) {
  const auto id = ref.attr("w:id");
  if (!id || inlining_blocked(ctx) || ctx.comments.items.empty())
    return {};
  const auto it = ctx.comments.items.find(*id);
  if (it == ctx.comments.items.end())
    return {};
  if (!ctx.inlined.emplace(InlinedKind::Comment, std::string(*id)).second)
    return {};
  ++ctx.inlined_count;
  const std::int64_t number = ctx.annotation_id(AnnotationKind::Comment, *id);
  const XmlElement& comment = it->second;
  std::vector<std::pair<std::string, std::string>> extra;
  constexpr std::pair<std::string_view, std::string_view> kCarried[] = {
      {"w:author", "aml:author"}, {"w:date", "aml:createdate"}, {"w:initials", "w:initials"}};
  for (const auto& [from, to] : kCarried)
    if (const auto v = comment.attr(from))
      extra.emplace_back(to, *v);
  Nodes content = inline_story(ctx, comment, ctx.comments.rels, "w:comment", depth);
  Nodes out;
  out.push_back(node(make_annotation(number, std::move(extra), "Word.Comment", std::move(content))));
  return out;
}

namespace {

std::optional<XmlElement> header_footer(WordmlContext& ctx,
                                        const XmlElement& ref,
                                        const Relationships& rels,
                                        std::size_t depth) {
  const bool footer = ref.name == "w:footerReference";
  if (ctx.inlined_count >= kMaxInlinedItems)
    return std::nullopt;
  const auto id = ref.attr("r:id");
  if (!id || rels.list.empty())
    return std::nullopt;
  const auto rel = std::ranges::find(rels.list, *id, &Relationship::id);
  if (rel == rels.list.end() || rel->external)
    return std::nullopt;
  const auto given = ref.attr("w:type");
  const std::string type = given == "first" ? "first" : given == "even" ? "even" : "odd";
  const std::string& part = rel->target;
  const auto key = std::make_pair(footer, type);
  if (const auto last = ctx.last_header_footer.find(key);
      last != ctx.last_header_footer.end() && last->second == part)
    return std::nullopt;
  const PartBytes bytes = ctx.package.part(part);
  const std::uint64_t size = bytes ? bytes->size() : 0;
  const std::uint64_t total = ctx.inlined_bytes > std::numeric_limits<std::uint64_t>::max() - size
                                  ? std::numeric_limits<std::uint64_t>::max()
                                  : ctx.inlined_bytes + size;
  if (total > kMaxInlinedHeaderFooterBytes) {
    ctx.header_footer_overflow = true;
    return std::nullopt;
  }
  if (!bytes)
    return std::nullopt;
  auto tree = parse_xml_tree(*bytes);
  if (!tree)
    return std::nullopt;
  ++ctx.inlined_count;
  ctx.inlined_bytes = total;
  ctx.last_header_footer[key] = part;
  const Relationships own = read_rels(ctx.package, part);
  const std::string name = footer ? "w:ftr" : "w:hdr";
  Nodes content = inline_story(ctx, *tree, own, name, depth + 1);
  return XmlElement{name, {{"w:type", type}}, std::move(content)};
}

}  // namespace

XmlElement export_section(WordmlContext& ctx,
                          const XmlElement& sect,
                          const Relationships& rels,
                          std::size_t depth) {
  Nodes stories, others;
  for (const auto& c : sect.children) {
    const auto* e = c.element();
    if (!e)
      continue;
    if (e->name == "w:headerReference" || e->name == "w:footerReference") {
      if (auto hf = header_footer(ctx, *e, rels, depth))
        stories.push_back(node(std::move(*hf)));
      continue;
    }
    for (auto& n : export_element(ctx, *e, rels, "w:sectPr", depth + 1))
      others.push_back(std::move(n));
  }
  for (auto& n : others)
    stories.push_back(std::move(n));
  return XmlElement{"w:sectPr", {}, std::move(stories)};
}

}  // namespace scrivlane_docx::wordml2003
