#pragma once
// The document's text laid out as the office-suite peer writes its plain-text export: one line per
// paragraph, table cells one after another, list labels indented four spaces per level, note
// references by their numbers, fields by their results, equations and pictures by nothing.

#include <string>

#include "scrivlane/doc/doc.h"

namespace scrivlane_docx::testing {

// `ends_with_added_paragraph`: the file's body ends with a table, so the model's last paragraph
// is its own addition.
std::string peer_text(const scrivlane_doc::Document& doc, bool ends_with_added_paragraph = false);

}  // namespace scrivlane_docx::testing
