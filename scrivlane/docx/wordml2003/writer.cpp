// The frame of a Word 2003 XML document around the rewritten body: document properties, default
// fonts, lists, styles and settings, taken from the package the ".docx" writer makes.

#include "scrivlane/docx/wordml2003/writer.h"

#include <algorithm>

#include <fmt/format.h>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/flat_opc.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx::wordml2003 {

namespace {

constexpr std::string_view kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kProlog =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<?mso-application "
    "progid=\"Word.Document\"?>\n";

std::string rel_type(std::string_view name) {
  return std::string(kRel) + std::string(name);
}

XmlNode node(XmlElement e) {
  return XmlNode{std::move(e)};
}

const Relationship* first_of_type(const Relationships& rels, std::string_view type) {
  const auto it = std::ranges::find(rels.list, type, &Relationship::type);
  return it == rels.list.end() ? nullptr : &*it;
}

std::optional<XmlElement> parse_part(const Package& package, const Relationship* rel) {
  if (!rel || rel->external)
    return std::nullopt;
  const PartBytes bytes = package.part(rel->target);
  if (!bytes)
    return std::nullopt;
  auto tree = parse_xml_tree(*bytes);
  if (!tree)
    return std::nullopt;
  return std::move(*tree);
}

XmlElement document_properties(const scrivlane_doc::CoreProps& core) {
  const std::string revision = core.revision == 0 ? std::string() : std::to_string(core.revision);
  const std::pair<std::string_view, std::string_view> fields[] = {
      {"o:Title", core.title},
      {"o:Subject", core.subject},
      {"o:Author", core.creator},
      {"o:Keywords", core.keywords},
      {"o:Description", core.description},
      {"o:LastAuthor", core.lastModifiedBy},
      {"o:Revision", revision},
      {"o:Created", core.created},
      {"o:LastSaved", core.modified},
      {"o:Category", core.category},
  };
  XmlElement out{"o:DocumentProperties", {}, {}};
  for (const auto& [name, value] : fields) {
    const auto trimmed = scrivlane_doc::utf8::trim_white_space(value);
    if (!trimmed.empty())
      out.children.push_back(node(XmlElement{std::string(name), {}, {XmlNode{std::string(trimmed)}}}));
  }
  return out;
}

const XmlElement* path(const XmlElement* e, std::initializer_list<std::string_view> names) {
  for (const auto name : names) {
    if (!e)
      return nullptr;
    e = e->child(name);
  }
  return e;
}

std::optional<XmlElement> default_fonts(const std::optional<XmlElement>& styles) {
  if (!styles)
    return std::nullopt;
  const XmlElement* fonts = path(&*styles, {"w:docDefaults", "w:rPrDefault", "w:rPr", "w:rFonts"});
  if (!fonts)
    return std::nullopt;
  auto attrs = export_attributes(*fonts);
  if (attrs.empty())
    return std::nullopt;
  XmlElement out{"w:fonts", {}, {}};
  out.children.push_back(node(XmlElement{"w:defaultFonts", std::move(attrs), {}}));
  return out;
}

XmlElement val_element(std::string name, std::optional<std::string_view> val) {
  return XmlElement{std::move(name), {{"w:val", std::string(val.value_or(""))}}, {}};
}

std::optional<XmlElement> lists(WordmlContext& ctx, const std::optional<XmlElement>& numbering) {
  if (!numbering)
    return std::nullopt;
  Nodes defs, lists;
  numbering->for_each_child([&](const XmlElement& c) {
    if (c.name != "w:abstractNum")
      return;
    const auto id = c.attr("w:abstractNumId");
    if (!id)
      return;
    XmlElement def{"w:listDef", {{"w:listDefId", std::string(*id)}}, {}};
    c.for_each_child([&](const XmlElement& k) {
      if (k.name == "w:lvl") {
        for (auto& n : export_element(ctx, k, ctx.main_rels, "w:abstractNum", 3))
          def.children.push_back(std::move(n));
      } else if (k.name == "w:nsid") {
        def.children.push_back(node(val_element("w:lsid", k.attr("w:val"))));
      } else if (k.name == "w:numStyleLink") {
        def.children.push_back(node(val_element("w:listStyleLink", k.attr("w:val"))));
      } else if (k.name == "w:multiLevelType") {
        const auto v = k.attr("w:val");
        const std::string_view plt = v == "hybridMultilevel" ? "HybridMultilevel"
                                     : v == "singleLevel"    ? "SingleLevel"
                                                             : "Multilevel";
        def.children.push_back(node(val_element("w:plt", plt)));
      }
    });
    defs.push_back(node(std::move(def)));
  });
  numbering->for_each_child([&](const XmlElement& c) {
    if (c.name != "w:num")
      return;
    const auto id = c.attr("w:numId");
    const XmlElement* abstract = c.child("w:abstractNumId");
    const auto abstract_id = abstract ? abstract->attr("w:val") : std::nullopt;
    if (!id || !abstract_id)
      return;
    XmlElement list{"w:list", {{"w:ilfo", std::string(*id)}}, {}};
    list.children.push_back(node(val_element("w:ilst", *abstract_id)));
    c.for_each_child([&](const XmlElement& k) {
      if (k.name == "w:lvlOverride")
        for (auto& n : export_element(ctx, k, ctx.main_rels, "w:num", 3))
          list.children.push_back(std::move(n));
    });
    lists.push_back(node(std::move(list)));
  });
  if (defs.empty() && lists.empty())
    return std::nullopt;
  for (auto& n : lists)
    defs.push_back(std::move(n));
  return XmlElement{"w:lists", {}, std::move(defs)};
}

Nodes child_nodes(const XmlElement* e) {
  return e ? e->children : Nodes{};
}

XmlElement styles(WordmlContext& ctx, const std::optional<XmlElement>& tree) {
  XmlElement out{"w:styles", {}, {}};
  if (!tree)
    return out;
  const XmlElement* defaults = tree->child("w:docDefaults");
  const Nodes para_defaults = child_nodes(path(defaults, {"w:pPrDefault", "w:pPr"}));
  const Nodes run_defaults = child_nodes(path(defaults, {"w:rPrDefault", "w:rPr"}));
  tree->for_each_child([&](const XmlElement& c) {
    if (c.name != "w:style")
      return;
    XmlElement style = c;
    const auto is_default = c.attr("w:default");
    if (c.attr("w:type") == "paragraph" &&
        (is_default == "true" || is_default == "on" || is_default == "1")) {
      merge_default_props(style, "w:pPr", para_defaults);
      merge_default_props(style, "w:rPr", run_defaults);
    }
    for (auto& n : export_element(ctx, style, ctx.main_rels, "w:styles", 2))
      out.children.push_back(std::move(n));
  });
  return out;
}

XmlElement settings() {
  XmlElement out{"w:docPr", {}, {}};
  out.children.push_back(node(XmlElement{"w:view", {{"w:val", "print"}}, {}}));
  out.children.push_back(node(XmlElement{"w:zoom", {{"w:percent", "100"}}, {}}));
  return out;
}

}  // namespace

