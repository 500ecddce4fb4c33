#include "scrivlane/docx/wordml2003/reader.h"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <unordered_map>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/base64.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx::wordml2003 {
namespace {

constexpr std::string_view kTarget = "scrivlane_docx::wordml2003";
constexpr std::string_view kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::size_t kMaxDepth = 256;
constexpr std::uint64_t kMaxStories = 50'000;
constexpr std::size_t kMaxPictures = 4'096;
constexpr std::size_t kMaxPictureText = 357'913'943;
constexpr std::uint64_t kMaxPictureBytes = 536'870'912;

using Nodes = std::vector<XmlNode>;
using Attrs = std::vector<std::pair<std::string, std::string>>;

const std::vector<Namespace>& extra_namespaces() {
  static const std::vector<Namespace> extra = {
      {"w", "http://schemas.microsoft.com/office/word/2003/wordml"},
      {"wx", "http://schemas.microsoft.com/office/word/2003/auxHint"},
      {"aml", "http://schemas.microsoft.com/aml/2001/core"},
  };
  return extra;
}

bool known_prefix(std::string_view prefix) {
  if (prefix == "xml")
    return true;
  const auto& known = known_namespaces();
  for (std::size_t i = 0; i < kRootNamespaceCount; ++i)
    if (known[i].prefix == prefix)
      return true;
  return false;
}

std::string_view prefix_of(std::string_view name) {
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view{} : name.substr(0, colon);
}

Attrs convert_attrs(const Attrs& attrs) {
  Attrs out;
  for (const auto& [n, v] : attrs) {
    const std::string_view prefix = prefix_of(n);
    if (n.find(':') == std::string::npos || known_prefix(prefix))
      out.emplace_back(convert_name(n), v);
  }
  return out;
}

XmlElement element(std::string name, Attrs attrs = {}, Nodes children = {}) {
  XmlElement e;
  e.name = std::move(name);
  e.attrs = std::move(attrs);
  e.children = std::move(children);
  return e;
}

XmlElement val_element(std::string name, std::string value) {
  return element(std::move(name), {{"w:val", std::move(value)}});
}

Attrs root_attrs() {
  Attrs a;
  for (auto& [n, v] : root_namespaces())
    a.emplace_back(std::move(n), std::move(v));
  return a;
}

std::string num_format(std::optional<std::string_view> val) {
  std::string_view v = val ? *val : "";
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.front() == '\n' || v.front() == '\r'))
    v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\n' || v.back() == '\r'))
    v.remove_suffix(1);
  if (v.starts_with('+'))
    v.remove_prefix(1);
  std::uint64_t n = 0;
  if (v.empty())
    return "decimal";
  for (const char c : v) {
    if (c < '0' || c > '9')
      return "decimal";
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    if (n > UINT32_MAX)
      return "decimal";
  }
  static const std::map<std::uint64_t, std::string_view> kFormats = {{1, "upperRoman"},
                                                                     {2, "lowerRoman"},
                                                                     {3, "upperLetter"},
                                                                     {4, "lowerLetter"},
                                                                     {5, "ordinal"},
                                                                     {6, "cardinalText"},
                                                                     {7, "ordinalText"},
                                                                     {9, "chicago"},
                                                                     {14, "decimalFullWidth"},
                                                                     {15, "decimalHalfWidth"},
                                                                     {18, "decimalEnclosedCircle"},
                                                                     {19, "decimalFullWidth"},
                                                                     {22, "decimalZero"},
                                                                     {23, "bullet"},
                                                                     {24, "ganada"},
                                                                     {25, "chosung"},
                                                                     {26, "decimalEnclosedFullstop"},
                                                                     {27, "decimalEnclosedParen"},
                                                                     {255, "none"}};
  auto it = kFormats.find(n);
  return it == kFormats.end() ? "decimal" : std::string(it->second);
}

struct Conversion {
  std::vector<Relationships> rels = std::vector<Relationships>(4);
  std::vector<XmlElement> footnotes, endnotes, comments;
  std::vector<std::pair<std::string, XmlElement>> headers_footers;
  std::unordered_map<std::string, std::string> pictures;
  std::map<std::string, std::string> parts;
  std::int64_t next_note = 1;
  std::uint64_t stories = 0;
  std::vector<std::pair<std::string, std::string>> overrides;

