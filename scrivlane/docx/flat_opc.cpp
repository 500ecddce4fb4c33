#include "scrivlane/docx/flat_opc.h"

#include <fmt/format.h>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/base64.h"
#include "scrivlane/docx/package.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/wordml2003/reader.h"
#include "scrivlane/docx/writer.h"
#include "scrivlane/docx/xml_reader.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {
namespace {

constexpr std::string_view kPkg = "http://schemas.microsoft.com/office/2006/xmlPackage";
constexpr std::string_view kWord2003 = "http://schemas.microsoft.com/office/word/2003/wordml";
constexpr std::string_view kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr std::uint64_t kMaxInput = 1'073'741'824;
constexpr std::size_t kMaxDepth = 260;
constexpr std::size_t kMaxParts = 20'000;
constexpr std::size_t kMaxElements = 8'000'002;
constexpr std::size_t kMaxDeclarations = 256;

struct Declaration {
  std::string_view name;   // "xmlns" or "xmlns:p"
  std::string_view value;  // raw, as written
};

// The namespace declarations in force, element by element.
class Scopes {
 public:
  void push(const std::vector<RawAttr>& attrs) {
    marks_.push_back(decls_.size());
    std::size_t kept = 0;
    for (const auto& a : attrs) {
      if (a.name != "xmlns" && !a.name.starts_with("xmlns:"))
        continue;
      if (kept == kMaxDeclarations || a.value.find('"') != std::string_view::npos)
        continue;
      decls_.push_back({a.name, a.value});
      ++kept;
    }
  }
  void pop() {
    decls_.resize(marks_.back());
    marks_.pop_back();
  }
  // The namespace of a qualified name, resolved by its prefix (the default one for none).
  std::string resolve(std::string_view qname, const std::vector<RawAttr>& own) const {
    const std::size_t colon = qname.find(':');
    const std::string want =
        colon == std::string_view::npos ? "xmlns" : "xmlns:" + std::string(qname.substr(0, colon));
    auto value = [](std::string_view raw) {
      std::string out;
      if (!normalize_attr_value(raw, out))
        out = std::string(raw);
      return out;
    };
    for (const auto& a : own)
      if (a.name == want)
        return value(a.value);
    for (auto it = decls_.rbegin(); it != decls_.rend(); ++it)
      if (it->name == want)
        return value(it->value);
    return {};
  }
  // Declarations from the innermost element outwards, each element's from last to first.
  std::vector<Declaration> innermost_first() const {
    std::vector<Declaration> out(decls_.rbegin(), decls_.rend());
    return out;
  }

 private:
  std::vector<Declaration> decls_;
  std::vector<std::size_t> marks_;
};

std::string_view local_of(std::string_view qname) {
  const std::size_t colon = qname.rfind(':');
  return colon == std::string_view::npos ? qname : qname.substr(colon + 1);
}

std::optional<std::string> attr_by_local_name(const std::vector<RawAttr>& attrs, std::string_view name) {
  for (const auto& a : attrs) {
    if (a.name == "xmlns" || a.name.starts_with("xmlns:") || local_of(a.name) != name)
      continue;
    std::string out;
    if (!normalize_attr_value(a.value, out))
      out = repair_utf8(a.value);
    return out;
  }
  return std::nullopt;
}

struct CurrentPart {
  std::string name, content_type;
  enum class State : std::uint8_t { None, Xml, Binary } state = State::None;
  std::size_t xml_start = 0;
  std::string base64;
};

class FlatReader {
 public:
  explicit FlatReader(std::string_view text) : text_(text) {}

  DocxResult<Package> run() {
    XmlTokenizer tok(text_);
    for (;;) {
      auto ev = tok.next();
      if (!ev)
        return std::unexpected(DocxError::malformed(ev.error()));
      using T = XmlEvent::Type;
      if (ev->type == T::Eof)
        break;
      switch (ev->type) {
        case T::StartTag:
        case T::EmptyTag:
          if (auto r = start(*ev, tok.attrs()); !r)
            return std::unexpected(r.error());
          break;
        case T::EndTag:
          if (auto r = end(*ev); !r)
            return std::unexpected(r.error());
          break;
        case T::Text:
        case T::CData:
          if (depth_ == 3)
            if (auto r = append_base64(ev->text); !r)
              return std::unexpected(r.error());
          break;
        case T::Reference:
          if (depth_ == 3 && part_) {
            std::string ch;
            const bool resolved = ev->name.starts_with('#') && resolve_reference(ev->name, ch);
            if (!resolved) {
              if (part_->state == CurrentPart::State::Binary)
                return std::unexpected(
                    DocxError::malformed(fmt::format("part {} has invalid base64 data", part_->name)));
              break;
            }
            if (auto r = append_base64(ch); !r)
              return std::unexpected(r.error());
          }
          break;
        default:
          break;
      }
    }
    if (!open_.empty())
      return std::unexpected(DocxError::malformed("an element is not closed"));
    if (package_.size() == 0)
      return std::unexpected(DocxError::not_word("the Flat OPC package has no parts"));
    if (!package_.parts().contains("[Content_Types].xml")) {
      XmlWriter w;
      w.push_str(xml_declaration());
      w.start("Types", {{"xmlns", std::string(kContentTypesNs)}});
      for (const auto& [name, type] : overrides_)
        w.empty("Override", {{"PartName", "/" + name}, {"ContentType", type}});
      w.end("Types");
      package_.insert("[Content_Types].xml", std::make_shared<const std::string>(std::move(w).take()));
    }
    return std::move(package_);
  }

