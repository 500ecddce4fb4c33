#include <algorithm>
#include <cmath>
#include <limits>

#include "scrivlane/doc/block.h"
#include "scrivlane/doc/table_grid.h"

namespace scrivlane_doc {
namespace {
using namespace table_grid;

bool empty_paragraph(const BlockRef& b) {
  return b->is_para() && b->para()->text.empty();
}

float grid_sum(const std::vector<float>& grid, std::size_t from, std::size_t to) {
  float sum = 0;
  for (std::size_t x = from; x < to && x < grid.size(); ++x)
    sum += grid[x];
  return sum;
}

}  // namespace

void Table::merge_cells_in_row(std::size_t row, std::size_t first, std::size_t last) {
  if (row >= rows.size() || first >= last || last >= rows[row].cells.size())
    return;
  auto& cells = rows[row].cells;
  std::vector<Cell> taken(std::make_move_iterator(cells.begin() + static_cast<std::ptrdiff_t>(first) + 1),
                          std::make_move_iterator(cells.begin() + static_cast<std::ptrdiff_t>(last) + 1));
  cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(first) + 1,
              cells.begin() + static_cast<std::ptrdiff_t>(last) + 1);
  Cell& target = cells[first];
  for (Cell& cell : taken) {
    target.props.span =
        static_cast<std::uint32_t>(std::min<std::size_t>(span_of(target) + span_of(cell), 63));
    for (const BlockRef& b : cell.blocks)
      if (!empty_paragraph(b))
        target.blocks.push_back(b);
  }
  if (target.blocks.size() >= 2 && empty_paragraph(target.blocks.front()))
    target.blocks.erase(0);
}

void Table::merge_cells(std::size_t top, std::size_t bottom, std::size_t left, std::size_t right) {
  if (rows.empty())
    return;
  const std::size_t last = std::min(bottom, rows.size() - 1);
  if (last >= top) {
    for (std::size_t r = top; r <= last; ++r) {
      auto i = covering(rows[r], left);
      auto j = covering(rows[r], right);
      if (!i || !j)
        continue;
      if (*i < *j)
        merge_cells_in_row(r, *i, *j);
      rows[r].cells[*i].props.vmerge = top == bottom ? VMerge::None
                                       : r == top    ? VMerge::Restart
                                                     : VMerge::Continue;
    }
  }
  if (top < bottom && top < rows.size()) {
    auto head = covering(rows[top], left);
    if (!head)
      return;
    std::vector<BlockRef> moved;
    for (std::size_t r = top + 1; r <= last; ++r) {
      auto c = covering(rows[r], left);
      if (!c)
        continue;
      BlockList& blocks = rows[r].cells[*c].blocks;
      for (const BlockRef& b : blocks)
        if (!empty_paragraph(b))
          moved.push_back(b);
      blocks = BlockList{make_block(Paragraph())};
    }
    for (BlockRef& b : moved)
      rows[top].cells[*head].blocks.push_back(std::move(b));
  }
}

std::vector<std::size_t> Table::divide_cell_columns(std::size_t row, std::size_t cell, std::size_t parts) {
  const std::size_t k = std::clamp<std::size_t>(parts, 1, 63);
  if (row >= rows.size() || cell >= rows[row].cells.size())
    return {};
  const std::size_t s = span_of(rows[row].cells[cell]);
  if (k < 2)
    return {s};
  const std::size_t start = start_of(rows[row], cell);
  std::size_t end = start + s;
  while (grid.size() < end && grid.size() < 63)
    grid.push_back(72);
  if (grid.size() < end)
    return {s};
  for (std::size_t x = start; x < end; ++x)
    if (!(grid[x] > 0) || !std::isfinite(grid[x]))
      grid[x] = 72;
  const float total = grid_sum(grid, start, end);
  std::vector<std::size_t> boundaries;
  for (std::size_t j = 1; j < k; ++j) {
    const float t = static_cast<float>(j) * total / static_cast<float>(k);
    float acc = 0;
    for (std::size_t x = start; x < end; ++x) {
      const float w = grid[x];
      if (x > start && std::fabs(t - acc) <= 0.01f) {
        boundaries.push_back(x);
        break;
      }
      if (acc + w - 0.01f <= t) {
        acc += w;
        continue;
      }
      if (t <= acc + 0.01f || grid.size() >= 63)
        break;
      grid[x] = t - acc;
      grid.insert(grid.begin() + static_cast<std::ptrdiff_t>(x) + 1, w - (t - acc));
      for (Row& r : rows) {
        if (row_start(r) > x)
          continue;
        if (auto c = covering(r, x)) {
          std::uint32_t& sp = r.cells[*c].props.span;
          const std::uint32_t base = sp == 0 ? 1 : sp;
          sp = base == std::numeric_limits<std::uint32_t>::max() ? base : base + 1;
        }
      }
      ++end;
      boundaries.push_back(x + 1);
      break;
    }
  }
  boundaries.erase(std::unique(boundaries.begin(), boundaries.end()), boundaries.end());
  std::vector<std::pair<std::size_t, std::size_t>> intervals;
  std::size_t from = start;
  for (std::size_t b : boundaries)
    if (b > from) {
      intervals.emplace_back(from, b);
      from = b;
    }
  intervals.emplace_back(from, end);
  auto& cells = rows[row].cells;
  cells[cell].props.span = static_cast<std::uint32_t>(intervals[0].second - intervals[0].first);
  cells[cell].props.width = grid_sum(grid, intervals[0].first, intervals[0].second);
  std::vector<std::size_t> spans{intervals[0].second - intervals[0].first};
  for (std::size_t i = 1; i < intervals.size(); ++i) {
    Cell fresh;
    fresh.props.span = static_cast<std::uint32_t>(intervals[i].second - intervals[i].first);
    fresh.props.width = grid_sum(grid, intervals[i].first, intervals[i].second);
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(std::min(cell + i, cells.size())),
                 std::move(fresh));
    spans.push_back(intervals[i].second - intervals[i].first);
  }
  return spans;
}

