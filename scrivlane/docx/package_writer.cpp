// The package writer: the main document part first, then the parts around it, and finally the
// package relationships and content types, which stand at the front of the package.

#include <fmt/format.h>

#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {

namespace {

constexpr std::string_view kWordML = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
constexpr std::string_view kRelsType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

std::string_view main_content_type(PackageKind kind) {
  switch (kind) {
    case PackageKind::MacroDocument:
      return "application/vnd.ms-word.document.macroEnabled.main+xml";
    case PackageKind::Template:
      return "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml";
    case PackageKind::MacroTemplate:
      return "application/vnd.ms-word.template.macroEnabledTemplate.main+xml";
    case PackageKind::Document:
      break;
  }
  return "application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml";
}

std::string hex_colour(const scrivlane_doc::Rgb& c) {
  return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

void write_background(WriterContext& ctx, XmlWriter& out, Relationships& rels) {
  const auto& settings = *ctx.doc.settings;
  const auto& picture = settings.pagePicture;
  const auto name = picture ? ctx.media_names.find(picture->media) : ctx.media_names.end();
  const bool picture_counts = name != ctx.media_names.end() && ctx.doc.media->contains(picture->media);
  if (!settings.pageColor && !picture_counts)
    return;
  XmlWriter::Attrs attrs;
  if (settings.pageColor)
    attrs.emplace_back("w:color", hex_colour(*settings.pageColor));
  out.start("w:background", attrs);
  if (picture_counts) {
    const auto id = rels.add(std::string(kRelsType) + "image", fmt::format("media/{}", name->second), false);
    ctx.used_media.insert(picture->media);
    out.start("v:background", {{"id", "_x0000_s1025"}, {"o:bwmode", "white"}});
    XmlWriter::Attrs fill = {{"r:id", id}};
    if (!picture->fill_type.empty())
      fill.emplace_back("type", picture->fill_type);
    if (!picture->title.empty())
      fill.emplace_back("o:title", picture->title);
    out.empty("v:fill", fill);
    out.end("v:background");
  }
  out.end("w:background");
}

std::string write_document_part(WriterContext& ctx, Relationships& rels) {
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("w:document", root_namespaces());
  write_background(ctx, out, rels);
  out.start("w:body");
  write_blocks(ctx, out, ctx.doc.body, rels, true, 0);
  write_section_props(ctx, out, *ctx.doc.lastSection, rels);
  out.end("w:body");
  out.end("w:document");
  return std::move(out).take();
}

std::string content_types_part(const std::vector<ContentTypeOverride>& overrides) {
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("Types", {{"xmlns", "http://schemas.openxmlformats.org/package/2006/content-types"}});
  out.empty("Default", {{"Extension", "rels"},
                        {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
  out.empty("Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
  for (const auto& o : overrides)
    out.empty("Override", {{"PartName", o.part_name}, {"ContentType", o.content_type}});
  out.end("Types");
  return std::move(out).take();
}

}  // namespace

void add_part(std::vector<OutputPart>& parts,
              std::vector<ContentTypeOverride>& overrides,
              std::string name,
              std::string bytes,
              std::string content_type,
              Relationships&& rels) {
  if (!rels.list.empty()) {
    const auto slash = name.rfind('/');
    std::string rels_name =
        slash == std::string::npos
            ? fmt::format("_rels/{}.rels", name)
            : fmt::format("{}/_rels/{}.rels", name.substr(0, slash), name.substr(slash + 1));
    parts.push_back({std::move(rels_name), rels.to_xml()});
    rels.list.clear();
  }
  overrides.push_back({"/" + name, std::move(content_type)});
  parts.push_back({std::move(name), std::move(bytes)});
}

DocxResult<std::vector<OutputPart>> write_docx_main(const scrivlane_doc::Document& doc, PackageKind kind) {
  WriterContext ctx{doc, {}, {}};
  Relationships document_rels, package_rels;
  std::vector<OutputPart> parts;
  std::vector<ContentTypeOverride> overrides;

  std::string document = write_document_part(ctx, document_rels);
  document_rels.add(std::string(kRelsType) + "styles", "styles.xml", false);
  add_part(parts, overrides, "word/styles.xml", write_styles(doc), std::string(kWordML) + "styles+xml", {});

  // The main part and its relationships stand at the front, once every other part has added the
  // relationships it needs.
  parts.insert(parts.begin(), {"word/document.xml", std::move(document)});
  overrides.insert(overrides.begin(), {"/word/document.xml", std::string(main_content_type(kind))});
  parts.insert(parts.begin() + 1, {"word/_rels/document.xml.rels", document_rels.to_xml()});
  package_rels.add(std::string(kRelsType) + "officeDocument", "word/document.xml", false);
  package_rels.add("http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                   "docProps/core.xml", false);
  package_rels.add(std::string(kRelsType) + "extended-properties", "docProps/app.xml", false);
  write_document_properties(doc, parts, overrides, package_rels);
  parts.insert(parts.begin(), {"_rels/.rels", package_rels.to_xml()});
  parts.insert(parts.begin(), {"[Content_Types].xml", content_types_part(overrides)});
  return parts;
}

DocxResult<std::string> write_docx_package(const scrivlane_doc::Document& doc, PackageKind kind) {
  auto parts = write_docx_main(doc, kind);
  if (!parts)
    return std::unexpected(parts.error());
  return zip_parts(*parts);
}

}  // namespace scrivlane_docx
