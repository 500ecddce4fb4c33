#include <algorithm>
#include <cmath>

#include "scrivlane/doc/block.h"
#include "scrivlane/doc/queries.h"
#include "scrivlane/doc/table_grid.h"

namespace scrivlane_doc {
namespace {

using namespace table_grid;

Cell new_cell(float width) {
  Cell cell;
  cell.props.width = width;
  return cell;
}

}  // namespace

Table Table::with_size(std::size_t rows, std::size_t cols, float width) {
  const std::size_t n = std::clamp<std::size_t>(cols, 1, kMaxColumns);
  const std::size_t m = std::clamp<std::size_t>(rows, 1, kMaxRows);
  float w = width / static_cast<float>(n);
  if (std::isnan(w) || w < 6.0f)
    w = 6.0f;
  Table t;
  t.grid.assign(n, w);
  t.rows = make_table_rows(m, n, w);
  t.props.style = "TableGrid";
  t.props.look.headerRow = true;
  t.props.look.bandedRows = true;
  t.props.look.firstColumn = true;
  return t;
}

std::size_t Table::grid_column_of(std::size_t row, std::size_t cell) const {
  if (row >= rows.size())
    return 0;
  return start_of(rows[row], cell);
}

std::optional<std::size_t> Table::cell_at_column(std::size_t row, std::size_t column) const {
  if (row >= rows.size())
    return std::nullopt;
  return covering(rows[row], column);
}

std::size_t Table::column_count() const {
  std::size_t count = grid.size();
  for (const Row& row : rows) {
    std::size_t c = row_start(row);
    for (const Cell& cell : row.cells)
      c += span_of(cell);
    count = std::max<std::size_t>(count, c + row.props.gridAfter);
  }
  return count;
}

std::optional<std::pair<std::size_t, std::size_t>> Table::cell_extent(std::size_t row,
                                                                      std::size_t cell) const {
  if (row >= rows.size() || cell >= rows[row].cells.size())
    return std::nullopt;
  const std::size_t c = start_of(rows[row], cell);
  // The cell of row r that starts exactly at c, if any.
  auto cell_at = [&](std::size_t r) -> const Cell* {
    auto i = covering(rows[r], c);
    if (!i || start_of(rows[r], *i) != c)
      return nullptr;
    return &rows[r].cells[*i];
  };
  std::size_t t = row;
  if (rows[row].cells[cell].props.vmerge == VMerge::Continue) {
    while (t > 0) {
      const Cell* above = cell_at(t - 1);
      if (!above || above->props.vmerge == VMerge::None)
        break;
      --t;
      if (above->props.vmerge == VMerge::Restart)
        break;
    }
  }
  const Cell* top = cell_at(t);
  if (top && top->props.vmerge == VMerge::None)
    return std::pair{t, std::size_t{1}};
  std::size_t count = 1;
  for (std::size_t r = t + 1; r < rows.size(); ++r) {
    const Cell* below = cell_at(r);
    if (!below || below->props.vmerge != VMerge::Continue)
      break;
    ++count;
  }
  return std::pair{t, count};
}

void Table::insert_row(std::size_t at, std::size_t model) {
  const std::size_t n = rows.size();
  if (n == 0 || n >= kMaxRows)
    return;
  const Row& source = rows[std::min(model, n - 1)];
  Row row;
  row.props = source.props;
  row.props.header = false;
  for (const Cell& cell : source.cells) {
    Cell fresh;
    fresh.props = cell.props;
    if (fresh.props.vmerge == VMerge::Restart)
      fresh.props.vmerge = VMerge::None;
    row.cells.push_back(std::move(fresh));
  }
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(std::min(at, n)), std::move(row));
}

