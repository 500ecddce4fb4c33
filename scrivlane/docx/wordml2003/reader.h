#pragma once
// Word 2003 XML documents, rewritten into a word-processing package that the OOXML reader reads.

#include <string_view>

#include "scrivlane/docx/error.h"
#include "scrivlane/docx/package.h"

namespace scrivlane_docx::wordml2003 {

DocxResult<Package> to_package(std::string_view bytes);
// Word 2003 names in their OOXML form: "w:line-rule" becomes "w:lineRule".
std::string convert_name(std::string_view name);

}  // namespace scrivlane_docx::wordml2003
