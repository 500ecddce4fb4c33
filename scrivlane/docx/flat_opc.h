#pragma once
// XML documents that carry a package: the single-file package form and Word 2003 XML.

#include <optional>
#include <string_view>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/error.h"

namespace scrivlane_docx {

enum class XmlDocumentKind : std::uint8_t { FlatPackage, WordXml2003, Other };
enum class PackageKind : std::uint8_t { Document, MacroDocument, Template, MacroTemplate };

// By the local name and namespace of the first element, within 10,000 events.
XmlDocumentKind detect_xml_document_kind(std::string_view bytes);
std::optional<PackageKind> package_kind_from_extension(std::string_view ext);
DocxResult<scrivlane_doc::Document> read_flat_opc(std::string_view bytes);

}  // namespace scrivlane_docx
