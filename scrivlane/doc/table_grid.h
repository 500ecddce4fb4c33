#pragma once
// Grid-column arithmetic shared by the table operations: spans read as 1..63, a row starts after
// its skipped columns (at most 63).

#include <algorithm>
#include <cstddef>
#include <optional>

#include "scrivlane/doc/block.h"

namespace scrivlane_doc::table_grid {

inline std::size_t span_of(const Cell& c) {
  return c.props.span == 0 ? 1 : std::min<std::size_t>(c.props.span, Table::kMaxColumns);
}

inline std::size_t row_start(const Row& r) {
  return std::min<std::size_t>(r.props.gridBefore, Table::kMaxColumns);
}

// The first cell whose end column exceeds `column`, counting from the row's start.
inline std::optional<std::size_t> covering(const Row& row, std::size_t column) {
  std::size_t c = row_start(row);
  if (column < c)
    return std::nullopt;
  for (std::size_t i = 0; i < row.cells.size(); ++i) {
    c += span_of(row.cells[i]);
    if (c > column)
      return i;
  }
  return std::nullopt;
}

// The grid column where the cell starts (after all cells when `cell` is past the end).
inline std::size_t start_of(const Row& row, std::size_t cell) {
  std::size_t c = row_start(row);
  for (std::size_t i = 0; i < cell && i < row.cells.size(); ++i)
    c += span_of(row.cells[i]);
  return c;
}

}  // namespace scrivlane_doc::table_grid