void Table::remove_row(std::size_t i) {
  if (i >= rows.size())
    return;
  for (std::size_t k = 0; k < rows[i].cells.size(); ++k) {
    if (rows[i].cells[k].props.vmerge != VMerge::Restart)
      continue;
    const std::size_t c = start_of(rows[i], k);
    if (i + 1 >= rows.size())
      continue;
    auto below = covering(rows[i + 1], c);
    if (!below || rows[i + 1].cells[*below].props.vmerge != VMerge::Continue)
      continue;
    bool continues = false;
    if (i + 2 < rows.size()) {
      auto further = covering(rows[i + 2], c);
      continues = further && rows[i + 2].cells[*further].props.vmerge == VMerge::Continue;
    }
    rows[i + 1].cells[*below].props.vmerge = continues ? VMerge::Restart : VMerge::None;
  }
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
}

void Table::insert_column(std::size_t at) {
  const std::size_t g = grid.size();
  if (g >= kMaxColumns)
    return;
  const std::size_t a = std::min(at, g);
  const float width = g == 0 ? 72.0f : grid[std::min(a, g - 1)];
  grid.insert(grid.begin() + static_cast<std::ptrdiff_t>(a), width);
  for (Row& row : rows) {
    std::size_t c = 0;
    bool done = false;
    for (std::size_t i = 0; i < row.cells.size() && !done; ++i) {
      const std::size_t span = span_of(row.cells[i]);
      if (c == a) {
        row.cells.insert(row.cells.begin() + static_cast<std::ptrdiff_t>(i), new_cell(width));
        done = true;
      } else if (a > c && a < c + span) {
        std::uint32_t& s = row.cells[i].props.span;
        s = s == 0 ? 2 : s >= 62 ? 63 : s + 1;
        done = true;
      }
      c += span;
    }
    if (!done)
      row.cells.push_back(new_cell(width));
  }
}

void Table::remove_column(std::size_t col) {
  const std::size_t g = grid.size();
  if (g < 2 || col >= g)
    return;
  grid.erase(grid.begin() + static_cast<std::ptrdiff_t>(col));
  for (Row& row : rows) {
    std::size_t c = 0;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      const std::size_t span = span_of(row.cells[i]);
      if (c + span > col) {
        if (span > 1)
          row.cells[i].props.span = static_cast<std::uint32_t>(span - 1);
        else
          row.cells.erase(row.cells.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
      c += span;
    }
  }
  std::erase_if(rows, [](const Row& r) { return r.cells.empty(); });
}

std::uint16_t cell_parts(const TableLook& look,
                         std::uint32_t row_band,
                         std::uint32_t col_band,
                         std::size_t row,
                         std::size_t row_count,
                         std::size_t col,
                         std::size_t span,
                         std::size_t col_count) {
  using B = TablePartBit;
  std::uint16_t set = 0;
  auto add = [&](B b) { set |= static_cast<std::uint16_t>(1u << static_cast<unsigned>(b)); };
  const bool first_col = look.firstColumn && col == 0;
  const bool last_col = look.lastColumn && col_count > 1 && col + span >= col_count;
  const bool first_row = look.headerRow && row == 0;
  const bool last_row = look.totalRow && row_count > 1 && row + 1 == row_count;
  add(B::WholeTable);
  if (look.bandedColumns && col_band != 0 && !first_col) {
    std::size_t base = look.firstColumn ? (col == 0 ? 0 : col - 1) : col;
    std::size_t band = std::min<std::size_t>(base / col_band, 1000);
    add(band % 2 == 0 ? B::Band1Vert : B::Band2Vert);
  }
  if (look.bandedRows && row_band != 0 && !first_row) {
    std::size_t base = look.headerRow ? (row == 0 ? 0 : row - 1) : row;
    std::size_t band = std::min<std::size_t>(base / row_band, 1000);
    add(band % 2 == 0 ? B::Band1Horz : B::Band2Horz);
  }
  if (first_col)
    add(B::FirstCol);
  if (last_col)
    add(B::LastCol);
  if (first_row)
    add(B::FirstRow);
  if (last_row)
    add(B::LastRow);
  if (first_row && last_col)
    add(B::NeCell);
  if (first_row && first_col)
    add(B::NwCell);
  if (last_row && last_col)
    add(B::SeCell);
  if (last_row && first_col)
    add(B::SwCell);
  return set;
}

}  // namespace scrivlane_doc
