#pragma once

#include <span>
#include <string>
#include <vector>

#include "scrivlane/formats/model.h"

// Table helpers of the LaTeX and RTF writers.
namespace scrivlane_formats {

// The paragraph columns of a tabular environment: "p{88pt}|" per width, 12 pt of padding taken off.
std::string latex_column_spec(std::span<const float> widths);
// A copy of the cell's blocks in which a header cell's text is bold (nested tables unchanged).
std::vector<FlatBlock> rtf_cell_blocks(const FlatCell& cell);

}  // namespace scrivlane_formats
