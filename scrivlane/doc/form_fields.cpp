#include "scrivlane/doc/form_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::size_t kMaxEntries = 64;
constexpr float kMaxCheckBoxSize = 1584;

// XML allows any of these between a tag's name and its attributes, not only a space.
bool is_xml_space(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::size_t skip_xml_space(std::string_view s, std::size_t i) {
  while (i < s.size() && is_xml_space(s[i]))
    ++i;
  return i;
}

std::string unescape_xml(std::string_view s) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    bool replaced = false;
    if (s[i] == '&')
      for (auto [entity, c] : kEntities)
        if (s.substr(i).starts_with(entity)) {
          out += c;
          i += entity.size();
          replaced = true;
          break;
        }
    if (!replaced)
      out += s[i++];
  }
  return out;
}

// Check box values: only these spellings switch a box off.
bool truth_of(std::string_view value) {
  const std::string_view v = utf8::trim_white_space(value);
  return v != "false" && v != "off" && v != "0";
}

std::optional<float> check_box_size(std::string_view half_points) {
  std::string_view t = utf8::trim_white_space(half_points);
  if (t.starts_with('+'))
    t.remove_prefix(1);
  float value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value) || !(value > 0))
    return std::nullopt;
  return std::min(value / 2, kMaxCheckBoxSize);
}

FormCheckBox read_check_box(std::string name, std::string_view box) {
  FormCheckBox out{std::move(name), std::nullopt, false};
  if (auto d = xml_child_val(box, "w:default"))
    out.checked = truth_of(*d);
  if (auto tag = xml_find_start_tag(box, "w:checked")) {
    auto v = xml_val_attr(*tag);
    out.checked = !v || truth_of(*v);
  }
  if (auto size = xml_child_val(box, "w:size"))
    out.size = check_box_size(*size);
  return out;
}

FormDropDown read_drop_down(std::string name, std::string_view list) {
  FormDropDown out{std::move(name), {}, 0};
  std::string_view rest = list;
  while (out.entries.size() < kMaxEntries) {
    auto tag = xml_find_start_tag(rest, "w:listEntry");
    if (!tag)
      break;
    if (auto v = xml_val_attr(*tag))
      out.entries.push_back(std::move(*v));
    rest.remove_prefix(static_cast<std::size_t>(tag->data() + tag->size() - rest.data()));
  }
  auto index_of = [&](std::string_view child) -> std::optional<std::uint64_t> {
    auto v = xml_child_val(list, child);
    return v ? parse_unsigned(*v) : std::nullopt;
  };
  std::optional<std::uint64_t> selected = index_of("w:result");
  if (!selected)
    selected = index_of("w:default");
  if (selected && *selected < out.entries.size())
    out.selected = static_cast<std::size_t>(*selected);
  return out;
}

FormTextInput read_text_input(std::string name, std::string_view xml) {
  FormTextInput out{std::move(name), std::nullopt};
  auto input = xml_element(xml, "w:textInput");
  auto max = input ? xml_child_val(*input, "w:maxLength") : std::nullopt;
  auto n = max ? parse_unsigned(*max) : std::nullopt;
  if (n && *n > 0 && *n <= std::numeric_limits<std::uint32_t>::max())
    out.max_length = static_cast<std::uint32_t>(*n);
  return out;
}

}  // namespace

std::optional<std::string_view> xml_find_start_tag(std::string_view xml, std::string_view name) {
  const std::string needle = "<" + std::string(name);
  for (std::size_t at = xml.find(needle); at != std::string_view::npos; at = xml.find(needle, at + 1)) {
    const std::size_t after = at + needle.size();
    if (after >= xml.size())
      return std::nullopt;
    const char c = xml[after];
    if (!is_xml_space(c) && c != '/' && c != '>')
      continue;
    // A ">" inside a quoted attribute value is legal XML and does not close the tag.
    char quote = 0;
    for (std::size_t i = after; i < xml.size(); ++i) {
      if (quote) {
        if (xml[i] == quote)
          quote = 0;
      } else if (xml[i] == '"' || xml[i] == '\'') {
        quote = xml[i];
      } else if (xml[i] == '>') {
        return xml.substr(at, i + 1 - at);
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> xml_val_attr(std::string_view tag) {
  // Walk the attributes one by one, so a "w:val=" inside another attribute's value or a longer
  // name such as "w:value" is never taken for the attribute itself.
  std::size_t i = 0;
  if (tag.starts_with('<'))
    while (i < tag.size() && !is_xml_space(tag[i]) && tag[i] != '/' && tag[i] != '>')
      ++i;
  while (true) {
    i = skip_xml_space(tag, i);
    const std::size_t name_start = i;
    while (i < tag.size() && !is_xml_space(tag[i]) && tag[i] != '=' && tag[i] != '/' && tag[i] != '>')
      ++i;
    if (i == name_start)
      return std::nullopt;
    const std::string_view attr = tag.substr(name_start, i - name_start);
    i = skip_xml_space(tag, i);
    if (i >= tag.size() || tag[i] != '=')
      return std::nullopt;
    i = skip_xml_space(tag, i + 1);
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\''))
      return std::nullopt;
    const std::size_t close = tag.find(tag[i], i + 1);
    if (close == std::string_view::npos)
      return std::nullopt;
    if (attr == "w:val")
      return unescape_xml(tag.substr(i + 1, close - i - 1));
    i = close + 1;
  }
}

std::optional<std::string> xml_child_val(std::string_view xml, std::string_view name) {
  auto tag = xml_find_start_tag(xml, name);
  return tag ? xml_val_attr(*tag) : std::nullopt;
}

std::optional<std::string_view> xml_element(std::string_view xml, std::string_view name) {
  auto tag = xml_find_start_tag(xml, name);
  if (!tag)
    return std::nullopt;
  if (tag->ends_with("/>"))
    return tag;
  const std::size_t start = static_cast<std::size_t>(tag->data() - xml.data());
  const std::string end_tag = "</" + std::string(name) + ">";
  const std::size_t end = xml.find(end_tag, start);
  if (end == std::string_view::npos)
    return std::nullopt;
  return xml.substr(start, end + end_tag.size() - start);
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
  std::string_view t = utf8::trim_white_space(text);
  if (t.starts_with('+'))
    t.remove_prefix(1);
  if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size())
    return std::nullopt;
  return value;
}

std::optional<FormFieldData> FormFieldData::parse(std::string_view xml) {
  std::string name = xml_child_val(xml, "w:name").value_or("");
  if (auto box = xml_element(xml, "w:checkBox"))
    return read_check_box(std::move(name), *box);
  if (auto list = xml_element(xml, "w:ddList"))
    return read_drop_down(std::move(name), *list);
  if (xml.find("<w:textInput") != std::string_view::npos)
    return read_text_input(std::move(name), xml);
  return std::nullopt;
}

}  // namespace scrivlane_doc
