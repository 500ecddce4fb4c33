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
// The parts the main writer makes for a ".docx", in one XML file: XML parts inline, the others as
// base64.
DocxResult<std::string> write_flat_opc(const scrivlane_doc::Document& doc);

}  // namespace scrivlane_docx
