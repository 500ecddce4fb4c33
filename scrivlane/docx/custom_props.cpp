#include "scrivlane/docx/custom_props.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace scrivlane_docx {
namespace {

constexpr std::string_view kVariantTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";

constexpr std::array<std::string_view, 22> kVariantTypeNames = {
    "i1",  "i2",   "i4",   "i8",   "r4",   "r8",    "cy",    "int",   "ui1",    "ui2",     "ui4",
    "ui8", "bstr", "uint", "bool", "date", "lpstr", "error", "clsid", "lpwstr", "decimal", "filetime"};

}  // namespace

bool is_variant_type_name(std::string_view kind) {
  return std::find(kVariantTypeNames.begin(), kVariantTypeNames.end(), kind) != kVariantTypeNames.end();
}

std::vector<scrivlane_doc::CustomProp> read_custom_props(const XmlElement& root) {
  std::vector<scrivlane_doc::CustomProp> props;
  std::size_t seen = 0;
  for (const auto& node : root.children) {
    const XmlElement* property = node.element();
    if (!property || property->local_name() != "property")
      continue;
    if (seen++ >= kMaxCustomProperties)
      break;
    const auto name = property->attr("name");
    if (!name || name->empty())
      continue;
    for (const auto& child : property->children) {
      const XmlElement* value = child.element();
      if (!value)
        continue;
      const std::string kind(value->local_name());
      if (is_variant_type_name(kind))
        props.push_back({std::string(*name), kind, value->text()});
      else
        props.push_back({std::string(*name), "raw", value->to_xml()});
      break;
    }
  }
  return props;
}

std::string write_custom_props(const std::vector<scrivlane_doc::CustomProp>& props) {
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("Properties",
            {{"xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/custom-properties"},
             {"xmlns:vt", std::string(kVariantTypes)}});
  std::size_t pid = 2;
  for (const auto& p : props) {
    if (p.name.empty())
      continue;
    const XmlWriter::Attrs attrs = {{"fmtid", "{D5CDD505-2E9C-101B-9397-08002B2CF9AE}"},
                                    {"pid", std::to_string(pid++)},
                                    {"name", p.name}};
    if (p.kind == "raw") {
      // Kept markup goes back only when it is well-formed on its own, so it cannot close the
      // property early or leave an element open.
      if (!parse_xml_tree(fmt::format("<x xmlns:vt=\"{}\">{}</x>", kVariantTypes, p.value), {}, true))
        continue;
      out.start("property", attrs);
      out.push_str(p.value);
      out.end("property");
      continue;
    }
    out.start("property", attrs);
    out.text_element(is_variant_type_name(p.kind) ? "vt:" + p.kind : "vt:lpwstr", {}, p.value);
    out.end("property");
  }
  out.end("Properties");
  return std::move(out).take();
}

}  // namespace scrivlane_docx
