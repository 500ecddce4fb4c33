#pragma once
// Small builders and queries over tables, stories and shape outlines.

#include <cstddef>
#include <utility>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/shapes.h"

namespace scrivlane_doc {

// Cells of a new row: one empty paragraph each, the given fixed width (at most 63 cells).
std::vector<Cell> make_table_cells(std::size_t columns, float column_width);
// Rows of a new table, each of `make_table_cells` (at most 32767 rows).
std::vector<Row> make_table_rows(std::size_t rows, std::size_t columns, float column_width);

// For the cells [from, to) of the first row of `above` that continue a vertical merge: (cell
// index, the grid column where the cell of that index starts in the first row of `below`).
std::vector<std::pair<std::size_t, std::size_t>> continued_merge_columns(const std::vector<Row>& above,
                                                                         std::size_t from,
                                                                         std::size_t to,
                                                                         const std::vector<Row>& below);

// Whether any of the stories holds a complex field; references to missing story parts are
// passed over.
bool any_story_has_fields(const Document& doc, const std::vector<StoryRef>& stories);

// Finite points scaled and rounded (half away from zero) to integers within -86400..86400, at
// most `limit` of them; points with a coordinate that is not finite are skipped.
std::vector<PointI> scale_points_to_units(const std::vector<PointF>& points, float scale, std::size_t limit);

}  // namespace scrivlane_doc
