#pragma once
// The element tree every XML part is read into. Names carry the conventional prefix of their
// namespace whatever prefix the file declared ("w:p", "r:id"; "?:" for a namespace no table knows),
// so readers match names as fixed strings and Strict documents read like transitional ones.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "scrivlane/docx/error.h"

namespace scrivlane_docx {

struct XmlNode;

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::vector<XmlNode> children;

  std::optional<std::string_view> attr(std::string_view name) const;
  const XmlElement* child(std::string_view name) const;
  std::optional<std::string_view> child_val(std::string_view name) const;
  // The direct text children joined.
  std::string text() const;
  std::string_view local_name() const;
  const XmlElement* find_descendant(std::string_view name, std::size_t depth = 0) const;
  void deep_text(std::string& out, std::size_t depth = 0) const;
  std::string to_xml() const;
  void write_xml(std::string& out, std::size_t depth) const;

  // Calls f(const XmlElement&) for each child element in order.
  template <class F>
  void for_each_child(F&& f) const;
};

struct XmlNode {
  std::variant<XmlElement, std::string> value;
  const XmlElement* element() const { return std::get_if<XmlElement>(&value); }
  const std::string* text() const { return std::get_if<std::string>(&value); }
};

template <class F>
void XmlElement::for_each_child(F&& f) const {
  for (const auto& c : children)
    if (const auto* e = c.element())
      f(*e);
}

struct Namespace {
  std::string_view prefix, uri;
};
// The conventional prefixes: group 1 (declared on written roots), package and metadata, Strict.
const std::vector<Namespace>& known_namespaces();
inline constexpr std::size_t kRootNamespaceCount = 29;
std::string_view prefix_for_namespace(std::string_view uri);

struct XmlLimits {
  static constexpr std::size_t kElements = 8'000'000;
  static constexpr std::size_t kDepth = 256;
  static constexpr std::size_t kAttributes = 1'024;
  static constexpr std::size_t kRequiresTokens = 64;
  static constexpr std::size_t kRequiresTokenBytes = 128;
};

// Strict mode is for the main document part: end tags must match, a second root, an undefined
// entity or an unclosed element fail. Lenient mode stops reading when the root closes.
DocxResult<XmlElement> parse_xml_tree(std::string_view bytes,
                                      const std::vector<Namespace>& extra = {},
                                      bool strict = false);

// The bytes as UTF-8: UTF-16 by its byte-order mark (unpaired surrogates become U+FFFD), a UTF-8
// mark dropped, anything else taken as it is.
std::string decode_xml_bytes(std::string_view bytes);

// Escaped for an attribute value or character data; characters XML does not allow are dropped.
std::string escape_attr(std::string_view text);
void append_escaped(std::string& out, std::string_view text);
std::string_view xml_declaration();
std::vector<std::pair<std::string, std::string>> root_namespaces();

class XmlWriter {
 public:
  using Attrs = std::vector<std::pair<std::string, std::string>>;
  void push_str(std::string_view s) { out_ += s; }
  void attrs(const Attrs& list);
  void start(std::string_view name, const Attrs& list = {});
  void end(std::string_view name);
  void empty(std::string_view name, const Attrs& list = {});
  void text_element(std::string_view name, const Attrs& list, std::string_view text);
  void val_element(std::string_view name, std::string_view value);
  std::string take() && { return std::move(out_); }
  const std::string& str() const { return out_; }

 private:
  std::string out_;
};

// UTF-8 with each invalid sequence replaced by U+FFFD.
std::string repair_utf8(std::string_view s);
// The byte offset of the first invalid UTF-8 sequence, or none.
std::optional<std::size_t> find_invalid_utf8(std::string_view s);

}  // namespace scrivlane_docx
