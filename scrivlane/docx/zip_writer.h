#pragma once
// Writing zip archives. The output is a function of the entries alone: entries stand in the order
// given, every entry is dated 1980-01-01 00:00, and no field depends on the clock or the machine,
// so the same document always saves to the same bytes.

#include <string>
#include <vector>

#include "scrivlane/docx/error.h"

namespace scrivlane_docx {

// A part of a package as it stands in the archive: its name (no leading "/") and its bytes.
struct OutputPart {
  std::string name;
  std::string bytes;
  bool operator==(const OutputPart&) const = default;
};

// The archive of the parts in list order. Each entry is deflated, or stored when deflating does
// not make it smaller (pictures). Fails on an empty or repeated name (repeats compared in ASCII
// lower case, as package part names are) and on an archive too large for a zip without zip64.
DocxResult<std::string> zip_parts(const std::vector<OutputPart>& parts);

}  // namespace scrivlane_docx
