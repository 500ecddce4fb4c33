// A chart model as a DrawingML chart part: one plot area with one chart group, the data as
// literals inside the part, fixed axes and layout.

#include <charconv>
#include <cmath>

#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

void val(XmlWriter& out, std::string_view name, std::string_view value) {
  out.empty(name, {{"val", std::string(value)}});
}

// The shortest decimal text that reads back as the same value, never in exponent form.
std::string number_text(double v) {
  if (v == 0)
    return "0";
  char buffer[400];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

void str_lit(XmlWriter& out, const std::vector<std::string>& texts) {
  out.start("c:strLit");
  val(out, "c:ptCount", std::to_string(texts.size()));
  for (std::size_t k = 0; k < texts.size(); ++k) {
    if (texts[k].empty())
      continue;
    out.start("c:pt", {{"idx", std::to_string(k)}});
    out.text_element("c:v", {}, texts[k]);
    out.end("c:pt");
  }
  out.end("c:strLit");
}

void num_lit(XmlWriter& out, const std::vector<std::optional<double>>& values) {
  out.start("c:numLit");
  out.text_element("c:formatCode", {}, "General");
  val(out, "c:ptCount", std::to_string(values.size()));
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (!values[k] || !std::isfinite(*values[k]))
      continue;
    out.start("c:pt", {{"idx", std::to_string(k)}});
    out.text_element("c:v", {}, number_text(*values[k]));
    out.end("c:pt");
  }
  out.end("c:numLit");
}

void val_ax(XmlWriter& out,
            std::string_view id,
            std::string_view cross,
            std::string_view pos,
            bool grid,
            std::string_view between) {
  out.start("c:valAx");
  val(out, "c:axId", id);
  out.start("c:scaling");
  val(out, "c:orientation", "minMax");
  out.end("c:scaling");
  val(out, "c:delete", "0");
  val(out, "c:axPos", pos);
  if (grid)
    out.empty("c:majorGridlines");
  val(out, "c:majorTickMark", "none");
  val(out, "c:minorTickMark", "none");
  val(out, "c:tickLblPos", "nextTo");
  if (grid) {
    out.start("c:spPr");
    out.start("a:ln");
    out.empty("a:noFill");
    out.end("a:ln");
    out.end("c:spPr");
  }
  val(out, "c:crossAx", cross);
  val(out, "c:crosses", "autoZero");
  val(out, "c:crossBetween", between);
  out.end("c:valAx");
}

void cat_ax(XmlWriter& out, std::string_view pos) {
  out.start("c:catAx");
  val(out, "c:axId", "500000001");
  out.start("c:scaling");
  val(out, "c:orientation", "minMax");
  out.end("c:scaling");
  val(out, "c:delete", "0");
  val(out, "c:axPos", pos);
  val(out, "c:majorTickMark", "none");
  val(out, "c:minorTickMark", "none");
  val(out, "c:tickLblPos", "nextTo");
  val(out, "c:crossAx", "500000002");
  val(out, "c:crosses", "autoZero");
  val(out, "c:auto", "1");
  val(out, "c:lblAlgn", "ctr");
  val(out, "c:lblOffset", "100");
  val(out, "c:noMultiLvlLbl", "0");
  out.end("c:catAx");
}

// The categories of a scatter chart as numbers, when every non-empty one is one.
std::optional<std::vector<std::optional<double>>> x_values(const std::vector<std::string>& categories) {
  std::vector<std::optional<double>> out;
  for (const auto& c : categories) {
    if (c.empty()) {
      out.emplace_back();
      continue;
    }
    double v = 0;
    const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), v);
    if (ec != std::errc() || end != c.data() + c.size() || !std::isfinite(v))
      return std::nullopt;
    out.emplace_back(v);
  }
  return out;
}

}  // namespace

