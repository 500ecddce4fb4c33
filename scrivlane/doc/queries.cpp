#include "scrivlane/doc/queries.h"

#include <algorithm>
#include <cmath>

#include "scrivlane/doc/table_grid.h"

namespace scrivlane_doc {
namespace {

constexpr double kUnitLimit = 86400;

std::int32_t to_unit(float coordinate, float scale) {
  const double v = std::round(static_cast<double>(coordinate) * static_cast<double>(scale));
  if (std::isnan(v))
    return 0;
  return static_cast<std::int32_t>(std::clamp(v, -kUnitLimit, kUnitLimit));
}

}  // namespace

std::vector<Cell> make_table_cells(std::size_t columns, float column_width) {
  std::vector<Cell> cells(std::min(columns, Table::kMaxColumns));
  for (Cell& cell : cells)
    cell.props.width = column_width;
  return cells;
}

std::vector<Row> make_table_rows(std::size_t rows, std::size_t columns, float column_width) {
  std::vector<Row> out(std::min(rows, Table::kMaxRows));
  for (Row& row : out)
    row.cells = make_table_cells(columns, column_width);
  return out;
}

std::vector<std::pair<std::size_t, std::size_t>> continued_merge_columns(const std::vector<Row>& above,
                                                                         std::size_t from,
                                                                         std::size_t to,
                                                                         const std::vector<Row>& below) {
  std::vector<std::pair<std::size_t, std::size_t>> out;
  if (above.empty())
    return out;
  const std::vector<Cell>& cells = above.front().cells;
  for (std::size_t k = from; k < to && k < cells.size(); ++k) {
    if (cells[k].props.vmerge != VMerge::Continue)
      continue;
    out.emplace_back(k, below.empty() ? 0 : table_grid::start_of(below.front(), k));
  }
  return out;
}

bool any_story_has_fields(const Document& doc, const std::vector<StoryRef>& stories) {
  return std::any_of(stories.begin(), stories.end(),
                     [&](StoryRef story) { return !doc.fields(story).empty(); });
}

std::vector<PointI> scale_points_to_units(const std::vector<PointF>& points, float scale, std::size_t limit) {
  std::vector<PointI> out;
  for (const PointF& p : points) {
    if (out.size() >= limit)
      break;
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]))
      continue;
    out.push_back(PointI{to_unit(p[0], scale), to_unit(p[1], scale)});
  }
  return out;
}

}  // namespace scrivlane_doc
