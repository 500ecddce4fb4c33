#include "scrivlane/engine/document_io.h"

#include <fmt/format.h>
#include <algorithm>
#include <array>
#include <filesystem>
#include <limits>

#include "scrivlane/engine/file_access.h"
#include "scrivlane/engine/files.h"
#include "scrivlane/engine/io.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {
namespace fs = std::filesystem;
namespace {

// Rounds of the password hash of an encrypted package we write.
constexpr std::uint32_t kSpinCount = 100'000;

bool one_of(std::string_view ext, std::initializer_list<std::string_view> list) {
  return std::find(list.begin(), list.end(), ext) != list.end();
}
bool is_package_ext(std::string_view ext) {
  return one_of(ext, {"docx", "docm", "dotx", "dotm"});
}
bool is_ole(std::string_view b) {
  return b.size() >= 8 && b.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
}
bool is_zip(std::string_view b) {
  return b.size() >= 4 && b.starts_with("PK\x03\x04");
}
bool is_rtf(std::string_view b) {
  return b.size() >= 5 && b.starts_with("{\\rtf");
}

// A format whose library has not landed yet.
std::string not_yet(std::string_view name, std::string_view what) {
  return fmt::format("{}: {} isn't supported yet", name, what);
}

std::unexpected<std::string> fail(std::string text) {
  return std::unexpected(std::move(text));
}

OpenResult finish(scrivlane_doc::Document doc, bool protected_) {
  doc.ensure_paragraphs();
  update_document_fields(doc);
  if (const auto& fonts = document_formats().register_embedded_fonts)
    fonts(doc);
  return OpenedDocument{std::move(doc), protected_};
}

OpenResult open_encrypted(std::string_view name, std::string_view bytes, Password password) {
  const auto& f = document_formats();
  if (!f.open_encrypted_package)
    return fail(not_yet(name, "opening encrypted Word documents"));
  auto doc = f.open_encrypted_package(bytes, password);
  if (!doc)
    return std::unexpected(std::move(doc.error()));
  return finish(std::move(*doc), true);
}

bool is_encrypted_package(std::string_view bytes) {
  const auto& f = document_formats();
  return f.is_encrypted_package && is_ole(bytes) && f.is_encrypted_package(bytes);
}

// The first element's start tag after the XML declaration, comments and processing instructions.
std::string_view root_start_tag(std::string_view text) {
  for (int guard = 0; guard < 1000; ++guard) {
    const std::size_t lt = text.find('<');
    if (lt == std::string_view::npos)
      return {};
    text.remove_prefix(lt);
    if (text.starts_with("<?")) {
      const std::size_t end = text.find("?>");
      if (end == std::string_view::npos)
        return {};
      text.remove_prefix(end + 2);
    } else if (text.starts_with("<!--")) {
      const std::size_t end = text.find("-->");
      if (end == std::string_view::npos)
        return {};
      text.remove_prefix(end + 3);
    } else if (text.starts_with("<!")) {
      const std::size_t end = text.find('>');
      if (end == std::string_view::npos)
        return {};
      text.remove_prefix(end + 1);
    } else {
      return text.substr(0, text.find('>'));
    }
  }
  return {};
}

}  // namespace

std::string file_extension(std::string_view path) {
  const std::size_t sep = path.find_last_of("/\\");
  const std::string_view last = sep == std::string_view::npos ? path : path.substr(sep + 1);
  const std::size_t dot = last.rfind('.');
  if (dot == std::string_view::npos)
    return {};
  return text::ascii_lower(last.substr(dot + 1));
}

std::optional<XmlDocumentKind> detect_xml_document_kind(std::string_view bytes) {
  std::string decoded;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    decoded = formats::decode_text_bytes(bytes.substr(0, 1 << 16));
    bytes = decoded;
  }
  const std::string_view tag = root_start_tag(bytes.substr(0, 1 << 16));
  if (tag.find("\"http://schemas.microsoft.com/office/word/2003/wordml\"") != std::string_view::npos)
    return XmlDocumentKind::WordML2003;
  if (tag.find("\"http://schemas.microsoft.com/office/2006/xmlPackage\"") != std::string_view::npos)
    return XmlDocumentKind::FlatOpc;
  return std::nullopt;
}

