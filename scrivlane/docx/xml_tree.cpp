#include "scrivlane/docx/xml_tree.h"

#include <fmt/format.h>

#include <cstring>
#include <unordered_map>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/xml_reader.h"

namespace scrivlane_docx {
namespace {

#define OX "http://schemas.openxmlformats.org"
#define MS "http://schemas.microsoft.com"
#define ST "http://purl.oclc.org"

const std::vector<Namespace> kKnown = {
    {"w", OX "/wordprocessingml/2006/main"},
    {"r", OX "/officeDocument/2006/relationships"},
    {"wp", OX "/drawingml/2006/wordprocessingDrawing"},
    {"a", OX "/drawingml/2006/main"},
    {"c", OX "/drawingml/2006/chart"},
    {"pic", OX "/drawingml/2006/picture"},
    {"mc", OX "/markup-compatibility/2006"},
    {"w14", MS "/office/word/2010/wordml"},
    {"wpi", MS "/office/word/2010/wordprocessingInk"},
    {"w15", MS "/office/word/2012/wordml"},
    {"wp14", MS "/office/word/2010/wordprocessingDrawing"},
    {"wps", MS "/office/word/2010/wordprocessingShape"},
    {"wpg", MS "/office/word/2010/wordprocessingGroup"},
    {"wpc", MS "/office/word/2010/wordprocessingCanvas"},
    {"dgm", OX "/drawingml/2006/diagram"},
    {"dsp", MS "/office/drawing/2008/diagram"},
    {"m", OX "/officeDocument/2006/math"},
    {"v", "urn:schemas-microsoft-com:vml"},
    {"o", "urn:schemas-microsoft-com:office:office"},
    {"w10", "urn:schemas-microsoft-com:office:word"},
    {"cx", MS "/office/drawing/2014/chartex"},
    {"cx1", MS "/office/drawing/2015/9/8/chartex"},
    {"cx2", MS "/office/drawing/2015/10/21/chartex"},
    {"cx3", MS "/office/drawing/2016/5/9/chartex"},
    {"cx4", MS "/office/drawing/2016/5/10/chartex"},
    {"cx5", MS "/office/drawing/2016/5/11/chartex"},
    {"cx6", MS "/office/drawing/2016/5/12/chartex"},
    {"cx7", MS "/office/drawing/2016/5/13/chartex"},
    {"cx8", MS "/office/drawing/2016/5/14/chartex"},
    {"b", OX "/officeDocument/2006/bibliography"},
    {"rel", OX "/package/2006/relationships"},
    {"ct", OX "/package/2006/content-types"},
    {"cp", OX "/package/2006/metadata/core-properties"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
    {"dcterms", "http://purl.org/dc/terms/"},
    {"xsi", "http://www.w3.org/2001/XMLSchema-instance"},
    {"xml", "http://www.w3.org/XML/1998/namespace"},
    {"ep", OX "/officeDocument/2006/extended-properties"},
    {"op", OX "/officeDocument/2006/custom-properties"},
    {"vt", OX "/officeDocument/2006/docPropsVTypes"},
    {"w", ST "/ooxml/wordprocessingml/main"},
    {"r", ST "/ooxml/officeDocument/relationships"},
    {"wp", ST "/ooxml/drawingml/wordprocessingDrawing"},
    {"a", ST "/ooxml/drawingml/main"},
    {"pic", ST "/ooxml/drawingml/picture"},
    {"m", ST "/ooxml/officeDocument/math"},
};

// Known only to the rewrite of "Requires" values.
const std::vector<Namespace> kRequiresOnly = {
    {"w16", MS "/office/word/2018/wordml"},         {"a14", MS "/office/drawing/2010/main"},
    {"w16cex", MS "/office/word/2018/wordml/cex"},  {"w16cid", MS "/office/word/2016/wordml/cid"},
    {"w16se", MS "/office/word/2015/wordml/symex"}, {"w16sdtdh", MS "/office/word/2020/wordml/sdtdatahash"},
};

#undef OX
#undef MS
#undef ST

const std::unordered_map<std::string_view, std::string_view>& known_index() {
  static const auto index = [] {
    std::unordered_map<std::string_view, std::string_view> m;
    for (const auto& ns : kKnown)
      m.emplace(ns.uri, ns.prefix);
    return m;
  }();
  return index;
}

std::string_view conventional_prefix(std::string_view uri, const std::vector<Namespace>& extra) {
  for (const auto& ns : extra)
    if (ns.uri == uri)
      return ns.prefix;
  const auto& index = known_index();
  if (auto it = index.find(uri); it != index.end())
    return it->second;
  return "?";
}

constexpr std::string_view kXmlNamespace = "http://www.w3.org/XML/1998/namespace";

struct Binding {
  std::string_view prefix;  // empty for the default namespace
  std::string uri;
  std::string_view conventional;
  bool bound = true;  // xmlns="" unbinds the default namespace
};

class TreeBuilder {
 public:
  TreeBuilder(const std::vector<Namespace>& extra, bool strict) : extra_(extra), strict_(strict) {}

  DocxResult<XmlElement> run(std::string_view text) {
    XmlTokenizer tok(text, XmlLimits::kAttributes + 1);
    for (;;) {
      auto ev = tok.next();
      if (!ev)
        return std::unexpected(DocxError::malformed(ev.error()));
      using T = XmlEvent::Type;
      switch (ev->type) {
        case T::Eof:
          return finish();
        case T::StartTag:
        case T::EmptyTag:
          if (auto r = start(*ev, tok); !r)
            return std::unexpected(r.error());
          break;
        case T::EndTag:
          if (auto r = end(*ev); !r)
            return std::unexpected(r.error());
          break;
        case T::Text: {
          if (stack_.empty())
            break;
          if (auto bad = find_invalid_utf8(ev->text))
            return std::unexpected(DocxError::malformed(
                fmt::format("invalid UTF-8 in character data at byte {}", ev->begin + *bad)));
          append_text(ev->text);
          break;
        }
        case T::CData:
          if (!stack_.empty())
            append_text(repair_utf8(ev->text));
          break;
        case T::Reference: {
          if (stack_.empty())
            break;
          std::string out;
          if (resolve_reference(ev->name, out))
            append_text(out);
          else if (strict_)
            return std::unexpected(DocxError::malformed("an entity is not defined"));
          break;
        }
        case T::Comment:
        case T::Pi:
        case T::Doctype:
          break;
      }
      if (!strict_ && root_ && stack_.empty())
        return std::move(*root_);
    }
  }

 private:
  struct Open {
    XmlElement element;
    std::size_t bindings = 0;  // how many bindings this element pushed
  };

  const Binding* lookup(std::string_view prefix) const {
    for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it)
      if (it->prefix == prefix)
        return it->bound ? &*it : nullptr;
    return nullptr;
  }

  // The stored name: conventional prefix and local part, or the local part alone.
  std::string qualified(std::string_view raw, bool is_element) const {
    const std::size_t colon = raw.find(':');
    const std::string_view prefix =
        colon == std::string_view::npos ? std::string_view{} : raw.substr(0, colon);
    const std::string_view local = colon == std::string_view::npos ? raw : raw.substr(colon + 1);
    std::string_view conventional;
    bool has_ns = false;
    if (prefix == "xml") {
      conventional = conventional_prefix(kXmlNamespace, extra_);
      has_ns = true;
    } else if (!prefix.empty() || is_element) {
      if (const Binding* b = lookup(prefix)) {
        conventional = b->conventional;
        has_ns = true;
      }
    }
    std::string out;
    if (has_ns) {
      out.reserve(conventional.size() + 1 + local.size());
      out += conventional;
      out += ':';
    }
    if (find_invalid_utf8(local))
      out += repair_utf8(local);
    else
      out += local;
    return out;
  }

  std::string rewrite_requires(std::string_view value) const {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < value.size()) {
      while (i < value.size() &&
             (value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\r'))
        ++i;
      const std::size_t s = i;
      while (i < value.size() &&
             !(value[i] == ' ' || value[i] == '\t' || value[i] == '\n' || value[i] == '\r'))
        ++i;
      if (i > s) {
        if (tokens.size() == XmlLimits::kRequiresTokens || i - s > XmlLimits::kRequiresTokenBytes)
          return "?";
        tokens.push_back(value.substr(s, i - s));
      }
    }
    std::string out;
    for (const auto t : tokens) {
      if (!out.empty())
        out += ' ';
      const Binding* b = t.empty() ? nullptr : lookup(t);
      out += b ? prefix_for_namespace(b->uri) : std::string_view("?");
    }
    return out;
  }

  DocxResult<void> start(const XmlEvent& ev, const XmlTokenizer& tok) {
    if (strict_ && root_ && stack_.empty())
      return std::unexpected(DocxError::malformed("more than one root element"));
    if (++count_ > XmlLimits::kElements)
      return std::unexpected(DocxError::limit("too many XML elements"));
    const auto& raw = tok.attrs();
    if (tok.attrs_overflow() || raw.size() > XmlLimits::kAttributes)
      return std::unexpected(DocxError::limit("too many attributes on one element"));
    const bool empty = ev.type == XmlEvent::Type::EmptyTag;
    if (!empty && stack_.size() >= XmlLimits::kDepth)
      return std::unexpected(DocxError::limit("XML nesting too deep"));
    std::size_t pushed = 0;
    for (const auto& a : raw) {
      std::string_view prefix;
      if (a.name == "xmlns")
        prefix = {};
      else if (a.name.starts_with("xmlns:"))
        prefix = a.name.substr(6);
      else
        continue;
      Binding b;
      b.prefix = prefix;
      if (!normalize_attr_value(a.value, b.uri))
        b.uri = repair_utf8(a.value);
      b.bound = !b.uri.empty() || !prefix.empty();
      b.conventional = conventional_prefix(b.uri, extra_);
      bindings_.push_back(std::move(b));
      ++pushed;
    }
    XmlElement e;
    e.name = qualified(ev.name, true);
    e.attrs.reserve(raw.size() - pushed);
    const bool choice = e.name == "mc:Choice";
    for (const auto& a : raw) {
      if (a.name == "xmlns" || a.name.starts_with("xmlns:"))
        continue;
      std::string name = qualified(a.name, false);
      std::string value;
      if (!normalize_attr_value(a.value, value))
        value = repair_utf8(a.value);
      if (choice && name == "Requires")
        value = rewrite_requires(value);
      e.attrs.emplace_back(std::move(name), std::move(value));
    }
    if (empty) {
      bindings_.resize(bindings_.size() - pushed);
      if (!stack_.empty())
        stack_.back().element.children.push_back(XmlNode{std::move(e)});
      else if (!root_)
        root_ = std::move(e);
    } else {
      stack_.push_back(Open{std::move(e), pushed});
    }
    return {};
  }

  DocxResult<void> end(const XmlEvent& ev) {
    if (stack_.empty())
      return std::unexpected(
          DocxError::malformed(fmt::format("end tag </{}> with no open element", ev.name)));
    if (strict_) {
      // Compare the name as written against the open element's, both rewritten the same way.
      const std::string closing = qualified(ev.name, true);
      if (closing != stack_.back().element.name)
        return std::unexpected(DocxError::malformed(
            fmt::format("end tag </{}> does not match <{}>", ev.name, stack_.back().element.name)));
    }
    pop();
    return {};
  }

  void pop() {
    Open top = std::move(stack_.back());
    stack_.pop_back();
    bindings_.resize(bindings_.size() - top.bindings);
    if (!stack_.empty())
      stack_.back().element.children.push_back(XmlNode{std::move(top.element)});
    else if (!root_)
      root_ = std::move(top.element);
  }

  void append_text(std::string_view s) {
    auto& children = stack_.back().element.children;
    if (!children.empty())
      if (auto* t = std::get_if<std::string>(&children.back().value)) {
        *t += s;
        return;
      }
    children.push_back(XmlNode{std::string(s)});
  }

  DocxResult<XmlElement> finish() {
    if (!stack_.empty()) {
      if (strict_)
        return std::unexpected(DocxError::malformed("an element is not closed"));
      while (!stack_.empty())
        pop();
    }
    if (!root_)
      return std::unexpected(DocxError::malformed("no root element"));
    return std::move(*root_);
  }

  const std::vector<Namespace>& extra_;
  bool strict_;
  std::vector<Binding> bindings_;
  std::vector<Open> stack_;
  std::optional<XmlElement> root_;
  std::size_t count_ = 0;
};

void append_utf16(std::string& out, std::string_view bytes, bool little) {
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]), b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return little ? static_cast<char32_t>(b << 8 | a) : static_cast<char32_t>(a << 8 | b);
  };
  out.reserve(units * 3 / 2);
  for (std::size_t i = 0; i < units; ++i) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    scrivlane_doc::utf8::append(out, c);
  }
}

