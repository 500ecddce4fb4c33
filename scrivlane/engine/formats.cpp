#include "scrivlane/engine/formats.h"

#include <unicode/ucnv.h>

#include "scrivlane/docx/encryption.h"
#include "scrivlane/docx/flat_opc.h"
#include "scrivlane/docx/reader.h"
#include "scrivlane/docx/wordml2003/writer.h"
#include "scrivlane/docx/writer.h"
#include "scrivlane/engine/json_form/document_json.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {

namespace {

ReadFailure failure_of(const scrivlane_docx::DocxError& e) {
  using K = scrivlane_docx::DocxError::Kind;
  const auto kind = e.kind == K::PasswordProtected   ? ReadFailure::Kind::PasswordRequired
                    : e.kind == K::IncorrectPassword ? ReadFailure::Kind::WrongPassword
                                                     : ReadFailure::Kind::Other;
  return ReadFailure{kind, e.text()};
}

template <class T>
ReadResult<T> as_read_result(scrivlane_docx::DocxResult<T> r) {
  if (!r)
    return std::unexpected(failure_of(r.error()));
  return std::move(*r);
}

DocumentFormats wired_formats() {
  // An empty entry is a format whose library has not landed yet: legacy binary, RTF, HTML and the
  // formats library, PDF, page pictures, and the OOXML writers.
  DocumentFormats f;
  f.is_encrypted_package = [](DocumentFormats::Bytes b) { return scrivlane_docx::is_encrypted_package(b); };
  f.open_encrypted_package = [](DocumentFormats::Bytes b, DocumentFormats::Password p) {
    return as_read_result(scrivlane_docx::read_docx_package_with_password(b, p));
  };
  f.read_docx_package = [](DocumentFormats::Bytes b) {
    return as_read_result(scrivlane_docx::read_docx_package(b));
  };
  f.read_flat_opc = [](DocumentFormats::Bytes b) { return as_read_result(scrivlane_docx::read_flat_opc(b)); };
  f.write_flat_opc = [](const scrivlane_doc::Document& doc) -> std::expected<std::string, std::string> {
    auto bytes = scrivlane_docx::write_flat_opc(doc);
    if (!bytes)
      return std::unexpected(bytes.error().text());
    return std::move(*bytes);
  };
  f.write_wordml2003 = [](const scrivlane_doc::Document& doc) -> std::expected<std::string, std::string> {
    auto bytes = scrivlane_docx::wordml2003::write_document(doc);
    if (!bytes)
      return std::unexpected(bytes.error().text());
    return std::move(*bytes);
  };
  f.write_package = [](const scrivlane_doc::Document& doc,
                       std::string_view ext) -> std::expected<std::string, std::string> {
    const auto kind = scrivlane_docx::package_kind_from_extension(ext);
    if (!kind)
      return std::unexpected("`." + std::string(ext) + "` is not a Word package");
    auto bytes = scrivlane_docx::write_docx_package(doc, *kind);
    if (!bytes)
      return std::unexpected(bytes.error().text());
    return std::move(*bytes);
  };
  f.read_document_json = [](DocumentFormats::Bytes b) { return json_form::read_document(b); };
  f.write_document_json = [](const scrivlane_doc::Document& doc) -> std::expected<std::string, std::string> {
    return json_form::write_document(doc);
  };
  return f;
}

}  // namespace

const DocumentFormats& document_formats() {
  static const DocumentFormats formats = wired_formats();
  return formats;
}

namespace formats {
namespace {

std::string from_utf16(std::string_view bytes, bool little) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(little ? (b << 8 | a) : (a << 8 | b)));
  }
  std::u32string cps;
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = 0xFFFD;
    cps.push_back(c);
  }
  return text::encode(cps);
}

std::string from_legacy(std::string_view bytes) {
  UErrorCode status = U_ZERO_ERROR;
  std::u16string units(bytes.size() * 2 + 1, u'\0');
  const int32_t n = ucnv_convert("UTF-16LE", "windows-1252", reinterpret_cast<char*>(units.data()),
                                 static_cast<int32_t>(units.size() * 2), bytes.data(),
                                 static_cast<int32_t>(bytes.size()), &status);
  if (U_FAILURE(status))
    return text::encode(text::decode(bytes));
  return from_utf16(
      std::string_view(reinterpret_cast<const char*>(units.data()), static_cast<std::size_t>(n)), true);
}

}  // namespace

std::string decode_text_bytes(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF"))
    return std::string(bytes.substr(3));
  if (bytes.starts_with("\xFF\xFE"))
    return from_utf16(bytes.substr(2), true);
  if (bytes.starts_with("\xFE\xFF"))
    return from_utf16(bytes.substr(2), false);
  const std::string_view head = bytes.substr(0, 512);
  std::size_t even_zeros = 0, odd_zeros = 0;
  for (std::size_t i = 0; i < head.size(); ++i)
    if (head[i] == 0)
      ++(i % 2 ? odd_zeros : even_zeros);
  if (head.size() >= 4 && (odd_zeros + even_zeros) * 4 >= head.size())
    return from_utf16(bytes, odd_zeros >= even_zeros);
  if (text::encode(text::decode(bytes)) == bytes)
    return std::string(bytes);
  return from_legacy(bytes);
}

bool looks_like_text(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    return true;
  if (bytes.starts_with("%PDF-"))
    return false;
  const std::string_view head = bytes.substr(0, 65536);
  std::size_t zeros = 0, controls = 0;
  for (unsigned char c : head) {
    if (c == 0)
      ++zeros;
    else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1B)
      ++controls;
  }
  // Text without a mark in UTF-16 has zeros in about every other byte; binary has them scattered.
  if (zeros > 0 && zeros * 3 < head.size())
    return false;
  return controls * 20 <= head.size();
}

scrivlane_doc::Document read_plain_text(std::string_view bytes) {
  std::string text = decode_text_bytes(bytes);
  std::string normal;
  normal.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      normal.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      normal.push_back(text[i]);
    }
  }
  if (normal.ends_with('\n'))
    normal.pop_back();
  return scrivlane_doc::Document::from_text(normal);
}

scrivlane_doc::SectionProps section_from_options(const ImportOptions& o) {
  scrivlane_doc::SectionProps s;
  if (o.paper == "Letter") {
    s.pageW = 612, s.pageH = 792;
  } else {
    s.pageW = 595.3f, s.pageH = 841.9f;
  }
  s.marginTop = o.margin_top, s.marginBottom = o.margin_bottom, s.marginLeft = o.margin_left;
  s.marginRight = o.margin_right, s.header = o.header, s.footer = o.footer, s.gutter = o.gutter;
  s.columns.count = o.columns;
  s.columns.space = o.column_space;
  return s;
}

scrivlane_doc::Document import_text(std::string_view bytes, const ImportOptions& options) {
  scrivlane_doc::Document doc = read_plain_text(bytes);
  doc.lastSection = section_from_options(options);
  return doc;
}

std::string document_plain_text(const scrivlane_doc::Document& doc) {
  const std::string text = doc.story_text(scrivlane_doc::StoryRef::body(), scrivlane_doc::TextMode::Plain);
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\r\n";
    else
      out.push_back(c);
  }
  return out + "\r\n";
}

}  // namespace formats
}  // namespace scrivlane_engine
