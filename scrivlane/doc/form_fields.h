#pragma once
// Legacy form fields (check box, drop-down list, text input). A field keeps its form-field data as
// the "w:ffData" fragment it was read with; its state is read from that text when needed, by a
// small tolerant scanner rather than a full XML reader.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace scrivlane_doc {

struct FormCheckBox {
  std::string name;
  std::optional<float> size;  // points
  bool checked = false;
  bool operator==(const FormCheckBox&) const = default;
};

struct FormDropDown {
  std::string name;
  std::vector<std::string> entries;  // at most 64
  std::size_t selected = 0;          // always an index into `entries`, or 0
  bool operator==(const FormDropDown&) const = default;
};

struct FormTextInput {
  std::string name;
  std::optional<std::uint32_t> max_length;  // never 0
  bool operator==(const FormTextInput&) const = default;
};

struct FormFieldData : std::variant<FormCheckBox, FormDropDown, FormTextInput> {
  using variant::variant;
  // The form field the fragment describes; none when it holds no check box, list or text input.
  static std::optional<FormFieldData> parse(std::string_view xml);
  const variant& as_variant() const { return *this; }
  friend bool operator==(const FormFieldData& a, const FormFieldData& b) {
    return a.as_variant() == b.as_variant();
  }
};

// The first start tag "<name ...>" of an element of exactly that name, up to its ">".
std::optional<std::string_view> xml_find_start_tag(std::string_view xml, std::string_view name);
// The unescaped value of a tag's "w:val" attribute.
std::optional<std::string> xml_val_attr(std::string_view tag);
// The "w:val" value of the first start tag of that name.
std::optional<std::string> xml_child_val(std::string_view xml, std::string_view name);
// The first element of that name, from its start tag through its end tag (or the empty tag alone).
std::optional<std::string_view> xml_element(std::string_view xml, std::string_view name);
// A decimal number (trimmed, one optional "+") that fits 64 bits.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

}  // namespace scrivlane_doc
