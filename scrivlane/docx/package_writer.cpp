// The package writer: the main document part first, then the parts around it, and finally the
// package relationships and content types, which stand at the front of the package.

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "scrivlane/docx/manifest.h"
#include "scrivlane/docx/story_xml.h"
#include "scrivlane/docx/vba_project.h"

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

// A safe, unique part name for every picture: the media key when it is a plain file name, else
// a numbered one with the key's extension.
std::map<std::string, std::string> media_part_names(const scrivlane_doc::Document& doc) {
  std::map<std::string, std::string> names;
  std::set<std::string> taken;
  auto lower = [](std::string s) {
    for (auto& c : s)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  auto plain = [](std::string_view key) {
    if (key.empty() || key.size() > 64 || key.front() == '.' || key.find('.') == std::string_view::npos)
      return false;
    return std::all_of(key.begin(), key.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
    });
  };
  std::vector<std::string> later;
  for (const auto& [key, bytes] : *doc.media) {
    if (plain(key) && taken.insert(lower(key)).second)
      names[key] = key;
    else
      later.push_back(key);
  }
  std::size_t n = 1;
  for (const auto& key : later) {
    std::string ext = "bin";
    if (const auto dot = key.rfind('.'); dot != std::string::npos && key.size() - dot <= 6) {
      std::string e = lower(key.substr(dot + 1));
      if (!e.empty() &&
          std::all_of(e.begin(), e.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        ext = e;
    }
    std::string name;
    do
      name = fmt::format("image{}.{}", n++, ext);
    while (!taken.insert(lower(name)).second);
    names[key] = name;
  }
  return names;
}

std::string_view media_content_type(std::string_view name) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {"png", "image/png"},   {"jpeg", "image/jpeg"}, {"jpg", "image/jpeg"},  {"gif", "image/gif"},
      {"bmp", "image/bmp"},   {"tif", "image/tiff"},  {"tiff", "image/tiff"}, {"svg", "image/svg+xml"},
      {"emf", "image/x-emf"}, {"wmf", "image/x-wmf"}, {"webp", "image/webp"}};
  const auto dot = name.rfind('.');
  std::string ext(dot == std::string_view::npos ? "" : name.substr(dot + 1));
  for (auto& c : ext)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const auto& [e, type] : kTypes)
    if (e == ext)
      return type;
  return "application/octet-stream";
}

// The font table kept from the source, with the font files it reaches.
void write_font_table(WriterContext& ctx, Relationships& document_rels) {
  for (const auto& [name, part] : ctx.kept_index) {
    if (!part.content_type.ends_with("fontTable+xml"))
      continue;
    if (const auto copy = copy_kept_part(ctx, name, ctx.kept_renames, nullptr))
      document_rels.add(std::string(kRelsType) + "fontTable", relative_part_path("word/document.xml", *copy),
                        false);
    return;
  }
}

// A read that recorded no custom XML roots: the kept custom XML items that no other kept part
// reaches hang off the main part.
void write_unrecorded_custom_xml(WriterContext& ctx, Relationships& document_rels) {
  std::set<std::string> reached;
  for (const auto& [name, part] : ctx.kept_index)
    for (const auto& rel : part.relationships.list)
      if (!rel.external && rel.target != name)
        reached.insert(rel.target);
  for (const auto& [name, part] : ctx.kept_index) {
    if (!name.starts_with("customXml/") || reached.contains(name))
      continue;
    if (const auto copy = copy_kept_part(ctx, name, ctx.kept_renames, nullptr))
      document_rels.add(std::string(kRelsType) + "customXml", relative_part_path("word/document.xml", *copy),
                        false);
  }
}

