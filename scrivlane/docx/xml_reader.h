#pragma once
// The one XML tokenizer of the engine: a pull reader over UTF-8 text that yields tags, text,
// references, CDATA and the rest with their byte positions, without namespace resolution and
// without ever expanding entities declared in a document type declaration. The element tree and
// the single-file package reader are built on it.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace scrivlane_docx {

struct XmlEvent {
  enum class Type : std::uint8_t {
    StartTag,
    EmptyTag,
    EndTag,
    Text,
    CData,
    Reference,
    Comment,
    Pi,
    Doctype,
    Eof
  };
  Type type = Type::Eof;
  // Tag name, or the body of a reference (between "&" and ";").
  std::string_view name;
  // Character data, CDATA content, comment or instruction body.
  std::string_view text;
  std::size_t begin = 0, end = 0;
};

struct RawAttr {
  std::string_view name, value;  // value as written between the quotes
};

class XmlTokenizer {
 public:
  // At most `max_attrs` attributes of a tag are collected; more set `attrs_overflow()`.
  explicit XmlTokenizer(std::string_view text, std::size_t max_attrs = SIZE_MAX);
  std::expected<XmlEvent, std::string> next();
  // The attributes of the last start or empty-element tag, namespace declarations included.
  const std::vector<RawAttr>& attrs() const { return attrs_; }
  bool attrs_overflow() const { return attrs_overflow_; }
  std::size_t position() const { return pos_; }

 private:
  std::expected<XmlEvent, std::string> tag();
  std::string error(std::string_view what) const;
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t max_attrs_;
  std::vector<RawAttr> attrs_;
  bool attrs_overflow_ = false;
};

// A character reference ("#65", "#x41") or one of the five predefined names, as its character
// appended to `out`; false for anything else (other names, zero, surrogates, beyond U+10FFFF).
bool resolve_reference(std::string_view body, std::string& out);

// An attribute value as XML normalises it (references replaced, tab/LF/CR as spaces); false when
// a reference is undefined or the text is not UTF-8.
bool normalize_attr_value(std::string_view raw, std::string& out);

}  // namespace scrivlane_docx