bool is_xml_document(std::string_view bytes) {
  if (bytes.size() >= 2 && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")))
    return detect_xml_document_kind(bytes).has_value();
  std::string_view rest = bytes;
  if (rest.starts_with("\xEF\xBB\xBF"))
    rest.remove_prefix(3);
  const std::size_t first = rest.find_first_not_of("\t\n\f\r ");
  if (first == std::string_view::npos || rest[first] != '<')
    return false;
  return detect_xml_document_kind(bytes).has_value();
}

bool looks_like_html(std::string_view bytes) {
  std::string t = text::ascii_lower(formats::decode_text_bytes(bytes.substr(0, 4096)));
  std::string_view s = t;
  auto skip_blank = [&] {
    for (;;) {
      if (s.starts_with("\xEF\xBB\xBF"))
        s.remove_prefix(3);  // U+FEFF
      else if (!s.empty() && std::string_view("\t\n\r ").find(s[0]) != std::string_view::npos)
        s.remove_prefix(1);
      else
        break;
    }
  };
  skip_blank();
  for (int i = 0; i < 64; ++i) {
    std::string_view close;
    if (s.starts_with("<!--"))
      close = "-->";
    else if (s.starts_with("<?"))
      close = "?>";
    else
      break;
    const std::size_t end = s.find(close, 2);
    if (end == std::string_view::npos)
      return false;
    s.remove_prefix(end + close.size());
    const std::string_view trimmed = text::trim(s);
    s = trimmed.empty() ? std::string_view() : s.substr(static_cast<std::size_t>(trimmed.data() - s.data()));
  }
  auto tag_then_break = [&](std::string_view tag) {
    if (!s.starts_with(tag))
      return false;
    if (s.size() == tag.size())
      return true;
    return std::string_view("\t\n\f\r />").find(s[tag.size()]) != std::string_view::npos;
  };
  return tag_then_break("<!doctype html") || tag_then_break("<html");
}

std::string default_paper_for_locale(const Locale& locale) {
  static constexpr std::array<std::string_view, 14> kLetter = {"US", "CA", "MX", "PH", "PR", "BZ", "CL",
                                                               "CO", "CR", "GT", "NI", "PA", "SV", "VE"};
  return std::find(kLetter.begin(), kLetter.end(), locale.region) != kLetter.end() ? "Letter" : "A4";
}

ImportOptions import_options_for(const Locale& locale) {
  ImportOptions o;
  o.paper = default_paper_for_locale(locale);
  return o;
}

void update_document_fields(scrivlane_doc::Document&) {
  // The field engine that recomputes date and keyword fields on loading has not landed; until
  // then fields keep the results they were stored with.
}

OpenResult open_legacy_binary(std::string_view bytes, Password password) {
  const auto& f = document_formats();
  if (!f.read_doc_binary)
    return fail("reading legacy Word documents (.doc) isn't supported yet");
  const bool encrypted = f.is_encrypted_binary && f.is_encrypted_binary(bytes);
  auto doc = f.read_doc_binary(bytes, password);
  if (!doc)
    return std::unexpected(std::move(doc.error()));
  return OpenedDocument{std::move(*doc), encrypted};
}

OpenResult open_by_content(std::string_view name,
                           std::string_view ext,
                           std::string_view bytes,
                           Password password,
                           const ImportOptions& options) {
  const auto& f = document_formats();
  if (is_ole(bytes)) {
    if (is_encrypted_package(bytes))
      return open_encrypted(name, bytes, password);
    auto opened = open_legacy_binary(bytes, password);
    if (!opened) {
      if (opened.error().kind != ReadFailure::Kind::Other)
        return opened;
      return fail(fmt::format("{}: not a document ScrivLane can open ({})", name, opened.error().text));
    }
    return finish(std::move(opened->document), opened->password_protected);
  }
  if (is_zip(bytes)) {
    if (!f.read_docx_package)
      return fail(not_yet(name, "opening Word packages"));
    auto doc = f.read_docx_package(bytes);
    if (!doc)
      return fail(fmt::format("{}: not a document ScrivLane can open ({})", name, doc.error().text));
    return finish(std::move(*doc), false);
  }
  if (is_rtf(bytes)) {
    if (!f.read_rtf)
      return fail(not_yet(name, "opening RTF documents"));
    auto doc = f.read_rtf(bytes);
    if (!doc)
      return fail(doc.error());
    return finish(std::move(*doc), false);
  }
  if (is_xml_document(bytes)) {
    if (!f.read_flat_opc)
      return fail(not_yet(name, "opening Word XML documents"));
    auto doc = f.read_flat_opc(bytes);
    if (!doc)
      return fail(fmt::format("{}: {}", name, doc.error().text));
    return finish(std::move(*doc), false);
  }
  if (one_of(ext, {"doc", "dot", "rtf", "docx", "docm", "dotx", "dotm"}) && looks_like_html(bytes)) {
    auto read = f.read_by_extension ? f.read_by_extension("html", bytes, options) : std::nullopt;
    if (!read)
      return fail(fmt::format("{}: can't open web pages", name));
    if (!*read)
      return fail(read->error());
    fit_pictures_to_text_width(**read);
    return finish(std::move(**read), false);
  }
  if (formats::looks_like_text(bytes))
    return finish(formats::import_text(bytes, options), false);
  if (!ext.empty())
    return fail(fmt::format("{}: unsupported format `.{}` (not a document or text file)", name, ext));
  return fail(fmt::format("{}: not a document or text file ScrivLane can open", name));
}

OpenResult open_document(std::string_view name,
                         std::string_view bytes,
                         Password password,
                         const Locale& locale) {
  const ImportOptions options = import_options_for(locale);
  const std::string ext = file_extension(name);
  const auto& f = document_formats();
  if (one_of(ext, {"docx", "docm", "dotx", "dotm", "doc", "dot"}) && is_encrypted_package(bytes))
    return open_encrypted(name, bytes, password);

  std::string_view expected;
  if (is_package_ext(ext))
    expected = "zip";
  else if (ext == "doc" || ext == "dot")
    expected = "ole";
  else if (ext == "rtf")
    expected = "rtf";
  if (!expected.empty()) {
    std::string_view sniffed;
    if (is_zip(bytes))
      sniffed = "zip";
    else if (is_ole(bytes))
      sniffed = "ole";
    else if (is_rtf(bytes))
      sniffed = "rtf";
    else if (is_xml_document(bytes))
      sniffed = "xml";
    else if (looks_like_html(bytes))
      return open_by_content(name, ext, bytes, password, options);
    if (!sniffed.empty() && sniffed != expected)
      return open_by_content(name, ext, bytes, password, options);
  }

  if (ext == "doc" || ext == "dot") {
    auto opened = open_legacy_binary(bytes, password);
    if (!opened)
      return opened;
    return finish(std::move(opened->document), opened->password_protected);
  }
  if (ext == "txt" || ext == "text") {
    scrivlane_doc::Document doc = formats::read_plain_text(bytes);
    doc.lastSection = formats::section_from_options(options);
    return finish(std::move(doc), false);
  }
  if (ext == "json") {
    if (!f.read_document_json)
      return fail(not_yet(name, "opening the JSON form of documents"));
    auto doc = f.read_document_json(bytes);
    if (!doc)
      return fail(fmt::format("{}: {}", name, doc.error()));
    doc->normalize_all_runs();
    return finish(std::move(*doc), false);
  }
  if (ext.empty())
    return open_by_content(name, ext, bytes, password, options);
  // Word packages, RTF, XML, web pages and the formats library's other formats.
  std::optional<std::expected<scrivlane_doc::Document, std::string>> read;
  if (is_package_ext(ext) && f.read_docx_package) {
    auto doc = f.read_docx_package(bytes);
    if (!doc)
      return fail(doc.error().text);
    read = std::move(*doc);
  } else if (ext == "xml" && f.read_flat_opc) {
    auto doc = f.read_flat_opc(bytes);
    if (!doc)
      return fail(doc.error().text);
    read = std::move(*doc);
  } else if (f.read_by_extension) {
    read = f.read_by_extension(ext, bytes, options);
    if (read && *read)
      fit_pictures_to_text_width(**read);
  }
  if (!read) {
    if (is_package_ext(ext) && is_zip(bytes))
      return fail(not_yet(name, "opening Word packages"));
    if (ext == "rtf" && is_rtf(bytes))
      return fail(not_yet(name, "opening RTF documents"));
    return open_by_content(name, ext, bytes, password, options);
  }
  if (!*read)
    return fail(read->error());
  return finish(std::move(**read), false);
}

void fit_pictures_to_text_width(scrivlane_doc::Document& doc) {
  float width = std::numeric_limits<float>::infinity();
  for (const auto& [index, section] : doc.sections())
    width = std::min(
        width, std::max(18.0f, section.pageW - section.marginLeft - section.marginRight - section.gutter));
  width = std::clamp(width, 36.0f, 4000.0f);
  for (std::size_t i = 0; i < doc.body.size(); ++i) {
    bool wide = false;
    doc.body[i]->for_each_paragraph([&](const scrivlane_doc::Paragraph& p) {
      for (const auto& o : p.objects)
        if (const auto* image = std::get_if<scrivlane_doc::Image>(&o))
          wide = wide || !(image->w <= width);
    });
    // Only blocks that change are copied, so undo snapshots keep the old ones.
    if (wide)
      doc.body.block_mut(i).for_each_paragraph_mut(
          [&](scrivlane_doc::Paragraph& p) { fit_pictures_to_width(p, width); });
  }
}

std::expected<std::string, std::string> encode_document(std::string_view path,
                                                        const scrivlane_doc::Document& doc,
                                                        const SaveOptions& options) {
  const std::string ext = file_extension(path);
  const auto& f = document_formats();
  if (ext == "txt" || ext == "text") {
    std::string out = formats::document_plain_text(doc);
    if (options.comments_included() && f.export_comments)
      out += f.export_comments(doc);
    return out;
  }
  if (ext == "json") {
    if (!f.write_document_json)
      return fail(not_yet(path, "saving the JSON form of documents"));
    return f.write_document_json(doc);
  }
  if (is_package_ext(ext)) {
    if (!f.write_package)
      return fail(not_yet(path, "saving Word packages"));
    return f.write_package(doc, ext);
  }
  if (ext == "xml") {
    auto& writer = options.wordml2003 ? f.write_wordml2003 : f.write_flat_opc;
    if (!writer)
      return fail(not_yet(path, "saving Word XML documents"));
    return writer(doc);
  }
  if (ext == "png") {
    if (!f.render_first_page_png)
      return fail(not_yet(path, "saving pages as pictures"));
    return f.render_first_page_png(doc, options);
  }
  if (ext == "pdf") {
    if (!f.export_pdf)
      return fail(not_yet(path, "saving PDF"));
    return f.export_pdf(doc, options);
  }
  if (f.write_by_extension)
    if (auto bytes = f.write_by_extension(ext, doc, options.comments_included()))
      return std::move(*bytes);
  return fail(fmt::format("{}: can't save as `.{}`", path, ext));
}

std::expected<std::string, std::string> encode_document_with_password(std::string_view path,
                                                                      const scrivlane_doc::Document& doc,
                                                                      Password password,
                                                                      const SaveOptions& options) {
  auto bytes = encode_document(path, doc, options);
  if (!bytes || !password || !is_package_ext(file_extension(path)))
    return bytes;
  const auto& f = document_formats();
  if (!f.encrypt_package)
    return fail(not_yet(path, "saving encrypted Word packages"));
  return f.encrypt_package(*bytes, *password, kSpinCount);
}

namespace cmd {

OpenResult open_document_file(std::string_view path, Password password, const Locale& locale) {
  auto bytes = read_whole_file(path);
  if (!bytes)
    return fail(bytes.error());
  const std::string ext = file_extension(path);
  if (!one_of(ext, {"htm", "html", "xhtml"}))
    return open_document(path, *bytes, password, locale);

  const auto& f = document_formats();
  if (!f.read_html)
    return fail(not_yet(path, "opening web pages"));
  LinkedFileCache cache;
  std::error_code ec;
  const fs::path parent = fs::path(std::string(path)).parent_path();
  const fs::path base = fs::canonical(parent.empty() ? fs::path(".") : parent, ec);
  if (!ec)
    cache.base = base.string();
  const ImportOptions options = import_options_for(locale);
  auto doc = f.read_html(*bytes, options, [&](std::string_view ref) { return load_linked_file(cache, ref); });
  if (!doc)
    return fail(doc.error());
  fit_pictures_to_text_width(*doc);
  return finish(std::move(*doc), false);
}

OpenResult load_document_file(std::string_view path, Password password) {
  return open_document_file(path, password, Locale{});
}

OpenResult load_document_bytes(std::string_view name, std::string_view bytes, Password password) {
  return open_document(name, bytes, password, Locale{});
}

std::expected<void, std::string> save_document_as(std::string_view path,
                                                  const scrivlane_doc::Document& doc,
                                                  Password password,
                                                  const SaveOptions& options) {
  if (auto ok = file_access::check_write(path); !ok)
    return fail(ok.error());
  auto bytes = encode_document_with_password(path, doc, password, options);
  if (!bytes)
    return fail(bytes.error());
  if (auto ok = write_file_safely(path, *bytes); !ok)
    return fail(fmt::format("{}: {}", path, ok.error()));
  return {};
}

}  // namespace cmd
}  // namespace scrivlane_engine
