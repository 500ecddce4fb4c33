// The element rewriter of the Word 2003 XML writer, with its stateless name and attribute
// conversions: every OOXML element is carried over, unwrapped, made an annotation, inlined or
// dropped with its content.

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>

#include "scrivlane/docx/wordml2003/writer.h"

namespace scrivlane_docx::wordml2003 {

namespace {

using Attrs = std::vector<std::pair<std::string, std::string>>;

// The "w:" local names Word 2003 knows; any other "w:" element goes with its content.
constexpr std::array<std::string_view, 173> kCarriedNames = {
    "adjustRightInd",
    "aliases",
    "annotationRef",
    "autoRedefine",
    "autoSpaceDE",
    "autoSpaceDN",
    "b",
    "bar",
    "basedOn",
    "bCs",
    "bdr",
    "between",
    "bidi",
    "bidiVisual",
    "binData",
    "bottom",
    "br",
    "cantSplit",
    "caps",
    "col",
    "color",
    "cols",
    "contextualSpacing",
    "continuationSeparator",
    "cr",
    "cs",
    "delText",
    "divId",
    "docGrid",
    "dstrike",
    "eastAsianLayout",
    "effect",
    "em",
    "emboss",
    "endnoteRef",
    "fitText",
    "fldChar",
    "fldSimple",
    "footnoteRef",
    "formProt",
    "framePr",
    "ftr",
    "gridAfter",
    "gridBefore",
    "gridCol",
    "gridSpan",
    "hdr",
    "hidden",
    "highlight",
    "hMerge",
    "i",
    "iCs",
    "ilvl",
    "imprint",
    "ind",
    "insideH",
    "insideV",
    "instrText",
    "isLgl",
    "jc",
    "keepLines",
    "keepNext",
    "kern",
    "kinsoku",
    "lang",
    "left",
    "legacy",
    "link",
    "lnNumType",
    "locked",
    "lvl",
    "lvlJc",
    "lvlOverride",
    "lvlRestart",
    "lvlText",
    "mirrorIndents",
    "name",
    "next",
    "noBreakHyphen",
    "noEndnote",
    "noProof",
    "noWrap",
    "outline",
    "outlineLvl",
    "overflowPunct",
    "p",
    "pageBreakBefore",
    "paperSrc",
    "pBdr",
    "pgBorders",
    "pgMar",
    "pgNum",
    "pgNumType",
    "pgSz",
    "position",
    "pPr",
    "pStyle",
    "qFormat",
    "r",
    "rFonts",
    "right",
    "rPr",
    "rStyle",
    "rtl",
    "rtlGutter",
    "sectPr",
    "semiHidden",
    "separator",
    "shadow",
    "shd",
    "smallCaps",
    "snapToGrid",
    "softHyphen",
    "spacing",
    "specVanish",
    "start",
    "startOverride",
    "strike",
    "style",
    "suff",
    "suppressAutoHyphens",
    "suppressLineNumbers",
    "sym",
    "sz",
    "szCs",
    "t",
    "tab",
    "tabs",
    "tbl",
    "tblBorders",
    "tblCellMar",
    "tblCellSpacing",
    "tblGrid",
    "tblHeader",
    "tblInd",
    "tblLayout",
    "tblOverlap",
    "tblpPr",
    "tblPr",
    "tblStyle",
    "tblStyleColBandSize",
    "tblStylePr",
    "tblStyleRowBandSize",
    "tblW",
    "tc",
    "tcBorders",
    "tcFitText",
    "tcMar",
    "tcPr",
    "tcW",
    "textAlignment",
    "textboxTightWrap",
    "textDirection",
    "titlePg",
    "tl2br",
    "top",
    "topLinePunct",
    "tr",
    "tr2bl",
    "trHeight",
    "trPr",
    "type",
    "u",
    "vAlign",
    "vanish",
    "vertAlign",
    "vMerge",
    "w",
    "wAfter",
    "wBefore",
    "webHidden",
    "widowControl",
    "wordWrap",
};

// Property elements whose "w:val" is a toggle, by their OOXML local name.
constexpr std::array<std::string_view, 45> kBooleanProperties = {
    "b",
    "i",
    "cs",
    "bCs",
    "iCs",
    "rtl",
    "caps",
    "bidi",
    "isLgl",
    "strike",
    "shadow",
    "emboss",
    "vanish",
    "noWrap",
    "hidden",
    "locked",
    "dstrike",
    "outline",
    "imprint",
    "noProof",
    "qFormat",
    "kinsoku",
    "titlePg",
    "keepNext",
    "wordWrap",
    "smallCaps",
    "webHidden",
    "keepLines",
    "tblHeader",
    "cantSplit",
    "tcFitText",
    "snapToGrid",
    "specVanish",
    "semiHidden",
    "autoSpaceDE",
    "autoSpaceDN",
    "widowControl",
    "topLinePunct",
    "overflowPunct",
    "mirrorIndents",
    "adjustRightInd",
    "pageBreakBefore",
    "contextualSpacing",
    "suppressLineNumbers",
    "suppressAutoHyphens",
};

constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"bCs", "b-cs"},
    {"iCs", "i-cs"},
    {"szCs", "sz-cs"},
    {"hAnsi", "h-ansi"},
    {"hRule", "h-rule"},
    {"vMerge", "vmerge"},
    {"hMerge", "hmerge"},
    {"eastAsia", "fareast"},
    {"lineRule", "line-rule"},
    {"firstLine", "first-line"},
    {"linePitch", "line-pitch"},
    {"leftChars", "left-chars"},
    {"rightChars", "right-chars"},
    {"hangingChars", "hanging-chars"},
    {"firstLineChars", "first-line-chars"},
};