  Nodes convert_children(const XmlElement& e, std::size_t owner, std::size_t depth);
  Nodes convert_element(const XmlElement& e, std::size_t owner, std::size_t depth);
  Nodes convert_note(const XmlElement& e, std::size_t depth);
  Nodes convert_annotation(const XmlElement& e, std::size_t owner, std::size_t depth);
  XmlElement convert_sect_pr(const XmlElement& e, std::size_t owner, std::size_t depth);
  DocxResult<void> collect_pictures(const XmlElement& e, std::size_t depth, std::uint64_t& total);
  void write_part(const std::string& name, const XmlElement& root) {
    std::string out(xml_declaration());
    root.write_xml(out, 0);
    parts[name] = std::move(out);
  }
  void write_part_rels(std::string_view file, std::size_t owner) {
    if (rels[owner].list.empty())
      return;
    parts[fmt::format("word/_rels/{}.rels", file)] = rels[owner].to_xml();
  }
};

Nodes Conversion::convert_children(const XmlElement& e, std::size_t owner, std::size_t depth) {
  Nodes out;
  for (const auto& c : e.children) {
    if (const auto* t = c.text()) {
      out.push_back(XmlNode{*t});
      continue;
    }
    for (auto& n : convert_element(*c.element(), owner, depth + 1))
      out.push_back(std::move(n));
  }
  return out;
}

Nodes one(XmlElement e) {
  Nodes n;
  n.push_back(XmlNode{std::move(e)});
  return n;
}

Nodes Conversion::convert_element(const XmlElement& e, std::size_t owner, std::size_t depth) {
  if (depth > kMaxDepth)
    return {};
  const std::string_view n = e.name;
  if (n == "w:nfc")
    return one(val_element("w:numFmt", num_format(e.attr("w:val"))));
  if (n == "wx:sect" || n == "wx:sub-section" || n == "wx:pBdrGroup")
    return convert_children(e, owner, depth);
  if (n == "w:fonts" || n == "w:docPr" || n == "w:lists" || n == "w:styles" || n == "w:binData" ||
      n == "w:latentStyles" || n == "w:versionOfBuiltInStyleNames")
    return {};
  if (n == "w:hlink") {
    Attrs a;
    if (auto dest = e.attr("w:dest"); dest && !dest->empty())
      a.emplace_back("r:id", rels[owner].add(std::string(kRel) + "hyperlink", *dest, true));
    static constexpr std::pair<std::string_view, std::string_view> kMap[] = {
        {"w:bookmark", "w:anchor"}, {"w:screenTip", "w:tooltip"}, {"w:target", "w:tgtFrame"}};
    for (const auto& [from, to] : kMap)
      if (auto v = e.attr(from))
        a.emplace_back(std::string(to), std::string(*v));
    return one(element("w:hyperlink", std::move(a), convert_children(e, owner, depth)));
  }
  if (n == "w:listPr") {
    Nodes c;
    if (const auto* ilvl = e.child("w:ilvl"))
      if (auto v = ilvl->attr("w:val"))
        c.push_back(XmlNode{val_element("w:ilvl", std::string(*v))});
    if (const auto* ilfo = e.child("w:ilfo"))
      if (auto v = ilfo->attr("w:val"))
        c.push_back(XmlNode{val_element("w:numId", std::string(*v))});
    return one(element("w:numPr", {}, std::move(c)));
  }
  if (n == "w:sectPr")
    return one(convert_sect_pr(e, owner, depth));
  if (n == "w:footnote" || n == "w:endnote")
    return convert_note(e, depth);
  if (n == "aml:annotation")
    return convert_annotation(e, owner, depth);

  const std::string_view prefix = prefix_of(n);
  if (!prefix.empty() && !known_prefix(prefix))
    return {};
  XmlElement out = element(convert_name(n), convert_attrs(e.attrs), convert_children(e, owner, depth));
  if (out.name == "v:imagedata" && !pictures.empty())
    if (auto src = e.attr("src"))
      if (auto it = pictures.find(std::string(*src)); it != pictures.end()) {
        const std::string id = rels[owner].add(std::string(kRel) + "image", it->second, false);
        std::erase_if(out.attrs, [](const auto& a) { return a.first == "r:id"; });
        out.attrs.emplace_back("r:id", id);
      }
  if (out.name == "w:style")
    for (auto& [an, av] : out.attrs)
      if (an == "w:default" && av == "on")
        av = "1";
  return one(std::move(out));
}