 private:
  DocxResult<void> start(const XmlEvent& ev, const std::vector<RawAttr>& attrs) {
    const std::size_t depth = depth_ + 1;
    if (depth > kMaxDepth)
      return std::unexpected(DocxError::limit("XML nesting too deep"));
    if (depth == 2) {
      if (++parts_seen_ > kMaxParts)
        return std::unexpected(DocxError::limit(fmt::format("more than {} parts", kMaxParts)));
      elements_ = 1;
    } else if (++elements_ > kMaxElements) {
      return std::unexpected(DocxError::limit("too many XML elements"));
    }
    const std::string_view local = local_of(ev.name);
    const bool in_pkg = scopes_.resolve(ev.name, attrs) == kPkg;
    const bool empty = ev.type == XmlEvent::Type::EmptyTag;
    if (depth == 1 && !(local == "package" && in_pkg))
      return std::unexpected(DocxError::not_word("the root element isn't a Flat OPC pkg:package"));
    if (depth == 2 && in_pkg && local == "part") {
      part_ = CurrentPart{};
      part_->name = attr_by_local_name(attrs, "name").value_or("");
      part_->content_type = attr_by_local_name(attrs, "contentType").value_or("");
    }
    if (depth == 3 && in_pkg && part_ && part_->state == CurrentPart::State::None) {
      if (local == "binaryData" || (local == "xmlData" && empty)) {
        part_->state = CurrentPart::State::Binary;
      } else if (local == "xmlData") {
        part_->state = CurrentPart::State::Xml;
        part_->xml_start = ev.end;
      }
    }
    if (empty) {
      if (depth == 2 && part_) {
        if (auto r = finish_binary(); !r)
          return r;
        part_.reset();
      }
      return {};
    }
    scopes_.push(attrs);
    open_.push_back(std::string(ev.name));
    depth_ = depth;
    return {};
  }

  DocxResult<void> end(const XmlEvent& ev) {
    if (open_.empty() || open_.back() != ev.name)
      return std::unexpected(
          DocxError::malformed(fmt::format("end tag </{}> does not match its start tag", ev.name)));
    if (depth_ == 3 && part_ && part_->state == CurrentPart::State::Xml) {
      std::string_view content = text_.substr(part_->xml_start, ev.begin - part_->xml_start);
      if (content.size() > limit())
        return std::unexpected(
            DocxError::limit(fmt::format("part {} is larger than the size limit", part_->name)));
      std::string data = with_declarations(content);
      part_->state = CurrentPart::State::None;
      if (auto r = add_part(part_->name, part_->content_type, std::move(data)); !r)
        return r;
    }
    if (depth_ == 2 && part_) {
      if (auto r = finish_binary(); !r)
        return r;
      part_.reset();
    }
    scopes_.pop();
    open_.pop_back();
    --depth_;
    return {};
  }

  std::uint64_t limit() const {
    const std::uint64_t left = total_ > PackageLimits::kTotalBytes ? 0 : PackageLimits::kTotalBytes - total_;
    return std::min(PackageLimits::kPartBytes, left);
  }

