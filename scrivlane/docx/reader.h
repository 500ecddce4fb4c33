#pragma once
// Reading word-processing packages into the document model.

#include <string_view>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/error.h"
#include "scrivlane/docx/package.h"

namespace scrivlane_docx {

// The whole file: a zip package, or a password-protected one (which then needs a password).
DocxResult<scrivlane_doc::Document> read_docx_package(std::string_view bytes);
// A package already opened: the main part, then every other part the model holds.
DocxResult<scrivlane_doc::Document> read_docx_main(const Package& package);

}  // namespace scrivlane_docx
