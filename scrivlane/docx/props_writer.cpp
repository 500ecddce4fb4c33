// The document properties parts: core properties from the model, extended properties generated
// with a few elements carried over from the source package, and custom properties.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "scrivlane/docx/custom_props.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {

namespace {

constexpr std::array<std::string_view, 8> kKeptAppElements = {
    "Template",  "Manager",       "Company",   "HyperlinkBase",
    "ScaleCrop", "LinksUpToDate", "SharedDoc", "HyperlinksChanged"};
constexpr std::size_t kKeptAppLines = 8;

std::string core_part(const scrivlane_doc::Document& doc) {
  const auto& core = *doc.core;
  const bool anonymous = doc.settings->removePersonalInfo;
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("cp:coreProperties",
            {{"xmlns:cp", "http://schemas.openxmlformats.org/package/2006/metadata/core-properties"},
             {"xmlns:dc", "http://purl.org/dc/elements/1.1/"},
             {"xmlns:dcterms", "http://purl.org/dc/terms/"},
             {"xmlns:dcmitype", "http://purl.org/dc/dcmitype/"},
             {"xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance"}});
  const std::pair<std::string_view, const std::string*> texts[] = {
      {"dc:title", &core.title},
      {"dc:subject", &core.subject},
      {"dc:creator", anonymous ? nullptr : &core.creator},
      {"cp:keywords", &core.keywords},
      {"dc:description", &core.description},
      {"cp:lastModifiedBy", anonymous ? nullptr : &core.lastModifiedBy},
      {"cp:category", &core.category},
  };
  for (const auto& [name, value] : texts)
    if (value && !value->empty())
      out.text_element(name, {}, *value);
  if (core.revision != 0)
    out.text_element("cp:revision", {}, fmt::format("{}", core.revision));
  for (const auto& [name, value] :
       {std::pair{"dcterms:created", &core.created}, {"dcterms:modified", &core.modified}})
    if (!value->empty())
      out.text_element(name, {{"xsi:type", "dcterms:W3CDTF"}}, *value);
  out.end("cp:coreProperties");
  return std::move(out).take();
}

std::string app_part(const scrivlane_doc::Document& doc) {
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("Properties",
            {{"xmlns", "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties"},
             {"xmlns:vt", "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes"}});
  out.text_element("Application", {}, "ScrivLane");
  out.text_element("Words", {}, fmt::format("{}", doc.word_count(scrivlane_doc::StoryRef::body())));
  out.text_element("Paragraphs", {}, fmt::format("{}", doc.paragraph_count()));
  out.text_element("DocSecurity", {}, "0");
  if (const auto kept = doc.passthrough->find("scrivlane:app.kept");
      kept != doc.passthrough->end() && kept->second) {
    const std::string text = repair_utf8(
        std::string_view(reinterpret_cast<const char*>(kept->second->data()), kept->second->size()));
    std::size_t start = 0;
    for (std::size_t line = 0; line < kKeptAppLines && start <= text.size(); ++line) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos)
        end = text.size();
      std::string_view l = std::string_view(text).substr(start, end - start);
      start = end + 1;
      if (l.ends_with('\r'))
        l.remove_suffix(1);
      const auto tab = l.find('\t');
      if (tab == std::string_view::npos)
        continue;
      const auto name = l.substr(0, tab);
      if (std::find(kKeptAppElements.begin(), kKeptAppElements.end(), name) == kKeptAppElements.end())
        continue;
      if (doc.settings->removePersonalInfo && (name == "Manager" || name == "Company"))
        continue;
      out.text_element(name, {}, l.substr(tab + 1));
      if (end == text.size())
        break;
    }
  }
  out.end("Properties");
  return std::move(out).take();
}

}  // namespace

void write_document_properties(const scrivlane_doc::Document& doc,
                               std::vector<OutputPart>& parts,
                               std::vector<ContentTypeOverride>& overrides,
                               Relationships& package_rels) {
  parts.push_back({"docProps/core.xml", core_part(doc)});
  overrides.push_back({"/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"});
  parts.push_back({"docProps/app.xml", app_part(doc)});
  overrides.push_back(
      {"/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml"});
  if (doc.customProps->empty())
    return;
  package_rels.add("http://schemas.openxmlformats.org/officeDocument/2006/relationships/custom-properties",
                   "docProps/custom.xml", false);
  parts.push_back({"docProps/custom.xml", write_custom_props(*doc.customProps)});
  overrides.push_back(
      {"/docProps/custom.xml", "application/vnd.openxmlformats-officedocument.custom-properties+xml"});
}

}  // namespace scrivlane_docx
