#pragma once
// Opening: the bytes of a file become a document, by content first and extension second.
// Saving: a document becomes the bytes its target's extension names, written by the safe save.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "scrivlane/doc/doc.h"
#include "scrivlane/engine/formats.h"
#include "scrivlane/engine/session.h"

namespace scrivlane_engine {

struct OpenedDocument {
  scrivlane_doc::Document document;
  bool password_protected = false;
};
using OpenResult = std::expected<OpenedDocument, ReadFailure>;
using Password = std::optional<std::string_view>;

// Lower-cased text after the last "." of the last component; empty when there is none.
std::string file_extension(std::string_view path);
bool is_xml_document(std::string_view bytes);
bool looks_like_html(std::string_view bytes);
// Word 2003 XML or a single-file package, by the namespace of the root element.
enum class XmlDocumentKind : std::uint8_t { WordML2003, FlatOpc };
std::optional<XmlDocumentKind> detect_xml_document_kind(std::string_view bytes);
// "Letter" for the regions that use it, else "A4".
std::string default_paper_for_locale(const Locale& locale);
ImportOptions import_options_for(const Locale& locale);

OpenResult open_document(std::string_view name,
                         std::string_view bytes,
                         Password password,
                         const Locale& locale);
OpenResult open_by_content(std::string_view name,
                           std::string_view ext,
                           std::string_view bytes,
                           Password password,
                           const ImportOptions& options);
OpenResult open_legacy_binary(std::string_view bytes, Password password);
// Pictures of the body fitted to the narrowest text width of the sections.
void fit_pictures_to_text_width(scrivlane_doc::Document& doc);
// The fields the engine keeps current after loading.
void update_document_fields(scrivlane_doc::Document& doc);

std::expected<std::string, std::string> encode_document(std::string_view path,
                                                        const scrivlane_doc::Document& doc,
                                                        const SaveOptions& options);
std::expected<std::string, std::string> encode_document_with_password(std::string_view path,
                                                                      const scrivlane_doc::Document& doc,
                                                                      Password password,
                                                                      const SaveOptions& options);

namespace cmd {
OpenResult open_document_file(std::string_view path, Password password, const Locale& locale);
OpenResult load_document_file(std::string_view path, Password password);
OpenResult load_document_bytes(std::string_view name, std::string_view bytes, Password password);
std::expected<void, std::string> save_document_as(std::string_view path,
                                                  const scrivlane_doc::Document& doc,
                                                  Password password,
                                                  const SaveOptions& options);
}  // namespace cmd

}  // namespace scrivlane_engine
