#pragma once
// The document's text laid out as the office-suite peer writes its plain-text export: one line per
// paragraph, table cells one after another, list labels indented four spaces per level, note
// references by their numbers, fields by their results, equations and pictures by nothing.

#include <string>

#include "scrivlane/doc/doc.h"

namespace scrivlane_docx::testing {

std::string peer_text(const scrivlane_doc::Document& doc);

}  // namespace scrivlane_docx::testing