constexpr std::pair<std::string_view, std::string_view> kNumberFormats[] = {
    {"upperRoman", "1"},
    {"lowerRoman", "2"},
    {"upperLetter", "3"},
    {"lowerLetter", "4"},
    {"ordinal", "5"},
    {"cardinalText", "6"},
    {"ordinalText", "7"},
    {"chicago", "9"},
    {"decimalFullWidth", "14"},
    {"decimalHalfWidth", "15"},
    {"decimalEnclosedCircle", "18"},
    {"decimalZero", "22"},
    {"bullet", "23"},
    {"ganada", "24"},
    {"chosung", "25"},
    {"decimalEnclosedFullstop", "26"},
    {"decimalEnclosedParen", "27"},
    {"none", "255"},
};

bool carried_local_name(std::string_view name) {
  static const std::unordered_set<std::string_view> set(kCarriedNames.begin(), kCarriedNames.end());
  return set.contains(name);
}

bool boolean_property(std::string_view name) {
  static const std::unordered_set<std::string_view> set(kBooleanProperties.begin(), kBooleanProperties.end());
  return set.contains(name);
}

std::pair<std::string_view, std::string_view> split_name(std::string_view name) {
  const auto colon = name.find(':');
  if (colon == std::string_view::npos)
    return {{}, name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

bool is_vml_family(std::string_view name) {
  return name.starts_with("v:") || name.starts_with("o:") || name.starts_with("w10:");
}

std::string ascii_lower(std::string_view s) {
  std::string out(s);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string toggle_value(std::string_view v) {
  if (v == "1" || v == "on" || v == "true")
    return "on";
  if (v == "0" || v == "off" || v == "false")
    return "off";
  return std::string(v);
}

const XmlElement* first_child(const XmlElement& e, std::string_view name) {
  return e.child(name);
}

XmlNode node(XmlElement e) {
  return XmlNode{std::move(e)};
}

Nodes revision(WordmlContext& ctx,
               const XmlElement& e,
               const Relationships& rels,
               std::string_view parent,
               std::size_t depth,
               std::string_view type) {
  const auto id = e.attr("w:id").value_or("");
  Attrs extra;
  if (const auto author = e.attr("w:author"))
    extra.emplace_back("aml:author", *author);
  if (const auto date = e.attr("w:date"))
    extra.emplace_back("aml:createdate", *date);
  const auto number = ctx.annotation_id(AnnotationKind::Revision, id);
  Nodes content = export_children(ctx, e, rels, parent, depth);
  Nodes out;
  out.push_back(node(make_annotation(number, std::move(extra), type, std::move(content))));
  return out;
}

Nodes range_mark(WordmlContext& ctx, const XmlElement& e, AnnotationKind kind, std::string_view type) {
  const auto id = e.attr("w:id");
  if (!id)
    return {};
  Attrs extra;
  if (type == "Word.Bookmark.Start")
    extra.emplace_back("w:name", e.attr("w:name").value_or(""));
  Nodes out;
  out.push_back(node(make_annotation(ctx.annotation_id(kind, *id), std::move(extra), type, std::nullopt)));
  return out;
}

Nodes hyperlink(WordmlContext& ctx, const XmlElement& e, const Relationships& rels, std::size_t depth) {
  XmlElement out{"w:hlink", {}, {}};
  if (const auto id = e.attr("r:id")) {
    const auto it = std::ranges::find(rels.list, *id, &Relationship::id);
    if (it != rels.list.end() && it->external)
      out.attrs.emplace_back("w:dest", it->target);
  }
  constexpr std::pair<std::string_view, std::string_view> kCarried[] = {
      {"w:anchor", "w:bookmark"}, {"w:tooltip", "w:screenTip"}, {"w:tgtFrame", "w:target"}};
  for (const auto& [from, to] : kCarried)
    if (const auto v = e.attr(from))
      out.attrs.emplace_back(to, *v);
  out.children = export_children(ctx, e, rels, "w:hlink", depth);
  Nodes nodes;
  nodes.push_back(node(std::move(out)));
  return nodes;
}

Nodes carried(WordmlContext& ctx, const XmlElement& e, const Relationships& rels, std::size_t depth) {
  XmlElement out{export_name(e.name), export_attributes(e), {}};
  if (e.name == "v:imagedata") {
    auto id = e.attr("r:id");
    if (!id)
      id = e.attr("r:pict");
    if (!id)
      return {};
    const auto target = rel_target(rels, *id);
    if (!target)
      return {};
    auto name = ctx.embed_picture(*target);
    if (!name)
      return {};
    std::erase_if(out.attrs, [](const auto& a) { return a.first == "src"; });
    out.attrs.emplace_back("src", std::move(*name));
  }
  out.children = export_children(ctx, e, rels, e.name, depth);
  Nodes nodes;
  nodes.push_back(node(std::move(out)));
  return nodes;
}

bool carried_by_general_rule(std::string_view name) {
  const auto [prefix, local] = split_name(name);
  if (prefix == "w10" || prefix == "o" || prefix == "v")
    return true;
  return prefix == "w" && carried_local_name(local);
}

}  // namespace

std::int64_t WordmlContext::annotation_id(AnnotationKind kind, std::string_view source_id) {
  const auto [it, fresh] = annotation_ids.try_emplace({kind, std::string(source_id)}, next_annotation);
  if (fresh && next_annotation < std::numeric_limits<std::int64_t>::max())
    ++next_annotation;
  return it->second;
}

XmlElement make_annotation(std::int64_t id,
                           Attrs extra,
                           std::string_view type,
                           std::optional<Nodes> content) {
  XmlElement out{"aml:annotation", {}, {}};
  out.attrs.emplace_back("aml:id", std::to_string(id));
  for (auto& a : extra)
    out.attrs.push_back(std::move(a));
  out.attrs.emplace_back("w:type", std::string(type));
  if (content)
    out.children.push_back(node(XmlElement{"aml:content", {}, std::move(*content)}));
  return out;
}

Nodes export_children(WordmlContext& ctx,
                      const XmlElement& e,
                      const Relationships& rels,
                      std::string_view parent,
                      std::size_t depth) {
  Nodes out;
  for (const auto& c : e.children) {
    if (const auto* t = c.text()) {
      out.push_back(XmlNode{*t});
      continue;
    }
    for (auto& n : export_element(ctx, *c.element(), rels, parent, depth + 1))
      out.push_back(std::move(n));
  }
  return out;
}

Nodes export_element(WordmlContext& ctx,
                     const XmlElement& e,
                     const Relationships& rels,
                     std::string_view parent,
                     std::size_t depth) {
  if (depth > kMaxDepth)
    return {};
  const std::string_view name = e.name;
  const bool in_props = parent == "w:rPr" || parent == "w:trPr";
  if (name == "w:sdt") {
    const auto* content = first_child(e, "w:sdtContent");
    return content ? export_children(ctx, *content, rels, parent, depth) : Nodes{};
  }
  if (name == "mc:AlternateContent") {
    const auto* fallback = first_child(e, "mc:Fallback");
    return fallback ? export_children(ctx, *fallback, rels, parent, depth) : Nodes{};
  }
  if (name == "w:ins" || name == "w:moveTo")
    return in_props ? Nodes{} : revision(ctx, e, rels, parent, depth, "Word.Insertion");
  if (name == "w:del" || name == "w:moveFrom")
    return in_props ? Nodes{} : revision(ctx, e, rels, parent, depth, "Word.Deletion");
  if (name == "w:bookmarkStart")
    return range_mark(ctx, e, AnnotationKind::Bookmark, "Word.Bookmark.Start");
  if (name == "w:bookmarkEnd")
    return range_mark(ctx, e, AnnotationKind::Bookmark, "Word.Bookmark.End");
  if (name == "w:commentRangeStart")
    return range_mark(ctx, e, AnnotationKind::Comment, "Word.Comment.Start");
  if (name == "w:commentRangeEnd")
    return range_mark(ctx, e, AnnotationKind::Comment, "Word.Comment.End");
  if (name == "w:commentReference")
    return export_comment_reference(ctx, e, depth);
  if (name == "w:footnoteReference" || name == "w:endnoteReference")
    return export_note_reference(ctx, e, depth);
  if (name == "w:sectPr") {
    Nodes out;
    out.push_back(node(export_section(ctx, e, rels, depth)));
    return out;
  }
  if (name == "w:hyperlink")
    return hyperlink(ctx, e, rels, depth);
  if (name == "w:pict") {
    Nodes converted = export_children(ctx, e, rels, "w:pict", depth);
    Nodes children = std::exchange(ctx.pending_pictures, {});
    for (auto& c : converted)
      children.push_back(std::move(c));
    Nodes out;
    out.push_back(node(XmlElement{"w:pict", {}, std::move(children)}));
    return out;
  }
  if (name == "w:drawing")
    return export_drawing(ctx, e, rels);
  if (name == "w:object" || name == "w:txbxContent")
    return {};
  Nodes out;
  if (name == "w:numPr" && parent == "w:pPr") {
    out.push_back(node(export_num_pr(e)));
    return out;
  }
  if (name == "w:numFmt" && parent == "w:lvl") {
    out.push_back(node(export_num_fmt(e)));
    return out;
  }
  if (name == "w:tblLook") {
    if (const auto v = e.attr("w:val"))
      out.push_back(node(export_tbl_look(*v)));
    return out;
  }
  if (!carried_by_general_rule(name))
    return {};
  return carried(ctx, e, rels, depth);
}

std::string export_name(std::string_view name) {
  if (!name.starts_with("w:"))
    return std::string(name);
  const std::string_view local = name.substr(2);
  for (const auto& [from, to] : kNames)
    if (local == from)
      return "w:" + std::string(to);
  return std::string(name);
}

Attrs export_attributes(const XmlElement& e) {
  const bool vml = is_vml_family(e.name);
  const auto [element_prefix, element_local] = split_name(e.name);
  const bool toggle = element_prefix == "w" && boolean_property(element_local);
  const bool style = e.name == "w:style";
  Attrs out;
  for (const auto& [name, value] : e.attrs) {
    const auto [prefix, local] = split_name(name);
    if (prefix.empty() || prefix == "o" || prefix == "v" || prefix == "w10") {
      if (vml)
        out.emplace_back(name, value);
      continue;
    }
    if (prefix == "xml") {
      if (local == "space")
        out.emplace_back(name, value);
      continue;
    }
    if (prefix != "w")
      continue;
    const std::string lower = ascii_lower(local);
    if ((lower.size() >= 4 && lower.starts_with("rsid")) || lower.find("theme") != std::string::npos)
      continue;
    std::string exported = export_name(name);
    const bool normalise = (toggle && exported == "w:val") ||
                           (style && (exported == "w:default" || exported == "w:customStyle"));
    out.emplace_back(std::move(exported), normalise ? toggle_value(value) : value);
  }
  return out;
}

XmlElement export_num_pr(const XmlElement& e) {
  XmlElement out{"w:listPr", {}, {}};
  if (const auto* ilvl = e.child("w:ilvl"))
    if (const auto v = ilvl->attr("w:val"))
      out.children.push_back(node(XmlElement{"w:ilvl", {{"w:val", std::string(*v)}}, {}}));
  if (const auto* num = e.child("w:numId"))
    if (const auto v = num->attr("w:val"))
      out.children.push_back(node(XmlElement{"w:ilfo", {{"w:val", std::string(*v)}}, {}}));
  return out;
}

XmlElement export_num_fmt(const XmlElement& e) {
  std::string_view code = "0";
  if (const auto v = e.attr("w:val"))
    for (const auto& [format, number] : kNumberFormats)
      if (*v == format)
        code = number;
  return XmlElement{"w:nfc", {{"w:val", std::string(code)}}, {}};
}

XmlElement export_tbl_look(std::string_view val) {
  return XmlElement{"w:tblLook", {{"w:val", std::string(val)}}, {}};
}

}  // namespace scrivlane_docx::wordml2003
