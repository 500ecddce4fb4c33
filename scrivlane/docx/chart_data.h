#pragma once
// What chart drawing reads from a chart part: series, axes, titles and label flags; the number
// formats of axis and data labels; the value scale; DrawingML fill colours.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

using ThemeColors = std::vector<scrivlane_doc::Rgb>;

enum class LabelFlag : std::uint8_t { Unspecified, Hide, Show };

struct SeriesData {
  std::string name;
  std::vector<std::optional<double>> values;
  std::optional<std::string> values_format;
  std::vector<std::optional<double>> x_values;
  std::optional<std::string> x_format;
  std::vector<std::optional<double>> label_values;
  std::vector<std::optional<scrivlane_doc::Rgb>> point_colors;
  std::optional<scrivlane_doc::Rgb> color;
  float line_width = 2.25f;
  bool line_visible = true;
  LabelFlag labels = LabelFlag::Unspecified;
};

struct AxisProps {
  std::optional<double> minimum, maximum;
  std::optional<std::string> format;
  bool deleted = true, gridlines = false, line_visible = false, mid_cat = false;
};

struct Tick {
  double value = 0;
  std::string label;
};

struct Scale {
  double minimum = 0, maximum = 1, step = 0.2;
  std::vector<Tick> ticks;
};

inline constexpr std::size_t kChartPointLimit = 10'000;

// The colour of the first solid, gradient or pattern fill child (a gradient's first stop, a
// pattern's foreground), resolved against the theme.
std::optional<scrivlane_doc::Rgb> fill_color(const XmlElement& e, const ThemeColors& theme);
// A DrawingML colour element's parent ("a:solidFill", a stop, "a:fgClr") to its colour.
std::optional<scrivlane_doc::Rgb> drawing_color(const XmlElement& holder, const ThemeColors& theme);
// The same, with the colour that a style's placeholder ("phClr") stands for.
std::optional<scrivlane_doc::Rgb> drawing_color(const XmlElement& holder,
                                                const ThemeColors& theme,
                                                std::optional<scrivlane_doc::Rgb> placeholder);

std::vector<std::optional<std::string>> read_chart_points(const XmlElement& holder, std::size_t limit);
std::vector<SeriesData> read_chart_series(const XmlElement& kind, bool scatter, const ThemeColors& theme);
AxisProps read_chart_axis(const XmlElement* axis);
LabelFlag read_data_label_flag(const XmlElement* labels);
std::optional<std::string> read_chart_title(const XmlElement& chart, const std::vector<SeriesData>& series);
// A length in points whose bare numbers are EMU.
std::optional<float> chart_length(std::string_view text);

std::string format_chart_number(double value, std::string_view code, double step);
std::string format_chart_value(double value, std::string_view code, double step, bool date1904);
// The label of a data point, or none when its series shows no labels there.
std::optional<std::string> data_label_text(const SeriesData& series, std::size_t index);

Scale nice_axis_scale(double lo,
                      double hi,
                      bool force_zero,
                      std::optional<double> axis_min,
                      std::optional<double> axis_max);

}  // namespace scrivlane_docx