Nodes Conversion::convert_note(const XmlElement& e, std::size_t depth) {
  if (e.attr("w:type") || stories >= kMaxStories)
    return {};
  ++stories;
  const std::string id = std::to_string(next_note);
  if (next_note < INT64_MAX)
    ++next_note;
  const bool foot = e.name == "w:footnote";
  XmlElement note = element(e.name, {{"w:id", id}}, convert_children(e, foot ? 1 : 2, depth));
  (foot ? footnotes : endnotes).push_back(std::move(note));
  return one(element(foot ? "w:footnoteReference" : "w:endnoteReference", {{"w:id", id}}));
}

Nodes Conversion::convert_annotation(const XmlElement& e, std::size_t owner, std::size_t depth) {
  std::string id = "0";
  if (auto raw = e.attr("aml:id")) {
    std::string_view v = *raw;
    std::string_view digits = v.starts_with('+') || v.starts_with('-') ? v.substr(1) : v;
    std::int64_t parsed = 0;
    const bool all_digits = !digits.empty() && std::all_of(digits.begin(), digits.end(),
                                                           [](char c) { return c >= '0' && c <= '9'; });
    if (all_digits &&
        std::from_chars(v.data() + (v.starts_with('+') ? 1 : 0), v.data() + v.size(), parsed).ec ==
            std::errc())
      id = std::string(v);
  }
  const std::string_view type = e.attr("w:type").value_or("");
  auto revision_attrs = [&] {
    Attrs a = {{"w:id", id}};
    if (auto v = e.attr("aml:author"))
      a.emplace_back("w:author", std::string(*v));
    if (auto v = e.attr("aml:createdate"))
      a.emplace_back("w:date", std::string(*v));
    return a;
  };
  auto content = [&](std::size_t index) {
    const XmlElement* c = e.child("aml:content");
    return c ? convert_children(*c, index, depth + 1) : Nodes{};
  };
  if (type == "Word.Insertion" || type == "Word.Deletion")
    return one(element(type == "Word.Insertion" ? "w:ins" : "w:del", revision_attrs(), content(owner)));
  if (type == "Word.Comment") {
    if (stories >= kMaxStories)
      return {};
    ++stories;
    Attrs a = revision_attrs();
    if (auto v = e.attr("w:initials"))
      a.emplace_back("w:initials", std::string(*v));
    comments.push_back(element("w:comment", std::move(a), content(3)));
    return one(element("w:commentReference", {{"w:id", id}}));
  }
  if (type == "Word.Comment.Start")
    return one(element("w:commentRangeStart", {{"w:id", id}}));
  if (type == "Word.Comment.End")
    return one(element("w:commentRangeEnd", {{"w:id", id}}));
  if (type == "Word.Bookmark.Start")
    return one(
        element("w:bookmarkStart", {{"w:id", id}, {"w:name", std::string(e.attr("w:name").value_or(""))}}));
  if (type == "Word.Bookmark.End")
    return one(element("w:bookmarkEnd", {{"w:id", id}}));
  return {};
}

XmlElement Conversion::convert_sect_pr(const XmlElement& e, std::size_t owner, std::size_t depth) {
  Nodes refs, others;
  for (const auto& c : e.children) {
    const XmlElement* child = c.element();
    if (!child)
      continue;
    const bool header = child->name == "w:hdr";
    if (header || child->name == "w:ftr") {
      if (stories >= kMaxStories)
        continue;
      ++stories;
      const std::string_view type = child->attr("w:type").value_or("");
      const std::string kind = type == "first" || type == "even" ? std::string(type) : "default";
      const std::size_t n = headers_footers.size();
      rels.emplace_back();
      Nodes content = convert_children(*child, 4 + n, depth + 1);
      const std::string file = fmt::format("{}{}.xml", header ? "header" : "footer", n + 1);
      headers_footers.emplace_back(file, element(child->name, root_attrs(), std::move(content)));
      const std::string id = rels[owner].add(std::string(kRel) + (header ? "header" : "footer"), file, false);
      refs.push_back(XmlNode{
          element(header ? "w:headerReference" : "w:footerReference", {{"w:type", kind}, {"r:id", id}})});
      continue;
    }
    for (auto& node : convert_element(*child, owner, depth + 1))
      others.push_back(std::move(node));
  }
  for (auto& o : others)
    refs.push_back(std::move(o));
  return element("w:sectPr", convert_attrs(e.attrs), std::move(refs));
}