  // The part's XML from its root element on, with the enclosing namespace declarations copied
  // onto that root so it reads alone.
  std::string with_declarations(std::string_view content) const {
    std::size_t i = 0;
    for (;;) {
      while (i < content.size() &&
             (content[i] == ' ' || content[i] == '\t' || content[i] == '\n' || content[i] == '\r'))
        ++i;
      if (content.substr(i).starts_with("<!--")) {
        const std::size_t close = content.find("-->", i + 4);
        if (close == std::string_view::npos)
          return std::string(content);
        i = close + 3;
      } else if (content.substr(i).starts_with("<?")) {
        const std::size_t close = content.find("?>", i + 2);
        if (close == std::string_view::npos)
          return std::string(content);
        i = close + 2;
      } else {
        break;
      }
    }
    if (i >= content.size() || content[i] != '<')
      return std::string(content);
    const std::string_view rest = content.substr(i);
    std::size_t name_end = 1;
    while (name_end < rest.size() && !std::string_view(" \t\n\r/>").contains(rest[name_end]))
      ++name_end;
    const std::string_view tag = rest.substr(0, rest.find('>'));
    auto carried = [&](std::string_view name) {
      const std::string key = std::string(name) + "=";
      for (std::size_t at = tag.find(key); at != std::string_view::npos; at = tag.find(key, at + 1))
        if (at > 0 && std::string_view(" \t\n\r").contains(tag[at - 1]))
          return true;
      return false;
    };
    std::string inserted;
    std::vector<std::string_view> copied;
    for (const auto& d : scopes_.innermost_first()) {
      if (d.name == "xmlns:pkg" || carried(d.name) ||
          std::find(copied.begin(), copied.end(), d.name) != copied.end())
        continue;
      copied.push_back(d.name);
      inserted += fmt::format(" {}=\"{}\"", d.name, d.value);
    }
    std::string out;
    out.reserve(rest.size() + inserted.size());
    out.append(rest.substr(0, name_end));
    out += inserted;
    out.append(rest.substr(name_end));
    return out;
  }

  DocxResult<void> append_base64(std::string_view chunk) {
    if (!part_ || part_->state != CurrentPart::State::Binary)
      return {};
    if (auto bad = find_invalid_utf8(chunk))
      return std::unexpected(
          DocxError::malformed(fmt::format("invalid UTF-8 at byte {} of base64 text", *bad)));
    std::size_t count = 0;
    for (const char c : chunk)
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
        ++count;
    // Checked before the buffer grows, so an oversized part never takes the memory.
    const std::uint64_t allowed = limit() / 3 * 4 + 4;
    if (part_->base64.size() + count > allowed)
      return std::unexpected(DocxError::limit("a binary part is larger than the size limit"));
    for (const char c : chunk)
      if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
        part_->base64 += c;
    return {};
  }

  DocxResult<void> finish_binary() {
    if (!part_ || part_->state != CurrentPart::State::Binary)
      return {};
    std::string_view b64 = part_->base64;
    while (b64.ends_with('='))
      b64.remove_suffix(1);
    auto data = base64_decode_unpadded(b64);
    if (!data)
      return std::unexpected(
          DocxError::malformed(fmt::format("part {} has invalid base64 data", part_->name)));
    part_->state = CurrentPart::State::None;
    return add_part(part_->name, part_->content_type, std::move(*data));
  }

  DocxResult<void> add_part(std::string_view name, std::string_view content_type, std::string data) {
    while (name.starts_with('/'))
      name.remove_prefix(1);
    if (data.size() > PackageLimits::kPartBytes)
      return std::unexpected(DocxError::limit(fmt::format("part {} is larger than the size limit", name)));
    total_ = total_ + data.size() < total_ ? UINT64_MAX : total_ + data.size();
    if (total_ > PackageLimits::kTotalBytes)
      return std::unexpected(DocxError::limit("the package is larger than the size limit"));
    if (name.empty() || package_.parts().contains(name))
      return {};
    if (!content_type.empty() && content_type.find_first_of("\r\n") == std::string_view::npos)
      overrides_.emplace_back(std::string(name), std::string(content_type));
    package_.insert(std::string(name), std::make_shared<const std::string>(std::move(data)));
    return {};
  }

  std::string_view text_;
  std::size_t depth_ = 0, parts_seen_ = 0, elements_ = 0;
  std::uint64_t total_ = 0;
  Scopes scopes_;
  std::vector<std::string> open_;
  std::optional<CurrentPart> part_;
  Package package_;
  std::vector<std::pair<std::string, std::string>> overrides_;
};

}  // namespace

XmlDocumentKind detect_xml_document_kind(std::string_view bytes) {
  const std::string text = decode_xml_bytes(bytes);
  XmlTokenizer tok(text);
  Scopes scopes;
  for (int i = 0; i < 10'000; ++i) {
    auto ev = tok.next();
    if (!ev || ev->type == XmlEvent::Type::Eof)
      return XmlDocumentKind::Other;
    if (ev->type != XmlEvent::Type::StartTag && ev->type != XmlEvent::Type::EmptyTag)
      continue;
    const std::string ns = scopes.resolve(ev->name, tok.attrs());
    const std::string_view local = local_of(ev->name);
    if (local == "wordDocument" && ns == kWord2003)
      return XmlDocumentKind::WordXml2003;
    if (local == "package" && ns == kPkg)
      return XmlDocumentKind::FlatPackage;
    return XmlDocumentKind::Other;
  }
  return XmlDocumentKind::Other;
}