// The pictures some written relationship refers to, straight into the package: their content types
// come from the defaults by extension, which this fills.
void write_media(WriterContext& ctx,
                 std::vector<OutputPart>& parts,
                 std::map<std::string, std::string>& defaults) {
  for (const auto& [key, name] : ctx.media_names) {
    if (!ctx.used_media.contains(key))
      continue;
    const auto bytes = ctx.doc.media->find(key);
    if (bytes == ctx.doc.media->end())
      continue;
    const auto dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? name : name.substr(dot + 1);
    for (auto& c : ext)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    defaults[ext] = std::string(media_content_type(name));
    parts.push_back({"word/media/" + name, bytes->second
                                               ? std::string(bytes->second->begin(), bytes->second->end())
                                               : std::string()});
  }
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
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

std::string content_types_part(const std::map<std::string, std::string>& defaults,
                               const std::vector<ContentTypeOverride>& overrides) {
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("Types", {{"xmlns", "http://schemas.openxmlformats.org/package/2006/content-types"}});
  out.empty("Default", {{"Extension", "rels"},
                        {"ContentType", "application/vnd.openxmlformats-package.relationships+xml"}});
  out.empty("Default", {{"Extension", "xml"}, {"ContentType", "application/xml"}});
  for (const auto& [ext, type] : defaults)
    if (ext != "xml" && ext != "rels")
      out.empty("Default", {{"Extension", ext}, {"ContentType", type}});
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
  StoryWriterContext ctx{doc};
  ctx.media_names = media_part_names(doc);
  // The names of the parts the writer always makes, and of the pictures, are taken before any
  // kept part is copied or any part is made while writing.
  for (const std::string_view name :
       {"word/document.xml", "word/styles.xml", "word/numbering.xml", "word/settings.xml",
        "word/theme/theme1.xml", "word/footnotes.xml", "word/endnotes.xml", "word/comments.xml",
        "word/commentsextended.xml", "word/commentsids.xml", "word/commentsextensible.xml",
        "[content_types].xml", "word/vbaproject.bin", "word/glossary/document.xml"})
    ctx.used_part_names.emplace(name);
  for (const auto& [key, name] : ctx.media_names) {
    std::string lowered = "word/media/" + name;
    for (auto& c : lowered)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ctx.used_part_names.insert(std::move(lowered));
  }
  // The VBA project's related parts keep their names.
  if (const auto related = doc.passthrough->find("scrivlane:vbaProject.related");
      related != doc.passthrough->end() && related->second)
    for (const auto& line : split_lines(std::string_view(
             reinterpret_cast<const char*>(related->second->data()), related->second->size()))) {
      const auto tab = line.find('\t');
      std::string name(line.substr(tab == std::string_view::npos ? line.size() : tab + 1));
      name = name.substr(0, name.find('\t'));
      for (auto& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (!name.empty())
        ctx.used_part_names.insert(std::move(name));
    }
  if (const auto text = doc.passthrough->find(std::string(kEmbeddedPartsName));
      text != doc.passthrough->end() && text->second)
    ctx.kept_index = parse_field_lines(
        std::string_view(reinterpret_cast<const char*>(text->second->data()), text->second->size()));
  // The watermark lives in a header part of its own, under an id no story has.
  if (doc.settings->watermark && watermark_text(*doc.settings->watermark)) {
    const std::uint32_t last = doc.parts->empty() ? 0 : doc.parts->rbegin()->first;
    if (last != std::numeric_limits<std::uint32_t>::max())
      ctx.watermark_header = last + 1;
  }
  number_notes(ctx);
  number_text_box_chains(ctx);
  Relationships document_rels, package_rels;
  std::vector<OutputPart> parts;
  std::vector<ContentTypeOverride> overrides;

  std::string document = write_document_part(ctx, document_rels);
  StoryParts stories = write_note_and_comment_parts(ctx);
  // Header and footer parts may name further ones only through text boxes, which never hold
  // section properties; the list is complete once the stories above are written.
  for (std::size_t i = 0; i < ctx.story_parts.size(); ++i) {
    const auto part = ctx.story_parts[i];
    Relationships rels;
    std::string bytes = write_header_footer(ctx, part, rels);
    add_part(parts, overrides, "word/" + part.name, std::move(bytes),
             std::string(kWordML) + (part.header ? "header+xml" : "footer+xml"), std::move(rels));
  }
  document_rels.add(std::string(kRelsType) + "styles", "styles.xml", false);
  add_part(parts, overrides, "word/styles.xml", write_styles(doc), std::string(kWordML) + "styles+xml", {});
  if (auto numbering = write_numbering(doc)) {
    document_rels.add(std::string(kRelsType) + "numbering", "numbering.xml", false);
    add_part(parts, overrides, "word/numbering.xml", std::move(*numbering),
             std::string(kWordML) + "numbering+xml", {});
  }
  {
    Relationships settings_rels;
    std::string settings = write_settings(ctx, settings_rels);
    document_rels.add(std::string(kRelsType) + "settings", "settings.xml", false);
    add_part(parts, overrides, "word/settings.xml", std::move(settings),
             std::string(kWordML) + "settings+xml", std::move(settings_rels));
  }
  document_rels.add(std::string(kRelsType) + "theme", "theme/theme1.xml", false);
  add_part(parts, overrides, "word/theme/theme1.xml", write_theme(*doc.settings),
           "application/vnd.openxmlformats-officedocument.theme+xml", {});
  if (stories.footnotes) {
    document_rels.add(std::string(kRelsType) + "footnotes", "footnotes.xml", false);
    add_part(parts, overrides, "word/footnotes.xml", std::move(*stories.footnotes),
             std::string(kWordML) + "footnotes+xml", std::move(stories.footnote_rels));
  }
  if (stories.endnotes) {
    document_rels.add(std::string(kRelsType) + "endnotes", "endnotes.xml", false);
    add_part(parts, overrides, "word/endnotes.xml", std::move(*stories.endnotes),
             std::string(kWordML) + "endnotes+xml", std::move(stories.endnote_rels));
  }
  if (stories.comments) {
    document_rels.add(std::string(kRelsType) + "comments", "comments.xml", false);
    add_part(parts, overrides, "word/comments.xml", std::move(*stories.comments),
             std::string(kWordML) + "comments+xml", std::move(stories.comment_rels));
  }
  if (stories.comments_extended) {
    document_rels.add("http://schemas.microsoft.com/office/2011/relationships/commentsExtended",
                      "commentsExtended.xml", false);
    add_part(parts, overrides, "word/commentsExtended.xml", std::move(*stories.comments_extended),
             std::string(kWordML) + "commentsExtended+xml", {});
  }
  if (stories.comments_ids) {
    document_rels.add("http://schemas.microsoft.com/office/2016/09/relationships/commentsIds",
                      "commentsIds.xml", false);
    add_part(parts, overrides, "word/commentsIds.xml", std::move(*stories.comments_ids),
             std::string(kWordML) + "commentsIds+xml", {});
  }
  if (stories.comments_extensible) {
    document_rels.add("http://schemas.microsoft.com/office/2018/08/relationships/commentsExtensible",
                      "commentsExtensible.xml", false);
    add_part(parts, overrides, "word/commentsExtensible.xml", std::move(*stories.comments_extensible),
             std::string(kWordML) + "commentsExtensible+xml", {});
  }
  bool own_glossary = false;
  {
    Relationships glossary_rels;
    if (auto glossary = write_glossary(ctx, glossary_rels)) {
      own_glossary = true;
      document_rels.add(std::string(kRelsType) + "glossaryDocument", "glossary/document.xml", false);
      add_part(parts, overrides, "word/glossary/document.xml", std::move(*glossary),
               std::string(kWordML) + "document.glossary+xml", std::move(glossary_rels));
    }
  }
  write_font_table(ctx, document_rels);
  std::map<std::string, std::string> defaults;
  write_media(ctx, parts, defaults);
  // Parts of the source that hang off the main part or the package, where the read recorded them.
  write_custom_xml_roots(ctx, 'D', document_rels);
  write_custom_xml_roots(ctx, 'P', package_rels);
  write_unmodelled_roots(ctx, 'D', own_glossary, document_rels);
  write_unmodelled_roots(ctx, 'P', own_glossary, package_rels);
  if (const auto roots = doc.passthrough->find(std::string(kCustomXmlRoots));
      roots == doc.passthrough->end() || !roots->second)
    write_unrecorded_custom_xml(ctx, document_rels);
  for (auto& [name, bytes] : ctx.chart_parts)
    add_part(parts, overrides, "word/charts/" + name, std::move(bytes),
             "application/vnd.openxmlformats-officedocument.drawingml.chart+xml", {});
  for (auto& part : ctx.added_parts)
    add_part(parts, overrides, std::move(part.name), std::move(part.bytes), std::move(part.content_type),
             std::move(part.rels));

  write_vba_project(doc, kind, parts, overrides, document_rels);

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
  parts.insert(parts.begin(), {"[Content_Types].xml", content_types_part(defaults, overrides)});
  return parts;
}

DocxResult<std::string> write_docx_package(const scrivlane_doc::Document& doc, PackageKind kind) {
  auto parts = write_docx_main(doc, kind);
  if (!parts)
    return std::unexpected(parts.error());
  return zip_parts(*parts);
}

}  // namespace scrivlane_docx