std::optional<XmlElement> related_part_tree(const WordmlContext& ctx,
                                            const Relationships& rels,
                                            std::string_view type) {
  return parse_part(ctx.package, first_of_type(rels, rel_type(type)));
}

RelatedItems collect_related_items(const Package& package,
                                   const Relationships& rels,
                                   std::string_view type,
                                   std::string_view element_name) {
  RelatedItems out;
  const Relationship* rel = first_of_type(rels, rel_type(type));
  if (!rel)
    return out;
  if (!rel->external)
    out.rels = read_rels(package, rel->target);
  const auto tree = parse_part(package, rel);
  if (!tree)
    return out;
  tree->for_each_child([&](const XmlElement& c) {
    if (c.name != element_name || c.attr("w:type"))
      return;
    if (const auto id = c.attr("w:id"))
      out.items.insert_or_assign(std::string(*id), c);
  });
  return out;
}

void merge_default_props(XmlElement& style, std::string_view property, const Nodes& defaults) {
  if (defaults.empty())
    return;
  auto props = std::ranges::find_if(
      style.children, [&](const XmlNode& n) { return n.element() && n.element()->name == property; });
  if (props == style.children.end()) {
    const bool para = property == "w:pPr";
    props = std::ranges::find_if(style.children, [&](const XmlNode& n) {
      const auto* e = n.element();
      return e && ((para && e->name == "w:rPr") || e->name.starts_with("w:t"));
    });
    props = style.children.insert(props, node(XmlElement{std::string(property), {}, {}}));
  }
  auto& target = std::get<XmlElement>(props->value);
  Nodes merged;
  for (const auto& d : defaults) {
    const auto* e = d.element();
    if (!e || target.child(e->name))
      continue;
    merged.push_back(d);
  }
  for (auto& c : target.children)
    merged.push_back(std::move(c));
  target.children = std::move(merged);
}

