#pragma once

// The texts a declarative view's chart lays over its plot: the x-axis labels
// under the drawing surface (at most eight, every s-th text) and, in a line
// chart of at most four series, each series' name beside its last value. Each
// is a selectable label, positioned absolutely against the plot area.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "lib/ui/element.h"

namespace core_ui::chart {

// Where index i of n stands, as a fraction of the plot area's width.
float x_fraction(std::size_t i, std::size_t n, bool bars);

ui::Div chart_x_labels(ui::Div plot_area, const std::vector<std::string>& xs, std::size_t step, bool bars);
ui::Div chart_series_labels(ui::Div plot_area,
                            const std::vector<std::vector<std::optional<double>>>& ys,
                            const std::vector<std::string>& names,
                            std::size_t n,
                            bool bars,
                            double lo,
                            double hi);

}  // namespace core_ui::chart