std::string write_chart_part(const doc::ChartSpec& chart) {
  using K = doc::ChartKind;
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("c:chartSpace",
            {{"xmlns:c", "http://schemas.openxmlformats.org/drawingml/2006/chart"},
             {"xmlns:a", "http://schemas.openxmlformats.org/drawingml/2006/main"},
             {"xmlns:r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}});
  val(out, "c:roundedCorners", "0");
  out.start("c:chart");
  if (chart.title) {
    out.start("c:title");
    out.start("c:tx");
    out.start("c:rich");
    out.empty("a:bodyPr");
    out.empty("a:lstStyle");
    out.start("a:p");
    out.start("a:r");
    out.text_element("a:t", {}, *chart.title);
    out.end("a:r");
    out.end("a:p");
    out.end("c:rich");
    out.end("c:tx");
    val(out, "c:overlay", "0");
    out.end("c:title");
  }
  val(out, "c:autoTitleDeleted", chart.title ? "0" : "1");
  out.start("c:plotArea");
  out.empty("c:layout");
  const K kind = chart.type;
  const bool bars = kind == K::Column || kind == K::ColumnStacked || kind == K::Bar || kind == K::BarStacked;
  const bool stacked = kind == K::ColumnStacked || kind == K::BarStacked;
  const bool horizontal = kind == K::Bar || kind == K::BarStacked;
  const std::string_view group = bars                  ? "c:barChart"
                                 : kind == K::Line     ? "c:lineChart"
                                 : kind == K::Area     ? "c:areaChart"
                                 : kind == K::Pie      ? "c:pieChart"
                                 : kind == K::Doughnut ? "c:doughnutChart"
                                                       : "c:scatterChart";
  out.start(group);
  if (bars) {
    val(out, "c:barDir", horizontal ? "bar" : "col");
    val(out, "c:grouping", stacked ? "stacked" : "clustered");
    val(out, "c:varyColors", "0");
  } else if (kind == K::Line || kind == K::Area) {
    val(out, "c:grouping", "standard");
    val(out, "c:varyColors", "0");
  } else if (kind == K::Pie || kind == K::Doughnut) {
    val(out, "c:varyColors", "1");
  } else {
    val(out, "c:scatterStyle", "lineMarker");
    val(out, "c:varyColors", "0");
  }
  const auto xs = kind == K::Scatter ? x_values(chart.categories) : std::nullopt;
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    const auto& s = chart.series[i];
    out.start("c:ser");
    val(out, "c:idx", std::to_string(i));
    val(out, "c:order", std::to_string(i));
    if (!s.name.empty()) {
      out.start("c:tx");
      out.text_element("c:v", {}, s.name);
      out.end("c:tx");
    }
    if (kind == K::Scatter) {
      out.start("c:spPr");
      out.start("a:ln", {{"w", "19050"}});
      out.empty("a:noFill");
      out.end("a:ln");
      out.end("c:spPr");
      out.start("c:xVal");
      if (xs)
        num_lit(out, *xs);
      else
        str_lit(out, chart.categories);
      out.end("c:xVal");
      out.start("c:yVal");
      num_lit(out, s.values);
      out.end("c:yVal");
      val(out, "c:smooth", "0");
    } else {
      if (bars)
        val(out, "c:invertIfNegative", "0");
      if (kind == K::Line) {
        out.start("c:marker");
        val(out, "c:symbol", "none");
        out.end("c:marker");
      }
      out.start("c:cat");
      str_lit(out, chart.categories);
      out.end("c:cat");
      out.start("c:val");
      num_lit(out, s.values);
      out.end("c:val");
      if (kind == K::Line)
        val(out, "c:smooth", "0");
    }
    out.end("c:ser");
  }
  if (chart.dataLabels) {
    out.start("c:dLbls");
    val(out, "c:showLegendKey", "0");
    val(out, "c:showVal", "1");
    val(out, "c:showCatName", "0");
    val(out, "c:showSerName", "0");
    val(out, "c:showPercent", "0");
    val(out, "c:showBubbleSize", "0");
    out.end("c:dLbls");
  }
  if (bars) {
    val(out, "c:gapWidth", "150");
    if (stacked)
      val(out, "c:overlap", "100");
  }
  if (kind == K::Line)
    val(out, "c:marker", "1");
  if (kind == K::Pie || kind == K::Doughnut) {
    val(out, "c:firstSliceAng", "0");
    if (kind == K::Doughnut)
      val(out, "c:holeSize", "50");
  } else {
    val(out, "c:axId", "500000001");
    val(out, "c:axId", "500000002");
  }
  out.end(group);
  if (kind == K::Scatter) {
    val_ax(out, "500000001", "500000002", "b", false, "midCat");
    val_ax(out, "500000002", "500000001", "l", true, "midCat");
  } else if (kind != K::Pie && kind != K::Doughnut) {
    cat_ax(out, horizontal ? "l" : "b");
    val_ax(out, "500000002", "500000001", horizontal ? "b" : "l", true, "between");
  }
  out.end("c:plotArea");
  if (chart.legend) {
    out.start("c:legend");
    val(out, "c:legendPos",
        *chart.legend == doc::Side::Left     ? "l"
        : *chart.legend == doc::Side::Top    ? "t"
        : *chart.legend == doc::Side::Bottom ? "b"
                                             : "r");
    val(out, "c:overlay", "0");
    out.end("c:legend");
  }
  val(out, "c:plotVisOnly", "1");
  val(out, "c:dispBlanksAs", "gap");
  out.end("c:chart");
  out.start("c:spPr");
  out.start("a:solidFill");
  val(out, "a:schemeClr", "bg1");
  out.end("a:solidFill");
  out.start("a:ln");
  out.empty("a:noFill");
  out.end("a:ln");
  out.end("c:spPr");
  out.end("c:chartSpace");
  return std::move(out).take();
}

}  // namespace scrivlane_docx