DocxResult<std::string> write_package(const Package& package, const scrivlane_doc::CoreProps& core) {
  std::string main_part = "word/document.xml";
  const Relationships package_rels = read_rels(package, "");
  if (const Relationship* office = first_of_type(package_rels, rel_type("officeDocument"));
      office && !office->external && package.part(office->target))
    main_part = office->target;

  WordmlContext ctx(package);
  ctx.main_rels = read_rels(package, main_part);
  ctx.footnotes = collect_related_items(package, ctx.main_rels, "footnotes", "w:footnote");
  ctx.endnotes = collect_related_items(package, ctx.main_rels, "endnotes", "w:endnote");
  ctx.comments = collect_related_items(package, ctx.main_rels, "comments", "w:comment");
  const auto styles_tree = related_part_tree(ctx, ctx.main_rels, "styles");
  const auto numbering_tree = related_part_tree(ctx, ctx.main_rels, "numbering");

  Nodes body;
  if (const PartBytes main = package.part(main_part)) {
    auto tree = parse_xml_tree(*main);
    if (!tree)
      return std::unexpected(tree.error());
    if (const XmlElement* b = tree->child("w:body"))
      body = export_children(ctx, *b, ctx.main_rels, "w:body", 1);
  }
  if (ctx.header_footer_overflow)
    return std::unexpected(DocxError::limit(
        fmt::format("headers and footers inlined past {} bytes", kMaxInlinedHeaderFooterBytes)));

  XmlElement root{"w:wordDocument",
                  {{"xmlns:w", "http://schemas.microsoft.com/office/word/2003/wordml"},
                   {"xmlns:wx", "http://schemas.microsoft.com/office/word/2003/auxHint"},
                   {"xmlns:o", "urn:schemas-microsoft-com:office:office"},
                   {"xmlns:v", "urn:schemas-microsoft-com:vml"},
                   {"xmlns:w10", "urn:schemas-microsoft-com:office:word"},
                   {"xmlns:aml", "http://schemas.microsoft.com/aml/2001/core"},
                   {"w:macrosPresent", "no"},
                   {"w:embeddedObjPresent", "no"},
                   {"w:ocxPresent", "no"},
                   {"xml:space", "preserve"}},
                  {}};
  root.children.push_back(node(document_properties(core)));
  if (auto fonts = default_fonts(styles_tree))
    root.children.push_back(node(std::move(*fonts)));
  if (auto l = lists(ctx, numbering_tree))
    root.children.push_back(node(std::move(*l)));
  root.children.push_back(node(styles(ctx, styles_tree)));
  root.children.push_back(node(settings()));
  XmlElement sect{"wx:sect", {}, std::move(body)};
  XmlElement body_el{"w:body", {}, {}};
  body_el.children.push_back(node(std::move(sect)));
  root.children.push_back(node(std::move(body_el)));

  std::string out(kProlog);
  root.write_xml(out, 0);
  return out;
}

DocxResult<std::string> write_document(const scrivlane_doc::Document& doc) {
  auto parts = write_docx_main(doc, PackageKind::Document);
  if (!parts)
    return std::unexpected(parts.error());
  Package package;
  for (auto& part : *parts)
    package.insert(std::move(part.name), std::make_shared<const std::string>(std::move(part.bytes)));
  return write_package(package, *doc.core);
}

}  // namespace scrivlane_docx::wordml2003