// Length of the valid UTF-8 sequence at i, or 0.
std::size_t valid_sequence(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80)
    return 1;
  std::size_t n;
  unsigned char lo = 0x80, hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF)
    n = 2;
  else if (c == 0xE0)
    n = 3, lo = 0xA0;
  else if (c == 0xED)
    n = 3, hi = 0x9F;
  else if (c >= 0xE1 && c <= 0xEF)
    n = 3;
  else if (c == 0xF0)
    n = 4, lo = 0x90;
  else if (c == 0xF4)
    n = 4, hi = 0x8F;
  else if (c >= 0xF1 && c <= 0xF3)
    n = 4;
  else
    return 0;
  if (i + n > s.size())
    return 0;
  if (b(i + 1) < lo || b(i + 1) > hi)
    return 0;
  for (std::size_t k = 2; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80)
      return 0;
  return n;
}

}  // namespace

const std::vector<Namespace>& known_namespaces() {
  return kKnown;
}

std::string_view prefix_for_namespace(std::string_view uri) {
  const auto& index = known_index();
  if (auto it = index.find(uri); it != index.end())
    return it->second;
  for (const auto& ns : kRequiresOnly)
    if (ns.uri == uri)
      return ns.prefix;
  return "?";
}

std::optional<std::size_t> find_invalid_utf8(std::string_view s) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  while (i < n) {
    // Eight ASCII bytes at a time.
    while (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      if (w & 0x8080808080808080ull)
        break;
      i += 8;
    }
    if (i >= n)
      break;
    const std::size_t len = valid_sequence(s, i);
    if (len == 0)
      return i;
    i += len;
  }
  return std::nullopt;
}

