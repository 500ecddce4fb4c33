#pragma once
// The VBA project of a macro-enabled document, kept when read and written back when saved.

#include <vector>

#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {

struct DocxReader;

// Keeps the project under "word/vbaProject.bin" and its related parts with a line each in
// "scrivlane:vbaProject.related".
void read_vba_project(DocxReader& r);
// The project with its related parts, only into packages that can hold macros.
void write_vba_project(const scrivlane_doc::Document& doc,
                       PackageKind kind,
                       std::vector<OutputPart>& parts,
                       std::vector<ContentTypeOverride>& overrides,
                       Relationships& document_rels);

}  // namespace scrivlane_docx
