#pragma once
// The document formats that opening and saving hand bytes to. Each reader or writer lives in its
// own library; this table is the one place where they are wired in. A format whose library has
// not landed yet is an empty entry, and opening or saving it fails with a "not supported yet" text
// through the normal error path.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scrivlane/doc/doc.h"

namespace scrivlane_engine {

struct ImportOptions {
  std::string paper = "A4";
  float margin_top = 72, margin_bottom = 72, margin_left = 72, margin_right = 72;
  float header = 36, footer = 36, gutter = 0;
  std::uint32_t columns = 1;
  float column_space = 36;
};

struct SaveOptions {
  bool markup = false;
  bool comments = false;  // counts only with markup
  bool wordml2003 = false;
  bool rtl = false;
  bool comments_included() const { return markup && comments; }
};

// A reader's or an opening's failure: its own text, and whether it is about the password (a
// caller asks for one on those two kinds, never by comparing texts).
struct ReadFailure {
  enum class Kind : std::uint8_t { Other, PasswordRequired, WrongPassword };
  Kind kind = Kind::Other;
  std::string text;

  ReadFailure() = default;
  // Any other failure, from its text.
  ReadFailure(std::string text) : text(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  ReadFailure(Kind kind, std::string text) : kind(kind), text(std::move(text)) {}
  bool operator==(const ReadFailure&) const = default;
};
template <class T>
using ReadResult = std::expected<T, ReadFailure>;

struct DocumentFormats {
  using Bytes = std::string_view;
  using Password = std::optional<std::string_view>;
  // OOXML packages.
  std::function<bool(Bytes)> is_encrypted_package;
  std::function<ReadResult<scrivlane_doc::Document>(Bytes, Password)> open_encrypted_package;
  std::function<ReadResult<scrivlane_doc::Document>(Bytes)> read_docx_package;
  std::function<ReadResult<scrivlane_doc::Document>(Bytes)> read_flat_opc;
  std::function<std::expected<std::string, std::string>(const scrivlane_doc::Document&,
                                                        std::string_view kind)>
      write_package;
  std::function<std::expected<std::string, std::string>(const scrivlane_doc::Document&)> write_flat_opc;
  std::function<std::expected<std::string, std::string>(const scrivlane_doc::Document&)> write_wordml2003;
  std::function<
      std::expected<std::string, std::string>(Bytes, std::string_view password, std::uint32_t spin_count)>
      encrypt_package;
  // The fonts a document carries, handed to the process-wide font database (none: nothing to do).
  std::function<void(scrivlane_doc::Document&)> register_embedded_fonts;
  // Legacy binary documents.
  std::function<bool(Bytes)> is_encrypted_binary;
  std::function<ReadResult<scrivlane_doc::Document>(Bytes, Password)> read_doc_binary;
  // RTF, HTML and the other formats of the formats library (none: the extension is not handled).
  std::function<std::expected<scrivlane_doc::Document, std::string>(Bytes)> read_rtf;
  std::function<std::optional<std::expected<scrivlane_doc::Document, std::string>>(std::string_view ext,
                                                                                   Bytes,
                                                                                   const ImportOptions&)>
      read_by_extension;
  std::function<std::expected<scrivlane_doc::Document, std::string>(
      Bytes,
      const ImportOptions&,
      const std::function<std::shared_ptr<const std::string>(std::string_view)>& load)>
      read_html;
  std::function<
      std::optional<std::string>(std::string_view ext, const scrivlane_doc::Document&, bool comments)>
      write_by_extension;
  // The comments as plain text, appended to a plain-text save that includes them.
  std::function<std::string(const scrivlane_doc::Document&)> export_comments;
  // The engine's JSON form.
  std::function<std::expected<scrivlane_doc::Document, std::string>(Bytes)> read_document_json;
  std::function<std::expected<std::string, std::string>(const scrivlane_doc::Document&)> write_document_json;
  // Pages.
  std::function<std::expected<std::string, std::string>(const scrivlane_doc::Document&, const SaveOptions&)>
      export_pdf;
  std::function<std::expected<std::string, std::string>(const scrivlane_doc::Document&, const SaveOptions&)>
      render_first_page_png;
};

// The formats wired into this build.
const DocumentFormats& document_formats();

// What `formats::` offers for text files, built in here.
namespace formats {
// UTF-8 and UTF-16 by their marks, UTF-16 without a mark by its zero bytes, else UTF-8 or, when
// the bytes are not UTF-8, Windows-1252.
std::string decode_text_bytes(std::string_view bytes);
bool looks_like_text(std::string_view bytes);
scrivlane_doc::Document read_plain_text(std::string_view bytes);
scrivlane_doc::SectionProps section_from_options(const ImportOptions& options);
scrivlane_doc::Document import_text(std::string_view bytes, const ImportOptions& options);
// Lines ended by CR LF.
std::string document_plain_text(const scrivlane_doc::Document& doc);
}  // namespace formats

}  // namespace scrivlane_engine
