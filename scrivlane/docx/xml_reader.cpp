#include "scrivlane/docx/xml_reader.h"

#include <fmt/format.h>

#include <cstring>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {
namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool ends_name(char c) {
  return is_space(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'';
}

}  // namespace

XmlTokenizer::XmlTokenizer(std::string_view text, std::size_t max_attrs)
    : text_(text), max_attrs_(max_attrs) {}

std::string XmlTokenizer::error(std::string_view what) const {
  // Line and column help whoever looks at a broken part.
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i < pos_ && i < text_.size(); ++i) {
    if (text_[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return fmt::format("{} at line {}, column {}", what, line, col);
}

std::expected<XmlEvent, std::string> XmlTokenizer::next() {
  const std::size_t n = text_.size();
  if (pos_ >= n)
    return XmlEvent{XmlEvent::Type::Eof, {}, {}, pos_, pos_};
  const std::size_t begin = pos_;
  const char c = text_[pos_];
  if (c == '<')
    return tag();
  if (c == '&') {
    // A reference body is a short name; a bare "&" is an error of the text.
    std::size_t i = pos_ + 1;
    const std::size_t stop = std::min(n, pos_ + 40);
    while (i < stop && text_[i] != ';' && !is_space(text_[i]) && text_[i] != '<' && text_[i] != '&')
      ++i;
    if (i >= stop || text_[i] != ';' || i == pos_ + 1)
      return std::unexpected(error("a bare \"&\" that starts no reference"));
    pos_ = i + 1;
    return XmlEvent{XmlEvent::Type::Reference, text_.substr(begin + 1, i - begin - 1), {}, begin, pos_};
  }
  const void* lt = std::memchr(text_.data() + pos_, '<', n - pos_);
  std::size_t stop = lt ? static_cast<std::size_t>(static_cast<const char*>(lt) - text_.data()) : n;
  const void* amp = std::memchr(text_.data() + pos_, '&', stop - pos_);
  if (amp)
    stop = static_cast<std::size_t>(static_cast<const char*>(amp) - text_.data());
  pos_ = stop;
  return XmlEvent{XmlEvent::Type::Text, {}, text_.substr(begin, stop - begin), begin, stop};
}

std::expected<XmlEvent, std::string> XmlTokenizer::tag() {
  const std::size_t n = text_.size();
  const std::size_t begin = pos_;
  auto rest = text_.substr(pos_);
  auto until = [&](std::size_t from, std::string_view close, XmlEvent::Type type,
                   std::string_view what) -> std::expected<XmlEvent, std::string> {
    const std::size_t at = text_.find(close, from);
    if (at == std::string_view::npos) {
      pos_ = n;
      return std::unexpected(error(fmt::format("unterminated {}", what)));
    }
    pos_ = at + close.size();
    return XmlEvent{type, {}, text_.substr(from, at - from), begin, pos_};
  };
  if (rest.starts_with("<!--"))
    return until(pos_ + 4, "-->", XmlEvent::Type::Comment, "comment");
  if (rest.starts_with("<![CDATA["))
    return until(pos_ + 9, "]]>", XmlEvent::Type::CData, "CDATA section");
  if (rest.starts_with("<?"))
    return until(pos_ + 2, "?>", XmlEvent::Type::Pi, "processing instruction");
  if (rest.starts_with("<!")) {
    // A document type declaration, with its internal subset: skipped whole, never expanded.
    std::size_t i = pos_ + 2;
    int brackets = 0;
    char quote = 0;
    for (; i < n; ++i) {
      const char ch = text_[i];
      if (quote) {
        if (ch == quote)
          quote = 0;
      } else if (ch == '"' || ch == '\'') {
        quote = ch;
      } else if (ch == '[') {
        ++brackets;
      } else if (ch == ']') {
        --brackets;
      } else if (ch == '>' && brackets <= 0) {
        break;
      }
    }
    if (i >= n) {
      pos_ = n;
      return std::unexpected(error("unterminated document type declaration"));
    }
    pos_ = i + 1;
    return XmlEvent{XmlEvent::Type::Doctype, {}, text_.substr(begin, pos_ - begin), begin, pos_};
  }
  if (rest.starts_with("</")) {
    std::size_t i = pos_ + 2;
    while (i < n && !ends_name(text_[i]))
      ++i;
    const std::string_view name = text_.substr(pos_ + 2, i - pos_ - 2);
    while (i < n && is_space(text_[i]))
      ++i;
    if (name.empty() || i >= n || text_[i] != '>') {
      pos_ = std::min(i, n);
      return std::unexpected(error("malformed end tag"));
    }
    pos_ = i + 1;
    return XmlEvent{XmlEvent::Type::EndTag, name, {}, begin, pos_};
  }
  std::size_t i = pos_ + 1;
  while (i < n && !ends_name(text_[i]))
    ++i;
  const std::string_view name = text_.substr(pos_ + 1, i - pos_ - 1);
  if (name.empty()) {
    pos_ = i;
    return std::unexpected(error("a \"<\" that starts no tag"));
  }
  attrs_.clear();
  attrs_overflow_ = false;
  for (;;) {
    const std::size_t before = i;
    while (i < n && is_space(text_[i]))
      ++i;
    if (i >= n) {
      pos_ = n;
      return std::unexpected(error("unterminated start tag"));
    }
    if (text_[i] == '>') {
      pos_ = i + 1;
      return XmlEvent{XmlEvent::Type::StartTag, name, {}, begin, pos_};
    }
    if (text_[i] == '/') {
      if (i + 1 < n && text_[i + 1] == '>') {
        pos_ = i + 2;
        return XmlEvent{XmlEvent::Type::EmptyTag, name, {}, begin, pos_};
      }
      pos_ = i;
      return std::unexpected(error("malformed empty-element tag"));
    }
    if (i == before) {
      pos_ = i;
      return std::unexpected(error("attributes must be separated by white space"));
    }
    const std::size_t name_start = i;
    while (i < n && !ends_name(text_[i]))
      ++i;
    const std::string_view attr_name = text_.substr(name_start, i - name_start);
    while (i < n && is_space(text_[i]))
      ++i;
    if (attr_name.empty() || i >= n || text_[i] != '=') {
      pos_ = std::min(i, n);
      return std::unexpected(error("malformed attribute"));
    }
    ++i;
    while (i < n && is_space(text_[i]))
      ++i;
    if (i >= n || (text_[i] != '"' && text_[i] != '\'')) {
      pos_ = std::min(i, n);
      return std::unexpected(error("attribute value without quotes"));
    }
    const char quote = text_[i];
    const std::size_t value_start = i + 1;
    const std::size_t close = text_.find(quote, value_start);
    if (close == std::string_view::npos) {
      pos_ = n;
      return std::unexpected(error("unterminated attribute value"));
    }
    const std::string_view value = text_.substr(value_start, close - value_start);
    if (value.find('<') != std::string_view::npos) {
      pos_ = value_start;
      return std::unexpected(error("\"<\" in an attribute value"));
    }
    i = close + 1;
    if (attrs_.size() < max_attrs_)
      attrs_.push_back({attr_name, value});
    else
      attrs_overflow_ = true;
  }
}

bool resolve_reference(std::string_view body, std::string& out) {
  if (body == "lt")
    out += '<';
  else if (body == "gt")
    out += '>';
  else if (body == "amp")
    out += '&';
  else if (body == "apos")
    out += '\'';
  else if (body == "quot")
    out += '"';
  else if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty() || digits.size() > 8)
      return false;
    std::uint32_t value = 0;
    for (const char d : digits) {
      int v;
      if (d >= '0' && d <= '9')
        v = d - '0';
      else if (hex && d >= 'a' && d <= 'f')
        v = d - 'a' + 10;
      else if (hex && d >= 'A' && d <= 'F')
        v = d - 'A' + 10;
      else
        return false;
      value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(v);
    }
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
      return false;
    scrivlane_doc::utf8::append(out, static_cast<char32_t>(value));
  } else {
    return false;
  }
  return true;
}

bool normalize_attr_value(std::string_view raw, std::string& out) {
  out.clear();
  if (find_invalid_utf8(raw))
    return false;
  out.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '&') {
      const std::size_t semi = raw.find(';', i + 1);
      if (semi == std::string_view::npos || !resolve_reference(raw.substr(i + 1, semi - i - 1), out))
        return false;
      i = semi;
    } else if (c == '\t' || c == '\n' || c == '\r') {
      out += ' ';
    } else {
      out += c;
    }
  }
  return true;
}

}  // namespace scrivlane_docx