std::optional<PackageKind> package_kind_from_extension(std::string_view ext) {
  std::string e(ext);
  for (auto& c : e)
    c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (e == "docx")
    return PackageKind::Document;
  if (e == "docm")
    return PackageKind::MacroDocument;
  if (e == "dotx")
    return PackageKind::Template;
  if (e == "dotm")
    return PackageKind::MacroTemplate;
  return std::nullopt;
}

DocxResult<scrivlane_doc::Document> read_flat_opc(std::string_view bytes) {
  if (bytes.size() > kMaxInput)
    return std::unexpected(DocxError::limit(fmt::format("XML file of {} bytes", bytes.size())));
  switch (detect_xml_document_kind(bytes)) {
    case XmlDocumentKind::WordXml2003: {
      auto package = wordml2003::to_package(bytes);
      if (!package)
        return std::unexpected(package.error());
      return read_docx_main(*package);
    }
    case XmlDocumentKind::Other:
      return std::unexpected(DocxError{DocxError::Kind::NotWordXml, ""});
    case XmlDocumentKind::FlatPackage:
      break;
  }
  const std::string text = decode_xml_bytes(bytes);
  auto package = FlatReader(text).run();
  if (!package)
    return std::unexpected(package.error());
  return read_docx_main(*package);
}

namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_leading_white_space(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    std::size_t len = 1;
    if (!is_white_space(scrivlane_doc::utf8::decode(s, i, len)))
      break;
    i += len;
  }
  return s.substr(i);
}

// The text of a part from its root element on, or none when it is not XML we can carry inline.
std::optional<std::string_view> inline_xml(std::string_view content_type, std::string_view bytes) {
  std::string type(content_type);
  for (char& c : type)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  if (!type.ends_with("+xml") && !type.ends_with("/xml"))
    return std::nullopt;
  if (find_invalid_utf8(bytes))
    return std::nullopt;
  std::string_view text = bytes;
  if (text.starts_with("\xEF\xBB\xBF"))
    text.remove_prefix(3);
  text = trim_leading_white_space(text);
  if (text.starts_with("<?xml")) {
    const auto end = text.find("?>", 5);
    if (end == std::string_view::npos)
      return std::nullopt;
    text = trim_leading_white_space(text.substr(end + 2));
  }
  if (text.empty() || !text.starts_with('<') || text.starts_with("<!DOCTYPE"))
    return std::nullopt;
  return text;
}

}  // namespace

DocxResult<std::string> write_flat_opc(const scrivlane_doc::Document& doc) {
  auto parts = write_docx_main(doc, PackageKind::Document);
  if (!parts)
    return std::unexpected(parts.error());
  Package types_only;
  for (const auto& part : *parts)
    if (part.name == "[Content_Types].xml") {
      types_only.insert(part.name, std::make_shared<const std::string>(part.bytes));
      break;
    }
  const ContentTypes types = ContentTypes::read(types_only);
  std::string out(xml_declaration());
  out += "<?mso-application progid=\"Word.Document\"?>\n";
  out += fmt::format("<pkg:package xmlns:pkg=\"{}\">", kPkg);
  for (const auto& part : *parts) {
    if (part.name == "[Content_Types].xml")
      continue;
    const std::string type = types.content_type_of(part.name).value_or("application/octet-stream");
    out += fmt::format("<pkg:part pkg:name=\"/{}\" pkg:contentType=\"{}\"", escape_attr(part.name),
                       escape_attr(type));
    if (const auto xml = inline_xml(type, part.bytes)) {
      out += "><pkg:xmlData>";
      out += *xml;
      out += "</pkg:xmlData></pkg:part>";
      continue;
    }
    out += " pkg:compression=\"store\"><pkg:binaryData>";
    const std::string encoded = base64_encode(part.bytes);
    for (std::size_t at = 0; at < encoded.size(); at += 76) {
      if (at > 0)
        out += '\n';
      out += std::string_view(encoded).substr(at, 76);
    }
    out += "</pkg:binaryData></pkg:part>";
  }
  out += "</pkg:package>";
  return out;
}

}  // namespace scrivlane_docx