std::string repair_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t len = valid_sequence(s, i);
    if (len == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::string decode_xml_bytes(std::string_view bytes) {
  std::string out;
  if (bytes.size() >= 2 && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
    append_utf16(out, bytes.substr(2), bytes[0] == '\xFF');
    return out;
  }
  if (bytes.starts_with("\xEF\xBB\xBF"))
    bytes.remove_prefix(3);
  return std::string(bytes);
}

DocxResult<XmlElement> parse_xml_tree(std::string_view bytes,
                                      const std::vector<Namespace>& extra,
                                      bool strict) {
  TreeBuilder builder(extra, strict);
  if (bytes.size() >= 2 && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
    const std::string text = decode_xml_bytes(bytes);
    return builder.run(text);
  }
  if (bytes.starts_with("\xEF\xBB\xBF"))
    bytes.remove_prefix(3);
  return builder.run(bytes);
}

std::optional<std::string_view> XmlElement::attr(std::string_view want) const {
  for (const auto& [n, v] : attrs)
    if (n == want)
      return std::string_view(v);
  const std::size_t colon = want.rfind(':');
  if (colon == std::string_view::npos)
    return std::nullopt;
  const std::string_view local = want.substr(colon + 1);
  for (const auto& [n, v] : attrs)
    if (n == local)
      return std::string_view(v);
  return std::nullopt;
}

const XmlElement* XmlElement::child(std::string_view want) const {
  for (const auto& c : children)
    if (const auto* e = c.element(); e && e->name == want)
      return e;
  return nullptr;
}

std::optional<std::string_view> XmlElement::child_val(std::string_view want) const {
  const XmlElement* c = child(want);
  return c ? c->attr("w:val") : std::nullopt;
}

std::string XmlElement::text() const {
  std::string out;
  for (const auto& c : children)
    if (const auto* t = c.text())
      out += *t;
  return out;
}

std::string_view XmlElement::local_name() const {
  const std::size_t colon = name.rfind(':');
  return colon == std::string::npos ? std::string_view(name) : std::string_view(name).substr(colon + 1);
}

const XmlElement* XmlElement::find_descendant(std::string_view want, std::size_t depth) const {
  if (depth > XmlLimits::kDepth)
    return nullptr;
  for (const auto& c : children)
    if (const auto* e = c.element()) {
      if (e->name == want)
        return e;
      if (const auto* hit = e->find_descendant(want, depth + 1))
        return hit;
    }
  return nullptr;
}

void XmlElement::deep_text(std::string& out, std::size_t depth) const {
  if (depth > XmlLimits::kDepth)
    return;
  for (const auto& c : children) {
    if (const auto* t = c.text())
      out += *t;
    else
      c.element()->deep_text(out, depth + 1);
  }
}

std::string XmlElement::to_xml() const {
  std::string out;
  write_xml(out, 0);
  return out;
}

void XmlElement::write_xml(std::string& out, std::size_t depth) const {
  if (depth > XmlLimits::kDepth || name.starts_with("?:"))
    return;
  out += '<';
  out += name;
  for (const auto& [n, v] : attrs) {
    if (n.starts_with("?:"))
      continue;
    out += ' ';
    out += n;
    out += "=\"";
    append_escaped(out, v);
    out += '"';
  }
  if (children.empty()) {
    out += "/>";
    return;
  }
  out += '>';
  for (const auto& c : children) {
    if (const auto* t = c.text())
      append_escaped(out, *t);
    else
      c.element()->write_xml(out, depth + 1);
  }
  out += "</";
  out += name;
  out += '>';
}

void append_escaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t len = valid_sequence(text, i);
      if (len == 0) {
        ++i;
        continue;
      }
      // U+FFFE and U+FFFF are not XML characters.
      if (!(len == 3 && c == 0xEF && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
            static_cast<unsigned char>(text[i + 2]) >= 0xBE))
        out.append(text.substr(i, len));
      i += len;
      continue;
    }
    switch (c) {
      case '\t':
        out += "&#9;";
        break;
      case '\n':
        out += "&#10;";
        break;
      case '\r':
        out += "&#13;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\'':
        out += "&apos;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        if (c >= 0x20)
          out += static_cast<char>(c);
    }
    ++i;
  }
}