std::string picture_extension(std::string_view data, std::string_view name) {
  if (data.size() >= 4 && data.starts_with("\x89PNG"))
    return "png";
  if (data.size() >= 2 && data.starts_with("\xFF\xD8"))
    return "jpeg";
  if (data.size() >= 4 && data.starts_with("GIF8"))
    return "gif";
  if (data.size() >= 2 && data.starts_with("BM"))
    return "bmp";
  if (data.size() >= 44 && data.substr(40, 4) == " EMF")
    return "emf";
  if (data.size() >= 4 &&
      (data.starts_with("\xD7\xCD\xC6\x9A") || data.starts_with(std::string_view("\x01\x00\x09\x00", 4))))
    return "wmf";
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos)
    return "bin";
  std::string ext(name.substr(dot + 1));
  for (auto& c : ext)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  const bool ok = !ext.empty() && ext.size() <= 5 && ext != "rels" && ext != "xml" &&
                  std::all_of(ext.begin(), ext.end(),
                              [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
  return ok ? ext : "bin";
}

DocxResult<void> Conversion::collect_pictures(const XmlElement& e, std::size_t depth, std::uint64_t& total) {
  if (depth > kMaxDepth)
    return {};
  for (const auto& c : e.children) {
    const XmlElement* child = c.element();
    if (!child)
      continue;
    if (child->name != "w:binData") {
      if (auto r = collect_pictures(*child, depth + 1, total); !r)
        return r;
      continue;
    }
    const auto name = child->attr("w:name");
    if (!name || pictures.contains(std::string(*name)) || pictures.size() >= kMaxPictures)
      continue;
    std::string text;
    for (const char ch : child->text())
      if (ch != ' ' && ch != '\t' && ch != '\n' && ch != '\f' && ch != '\r')
        text += ch;
    if (text.size() > kMaxPictureText)
      return std::unexpected(
          DocxError::limit(fmt::format("picture {} is larger than the size limit", *name)));
    while (text.ends_with('='))
      text.pop_back();
    auto data = base64_decode_unpadded(text);
    if (!data) {
      warn(kTarget, fmt::format("wordml2003: skipping picture {}: invalid base64", *name));
      continue;
    }
    total = total + data->size() < total ? UINT64_MAX : total + data->size();
    if (total > kMaxPictureBytes)
      return std::unexpected(DocxError::limit("pictures larger than the size limit"));
    const std::string target =
        fmt::format("media/image{}.{}", pictures.size() + 1, picture_extension(*data, *name));
    parts["word/" + target] = std::move(*data);
    pictures.emplace(std::string(*name), target);
  }
  return {};
}

std::string content_type_of_picture(std::string_view ext) {
  if (ext == "png")
    return "image/png";
  if (ext == "jpeg" || ext == "jpg")
    return "image/jpeg";
  if (ext == "gif")
    return "image/gif";
  if (ext == "bmp")
    return "image/bmp";
  if (ext == "emf")
    return "image/x-emf";
  if (ext == "wmf")
    return "image/x-wmf";
  return "application/octet-stream";
}

}  // namespace

std::string convert_name(std::string_view name) {
  if (name.size() < 2 || !name.starts_with("w:"))
    return std::string(name);
  if (name == "w:vmerge")
    return "w:vMerge";
  if (name == "w:hmerge")
    return "w:hMerge";
  if (name == "w:fareast")
    return "w:eastAsia";
  std::string out = "w:";
  bool upper = false;
  for (std::size_t i = 2; i < name.size();) {
    if (name[i] == '-') {
      upper = true;
      ++i;
      continue;
    }
    std::size_t len = 1;
    const char32_t c = scrivlane_doc::utf8::decode(name, i, len);
    if (upper) {
      // The full mapping may give more than one character.
      UChar buf[8];
      UErrorCode status = U_ZERO_ERROR;
      UChar src[2];
      int32_t src_len = 0;
      U16_APPEND_UNSAFE(src, src_len, static_cast<UChar32>(c));
      const int32_t n = u_strToUpper(buf, 8, src, src_len, "", &status);
      if (U_SUCCESS(status)) {
        for (int32_t k = 0; k < n;) {
          UChar32 cp;
          U16_NEXT(buf, k, n, cp);
          scrivlane_doc::utf8::append(out, static_cast<char32_t>(cp));
        }
      } else {
        out.append(name.substr(i, len));
      }
      upper = false;
    } else {
      out.append(name.substr(i, len));
    }
    i += len;
  }
  return out;
}