bool Table::split_cell(std::size_t row, std::size_t cell, std::size_t columns, std::size_t nrows) {
  auto extent = cell_extent(row, cell);
  if (!extent)
    return false;
  auto [t, h] = *extent;
  const std::size_t c = start_of(rows[row], cell);
  auto k_opt = covering(rows[t], c);
  if (!k_opt)
    return false;
  const std::size_t k = *k_opt;
  const std::size_t n = std::clamp<std::size_t>(nrows, 1, kMaxRows);
  if (h == 1) {
    if (rows.size() + n - 1 > kMaxRows)
      return false;
    if (n >= 2) {
      Row model;
      model.props = rows[t].props;
      model.props.header = false;
      for (std::size_t i = 0; i < rows[t].cells.size(); ++i) {
        Cell& existing = rows[t].cells[i];
        Cell copy;
        copy.props = existing.props;
        if (i == k) {
          existing.props.vmerge = VMerge::None;
          copy.props.vmerge = VMerge::None;
        } else {
          if (existing.props.vmerge == VMerge::None)
            existing.props.vmerge = VMerge::Restart;
          copy.props.vmerge = VMerge::Continue;
        }
        model.cells.push_back(std::move(copy));
      }
      for (std::size_t i = 1; i < n; ++i) {
        Row copy = model;
        for (Cell& cell_copy : copy.cells)
          cell_copy.blocks = BlockList{make_block(Paragraph())};
        rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(t + i), std::move(copy));
      }
    }
    h = n;
  } else {
    if (h % n != 0)
      return false;
    if (n > 1) {
      const std::size_t each = h / n;
      for (std::size_t i = 0; i < h; ++i)
        if (auto cc = covering(rows[t + i], c))
          rows[t + i].cells[*cc].props.vmerge = each == 1       ? VMerge::None
                                                : i % each == 0 ? VMerge::Restart
                                                                : VMerge::Continue;
    }
  }
  if (columns < 2)
    return true;
  const VMerge merge = rows[t].cells[k].props.vmerge;
  const std::vector<std::size_t> spans = divide_cell_columns(t, k, std::min<std::size_t>(columns, 63));
  std::size_t total = 0;
  for (std::size_t s : spans)
    total += s;
  for (std::size_t i = 1; i < spans.size(); ++i)
    rows[t].cells[k + i].props.vmerge = merge;
  for (std::size_t r = t + 1; r < t + h && r < rows.size(); ++r) {
    auto cc = covering(rows[r], c);
    if (!cc || start_of(rows[r], *cc) != c || span_of(rows[r].cells[*cc]) != total)
      continue;
    Cell old = rows[r].cells[*cc];
    std::vector<Cell> pieces;
    std::size_t col = c;
    for (std::size_t i = 0; i < spans.size(); ++i) {
      Cell piece = i == 0 ? old : Cell();
      piece.props.span = static_cast<std::uint32_t>(spans[i]);
      piece.props.width = grid_sum(grid, col, col + spans[i]);
      piece.props.vmerge = old.props.vmerge;
      col += spans[i];
      pieces.push_back(std::move(piece));
    }
    auto& cells = rows[r].cells;
    cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(*cc));
    cells.insert(cells.begin() + static_cast<std::ptrdiff_t>(*cc), std::make_move_iterator(pieces.begin()),
                 std::make_move_iterator(pieces.end()));
  }
  return true;
}

Table Table::split_off(std::size_t at) {
  const std::size_t k = std::min(at, rows.size());
  std::vector<ContentControl> open;
  for (std::size_t r = 0; r < k; ++r) {
    for (const ContentControl& cc : rows[r].controls.open)
      open.push_back(cc);
    for (std::uint32_t i = 0; i < rows[r].controls.close && !open.empty(); ++i)
      open.pop_back();
  }
  Table tail;
  tail.props = props;
  tail.grid = grid;
  tail.rows.assign(std::make_move_iterator(rows.begin() + static_cast<std::ptrdiff_t>(k)),
                   std::make_move_iterator(rows.end()));
  rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(k), rows.end());
  tail.controls.close = controls.close;
  controls.close = 0;
  if (k > 0) {
    Row& last = rows.back();
    const std::uint64_t close = static_cast<std::uint64_t>(last.controls.close) + open.size();
    last.controls.close =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(close, std::numeric_limits<std::uint32_t>::max()));
    for (Cell& cell : last.cells)
      if (cell.props.vmerge == VMerge::Restart)
        cell.props.vmerge = VMerge::None;
  }
  if (!tail.rows.empty()) {
    for (ContentControl& cc : open)
      cc.id.reset();
    auto& first_open = tail.rows[0].controls.open;
    first_open.insert(first_open.begin(), open.begin(), open.end());
    Row& first = tail.rows[0];
    for (std::size_t i = 0; i < first.cells.size(); ++i) {
      if (first.cells[i].props.vmerge != VMerge::Continue)
        continue;
      bool continues = false;
      if (tail.rows.size() > 1)
        if (auto below = covering(tail.rows[1], start_of(first, i)))
          continues = tail.rows[1].cells[*below].props.vmerge == VMerge::Continue;
      first.cells[i].props.vmerge = continues ? VMerge::Restart : VMerge::None;
    }
  }
  return tail;
}

}  // namespace scrivlane_doc