std::string escape_attr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_escaped(out, text);
  return out;
}

std::string_view xml_declaration() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

std::vector<std::pair<std::string, std::string>> root_namespaces() {
  std::vector<std::pair<std::string, std::string>> out;
  for (std::size_t i = 0; i < kRootNamespaceCount; ++i)
    out.emplace_back("xmlns:" + std::string(kKnown[i].prefix), std::string(kKnown[i].uri));
  out.emplace_back("mc:Ignorable", "w14 w15 wp14");
  return out;
}

void XmlWriter::attrs(const Attrs& list) {
  for (const auto& [n, v] : list) {
    out_ += ' ';
    out_ += n;
    out_ += "=\"";
    append_escaped(out_, v);
    out_ += '"';
  }
}
void XmlWriter::start(std::string_view name, const Attrs& list) {
  out_ += '<';
  out_ += name;
  attrs(list);
  out_ += '>';
}
void XmlWriter::end(std::string_view name) {
  out_ += "</";
  out_ += name;
  out_ += '>';
}
void XmlWriter::empty(std::string_view name, const Attrs& list) {
  out_ += '<';
  out_ += name;
  attrs(list);
  out_ += "/>";
}
void XmlWriter::text_element(std::string_view name, const Attrs& list, std::string_view text) {
  start(name, list);
  append_escaped(out_, text);
  end(name);
}
void XmlWriter::val_element(std::string_view name, std::string_view value) {
  empty(name, {{"w:val", std::string(value)}});
}

}  // namespace scrivlane_docx