DocxResult<Package> to_package(std::string_view bytes) {
  auto root = parse_xml_tree(bytes, extra_namespaces(), false);
  if (!root)
    return std::unexpected(root.error());
  if (root->name != "w:wordDocument")
    return std::unexpected(DocxError::not_word(fmt::format("root element is {}", root->name)));
  Conversion c;
  std::uint64_t total = 0;
  if (auto r = c.collect_pictures(*root, 0, total); !r)
    return std::unexpected(r.error());

  Nodes body;
  if (const XmlElement* b = root->child("w:body"))
    body = c.convert_children(*b, 0, 1);
  // The body's last section properties go behind everything else; other top-level ones are dropped.
  const auto is_sect = [](const XmlNode& n) { return n.element() && n.element()->name == "w:sectPr"; };
  if (auto last = std::find_if(body.rbegin(), body.rend(), is_sect); last != body.rend()) {
    XmlNode kept = std::move(*last);
    std::erase_if(body,
                  [&](const XmlNode& n) { return is_sect(n) || (n.element() && n.element()->name.empty()); });
    body.push_back(std::move(kept));
  }
  XmlElement document = element("w:document", root_attrs(), one(element("w:body", {}, std::move(body))));

  Nodes styles;
  if (const XmlElement* fonts = root->child("w:fonts"))
    if (const XmlElement* defaults = fonts->child("w:defaultFonts"))
      styles.push_back(XmlNode{element(
          "w:docDefaults", {},
          one(element(
              "w:rPrDefault", {},
              one(element("w:rPr", {}, one(element("w:rFonts", convert_attrs(defaults->attrs))))))))});
  if (const XmlElement* s = root->child("w:styles"))
    s->for_each_child([&](const XmlElement& style) {
      if (style.name != "w:style")
        return;
      for (auto& n : c.convert_element(style, 0, 2))
        styles.push_back(std::move(n));
    });
  c.write_part("word/styles.xml", element("w:styles", root_attrs(), std::move(styles)));
  c.rels[0].add(std::string(kRel) + "styles", "styles.xml", false);
  c.overrides.emplace_back("/word/styles.xml", "styles");

  if (const XmlElement* lists = root->child("w:lists")) {
    Nodes numbering;
    lists->for_each_child([&](const XmlElement& def) {
      if (def.name != "w:listDef")
        return;
      const auto id = def.attr("w:listDefId");
      if (!id)
        return;
      Nodes children;
      def.for_each_child([&](const XmlElement& ch) {
        if (ch.name == "w:lsid")
          children.push_back(XmlNode{val_element("w:nsid", std::string(ch.attr("w:val").value_or("")))});
        else if (ch.name == "w:listStyleLink")
          children.push_back(
              XmlNode{val_element("w:numStyleLink", std::string(ch.attr("w:val").value_or("")))});
        else if (ch.name == "w:plt") {
          const auto v = ch.attr("w:val");
          children.push_back(
              XmlNode{val_element("w:multiLevelType", v == "HybridMultilevel" ? "hybridMultilevel"
                                                      : v == "SingleLevel"    ? "singleLevel"
                                                                              : "multilevel")});
        } else {
          for (auto& n : c.convert_element(ch, 0, 2))
            children.push_back(std::move(n));
        }
      });
      numbering.push_back(
          XmlNode{element("w:abstractNum", {{"w:abstractNumId", std::string(*id)}}, std::move(children))});
    });
    lists->for_each_child([&](const XmlElement& list) {
      if (list.name != "w:list")
        return;
      const auto ilfo = list.attr("w:ilfo");
      const auto ilst = list.child_val("w:ilst");
      if (!ilfo || !ilst)
        return;
      Nodes children = one(val_element("w:abstractNumId", std::string(*ilst)));
      list.for_each_child([&](const XmlElement& o) {
        if (o.name == "w:lvlOverride")
          for (auto& n : c.convert_element(o, 0, 2))
            children.push_back(std::move(n));
      });
      numbering.push_back(XmlNode{element("w:num", {{"w:numId", std::string(*ilfo)}}, std::move(children))});
    });
    c.write_part("word/numbering.xml", element("w:numbering", root_attrs(), std::move(numbering)));
    c.rels[0].add(std::string(kRel) + "numbering", "numbering.xml", false);
    c.overrides.emplace_back("/word/numbering.xml", "numbering");
  }

  struct NotePart {
    std::vector<XmlElement>* list;
    std::string_view root, file;
    std::size_t owner;
    std::string_view type;
  };
  for (const NotePart& p : {NotePart{&c.footnotes, "w:footnotes", "footnotes", 1, "footnotes"},
                            NotePart{&c.endnotes, "w:endnotes", "endnotes", 2, "endnotes"},
                            NotePart{&c.comments, "w:comments", "comments", 3, "comments"}}) {
    if (p.list->empty())
      continue;
    Nodes children;
    for (auto& e : *p.list)
      children.push_back(XmlNode{std::move(e)});
    const std::string file = fmt::format("{}.xml", p.file);
    c.write_part("word/" + file, element(std::string(p.root), root_attrs(), std::move(children)));
    c.write_part_rels(file, p.owner);
    c.rels[0].add(std::string(kRel) + std::string(p.type), file, false);
    c.overrides.emplace_back("/word/" + file, std::string(p.type));
  }
  for (std::size_t n = 0; n < c.headers_footers.size(); ++n) {
    auto& [file, part] = c.headers_footers[n];
    const bool footer = part.name == "w:ftr";
    c.write_part("word/" + file, part);
    c.write_part_rels(file, 4 + n);
    c.overrides.emplace_back("/word/" + file, footer ? "footer" : "header");
  }
  c.write_part("word/document.xml", document);
  c.write_part_rels("document.xml", 0);

  Relationships package_rels;
  package_rels.add(std::string(kRel) + "officeDocument", "word/document.xml", false);
  if (const XmlElement* props = root->child("o:DocumentProperties")) {
    XmlWriter w;
    w.push_str(xml_declaration());
    w.start("cp:coreProperties",
            {{"xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
             {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
             {"xmlns:dcterms", "http://purl.org/dc/terms/"}});
    static constexpr std::pair<std::string_view, std::string_view> kCore[] = {
        {"o:Title", "dc:title"},
        {"o:Subject", "dc:subject"},
        {"o:Author", "dc:creator"},
        {"o:Keywords", "cp:keywords"},
        {"o:Description", "dc:description"},
        {"o:LastAuthor", "cp:lastModifiedBy"},
        {"o:Revision", "cp:revision"},
        {"o:Category", "cp:category"},
        {"o:Created", "dcterms:created"},
        {"o:LastSaved", "dcterms:modified"}};
    for (const auto& [from, to] : kCore)
      if (const XmlElement* e = props->child(from)) {
        std::string text = e->text();
        const std::size_t a = text.find_first_not_of(" \t\n\r"), b = text.find_last_not_of(" \t\n\r");
        if (a != std::string::npos)
          w.text_element(to, {}, text.substr(a, b - a + 1));
      }
    w.end("cp:coreProperties");
    c.parts["docProps/core.xml"] = std::move(w).take();
    package_rels.add("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                     "docProps/core.xml", false);
  }
  c.parts["_rels/.rels"] = package_rels.to_xml();

  XmlWriter t;
  t.push_str(xml_declaration());
  t.start("Types", {{"xmlns", "http://schemas.openxmlformats.org/package/2006/content-types"}});
  t.empty("Default", {{"Extension", "rels"},
                      {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
  t.empty("Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
  std::set<std::string> extensions;
  for (const auto& [name, target] : c.pictures)
    extensions.insert(target.substr(target.rfind('.') + 1));
  for (const auto& ext : extensions)
    t.empty("Default", {{"Extension", ext}, {"ContentType", content_type_of_picture(ext)}});
  t.empty("Override", {{"PartName", "/word/document.xml"},
                       {"ContentType",
                        "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"}});
  for (const auto& [part, suffix] : c.overrides)
    t.empty("Override",
            {{"PartName", part},
             {"ContentType",
              fmt::format("application/vnd.openxmlformats-officedocument.wordprocessingml.{}+xml", suffix)}});
  if (c.parts.contains("docProps/core.xml"))
    t.empty("Override", {{"PartName", "/docProps/core.xml"},
                         {"ContentType", "application/vnd.openxmlformats-package.core-properties+xml"}});
  t.end("Types");
  c.parts["[Content_Types].xml"] = std::move(t).take();

  Package package;
  for (auto& [name, bytes] : c.parts)
    package.insert(name, std::make_shared<const std::string>(std::move(bytes)));
  return package;
}

}  // namespace scrivlane_docx::wordml2003
