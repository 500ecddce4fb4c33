// Charts drawn from chart parts written for the test: the frame, the plots of each kind, the
// fallback for kinds not drawn, and the number formats of their labels.

#include "scrivlane/docx/chart_part.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

const std::string kNs =
    " xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\"";

std::string series(std::vector<std::string> values, std::string name = "", std::string extra = "") {
  std::string pts;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!values[i].empty())
      pts += "<c:pt idx=\"" + std::to_string(i) + "\"><c:v>" + values[i] + "</c:v></c:pt>";
  std::string tx = name.empty() ? "" : "<c:tx><c:v>" + name + "</c:v></c:tx>";
  return "<c:ser>" + tx + extra + "<c:val><c:numRef><c:numCache><c:ptCount val=\"" +
         std::to_string(values.size()) + "\"/>" + pts + "</c:numCache></c:numRef></c:val></c:ser>";
}

const std::string kNoAxes =
    "<c:catAx><c:delete val=\"1\"/></c:catAx><c:valAx><c:delete val=\"1\"/></c:valAx>";

std::vector<doc::GraphicItem> draw(const std::string& plot,
                                   float w = 312,
                                   float h = 212,
                                   const std::string& chart_extra = "",
                                   const std::string& root_extra = "") {
  const std::string xml = "<c:chartSpace" + kNs + ">" + root_extra + "<c:chart>" + chart_extra +
                          "<c:plotArea>" + plot + "</c:plotArea></c:chart></c:chartSpace>";
  auto root = parse_xml_tree(xml);
  EXPECT_TRUE(root) << root.error().text();
  return root ? read_chart_part(*root, {}, w, h) : std::vector<doc::GraphicItem>{};
}

template <class T>
std::vector<const T*> all(const std::vector<doc::GraphicItem>& items) {
  std::vector<const T*> out;
  for (const auto& i : items)
    if (const T* t = std::get_if<T>(&i))
      out.push_back(t);
  return out;
}

std::vector<std::string> texts(const std::vector<doc::GraphicItem>& items) {
  std::vector<std::string> out;
  for (const auto* t : all<doc::GraphicText>(items))
    out.push_back(t->text);
  return out;
}

// Closed four-corner paths: the bars of a bar chart.
std::vector<std::array<float, 4>> bars(const std::vector<doc::GraphicItem>& items) {
  std::vector<std::array<float, 4>> out;
  for (const auto* p : all<doc::GraphicPath>(items)) {
    if (p->segs.size() != 5 || !p->fill)
      continue;
    const auto a = std::get<doc::PathMove>(p->segs[0]).p;
    const auto c = std::get<doc::PathLine>(p->segs[2]).p;
    out.push_back(
        {std::min(a[0], c[0]), std::min(a[1], c[1]), std::fabs(c[0] - a[0]), std::fabs(c[1] - a[1])});
  }
  return out;
}

TEST(ChartPart, NothingForUnusableSizesOrEmptyRoots) {
  const std::string plot = "<c:barChart>" + series({"1"}) + "</c:barChart>";
  EXPECT_TRUE(draw(plot, 0, 100).empty());
  EXPECT_TRUE(draw(plot, 100, -1).empty());
  EXPECT_TRUE(draw(plot, 100, INFINITY).empty());
  EXPECT_TRUE(read_chart_part(XmlElement{}, {}, 100, 100).empty());
  EXPECT_TRUE(draw("<c:lineChart/>").empty()) << "a recognised chart without series";
}

TEST(ChartPart, ColumnsShareTheirSlot) {
  const auto items =
      draw("<c:barChart><c:barDir val=\"col\"/><c:gapWidth val=\"150\"/>" + series({"1", "2", "3", "4"}) +
           series({"1", "2", "3", "4"}) + series({"1", "2", "3", "4"}) + "</c:barChart>" + kNoAxes);
  const auto b = bars(items);
  ASSERT_EQ(b.size(), 12u);
  EXPECT_NEAR(b[0][2], 75 / 4.5, 1e-3) << "slot 75, three bars, gap 1.5";
  EXPECT_NEAR(b[0][0], 6 + (75 - 3 * 75 / 4.5) / 2, 1e-3);
  EXPECT_NEAR(b[4][0] - b[0][0], 75 / 4.5, 1e-3) << "the second series next to the first";
}

TEST(ChartPart, StackedBarsGrowFromZeroBothWays) {
  const auto items = draw("<c:barChart><c:grouping val=\"stacked\"/>" + series({"2"}) + series({"-1"}) +
                          "</c:barChart>" + kNoAxes);
  const auto b = bars(items);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[0][1] + b[0][3], b[1][1], 1e-3) << "the negative bar starts where the positive one ends";
  EXPECT_NEAR(b[0][3] / b[1][3], 2, 1e-3);
}

TEST(ChartPart, LineGapsSplitThePath) {
  const auto items = draw("<c:lineChart>" + series({"1", "2", "", "4", "5"}) + "</c:lineChart>" + kNoAxes);
  const auto paths = all<doc::GraphicPath>(items);
  ASSERT_EQ(paths.size(), 1u);
  int moves = 0;
  for (const auto& seg : paths[0]->segs)
    moves += std::holds_alternative<doc::PathMove>(seg);
  EXPECT_EQ(moves, 2);
}

TEST(ChartPart, PieSlicesAndDoughnutHole) {
  const auto pie = draw("<c:pieChart>" + series({"1", "0", "3"}) + "</c:pieChart>", 112, 112);
  const auto slices = all<doc::GraphicPath>(pie);
  ASSERT_EQ(slices.size(), 2u) << "a zero value draws nothing";
  // The first slice, a quarter, starts at 12 o'clock and ends at 3 o'clock.
  const auto end = std::get<doc::PathCubic>(slices[0]->segs.back() == doc::PathSeg{doc::PathClose{}}
                                                ? slices[0]->segs[slices[0]->segs.size() - 2]
                                                : slices[0]->segs.back())
                       .p;
  EXPECT_NEAR(end[4], 56 + 48, 1e-3);
  EXPECT_NEAR(end[5], 56, 1e-3);
  const auto doughnut =
      draw("<c:doughnutChart><c:holeSize val=\"50\"/>" +
               series({"1", "1"}, "", "<c:dLbls><c:showVal val=\"1\"/></c:dLbls>") + "</c:doughnutChart>",
           112, 112);
  const auto labels = all<doc::GraphicText>(doughnut);
  ASSERT_EQ(labels.size(), 2u);
  // Labels sit at radius (24 + 48) / 2 = 36 on the slice's middle angle (3 o'clock for the first).
  EXPECT_NEAR(labels[0]->rect[0] + labels[0]->rect[2] / 2, 56 + 36, 1e-3);
  EXPECT_EQ(labels[0]->color, (doc::Rgb{255, 255, 255}));
}

TEST(ChartPart, PercentStackedLabelsShowTheSourceNumbers) {
  const auto items =
      draw("<c:barChart><c:grouping val=\"percentStacked\"/><c:dLbls><c:showVal val=\"1\"/></c:dLbls>" +
           series({"1"}) + series({"3"}) + "</c:barChart>" + kNoAxes);
  const auto b = bars(items);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_NEAR(b[1][3] / b[0][3], 3, 1e-3);
  EXPECT_EQ(texts(items), (std::vector<std::string>{"1", "3"}));
}

TEST(ChartPart, FrameTitleAndLegend) {
  const auto items =
      draw("<c:lineChart>" + series({"1", "2"}, "Sales") + series({"2", "1"}) + "</c:lineChart>" + kNoAxes,
           312, 212,
           "<c:title><c:tx><c:rich><a:p><a:r><a:t>Year</a:t></a:r></a:p></c:rich></c:tx></c:title>"
           "<c:legend><c:legendPos val=\"tr\"/></c:legend>");
  const auto t = texts(items);
  EXPECT_EQ(t, (std::vector<std::string>{"Year", "Sales", "Series 2"}));
  const auto shapes = all<doc::GraphicShape>(items);
  ASSERT_GE(shapes.size(), 3u);
  EXPECT_EQ(shapes[0]->fill, (doc::Rgb{255, 255, 255})) << "the white background first";
  EXPECT_LT(shapes[1]->rect[1], 50) << "a top legend";
  EXPECT_EQ(shapes[1]->fill, (doc::Rgb{0x15, 0x60, 0x82})) << "the default palette";
  const auto no_background = draw("<c:lineChart>" + series({"1"}) + "</c:lineChart>" + kNoAxes, 312, 212, "",
                                  "<c:spPr><a:noFill/></c:spPr>");
  EXPECT_TRUE(all<doc::GraphicShape>(no_background).empty());
}

TEST(ChartPart, RadarWebAndPolygons) {
  const std::string plot = "<c:radarChart><c:radarStyle val=\"filled\"/>" + series({"1", "2", "", "4", "5"}) +
                           "</c:radarChart>" + kNoAxes;
  const auto items = draw(plot);
  const auto paths = all<doc::GraphicPath>(items);
  ASSERT_EQ(paths.size(), 7u) << "five spokes, the filled polygon, its outline";
  EXPECT_TRUE(paths[5]->fill && !paths[5]->stroke);
  EXPECT_TRUE(!paths[6]->fill && paths[6]->stroke);
  // The gap passes through the centre.
  const auto centre = std::get<doc::PathMove>(paths[0]->segs[0]).p;
  EXPECT_EQ(std::get<doc::PathLine>(paths[6]->segs[2]).p, centre);
  EXPECT_TRUE(all<doc::GraphicPath>(draw(plot, 312, 30)).empty()) << "too small a web draws nothing";
}

TEST(ChartPart, KindsNotDrawnGetAMessage) {
  const auto bubble = draw("<c:bubbleChart>" + series({"1"}) + "</c:bubbleChart>");
  EXPECT_EQ(texts(bubble), std::vector<std::string>{"Bubble chart (not supported yet)"});
  EXPECT_EQ(texts(draw("<c:fancyChart/>")), std::vector<std::string>{"Chart (not supported yet)"});
  EXPECT_FALSE(bars(draw("<c:bar3DChart/><c:barChart>" + series({"1"}) + "</c:barChart>" + kNoAxes)).empty())
      << "the first recognised kind is drawn";
}

// Chart parts with hostile values: huge counts and indices, extreme numbers, odd format codes,
// and seeded mutations of a full chart. Each draws or gives nothing; none crashes or runs away.
TEST(ChartPart, HostileChartsDrawBoundedOrNothing) {
  const std::string extremes =
      "<c:barChart><c:gapWidth val=\"99999999999999999999\"/><c:overlap val=\"-150\"/>"
      "<c:ser><c:val><c:numCache><c:formatCode>0.0E+00;;;@\"x</c:formatCode><c:ptCount val=\"999999999\"/>"
      "<c:pt idx=\"9999\"><c:v>1e308</c:v></c:pt><c:pt idx=\"0\"><c:v>-1e308</c:v></c:pt>"
      "<c:pt idx=\"1\"><c:v>nan</c:v></c:pt><c:pt idx=\"-4\"><c:v>3</c:v></c:pt></c:numCache></c:val>"
      "<c:cat><c:strCache><c:ptCount val=\"3\"/><c:pt idx=\"2\"><c:v>" +
      std::string(5000, 'w') + "</c:v></c:pt></c:strCache></c:cat></c:ser></c:barChart>";
  const auto items = draw(extremes);
  EXPECT_LT(items.size(), 40'000u);
  for (const auto& item : items)
    if (const auto* t = std::get_if<doc::GraphicText>(&item))
      EXPECT_LE(t->text.size(), 4'000u);
  std::string many;
  for (int i = 0; i < 300; ++i)
    many += series(std::vector<std::string>(400, "1"));
  EXPECT_LE(bars(draw("<c:barChart>" + many + "</c:barChart>" + kNoAxes)).size(), 100'000u);

  const std::string full = "<c:chartSpace" + kNs +
                           "><c:chart><c:title><c:tx><c:rich><a:p><a:r><a:t>T</a:t>"
                           "</a:r></a:p></c:rich></c:tx></c:title><c:plotArea><c:lineChart>" +
                           series({"1", "2", "3"}, "a") + series({"3", "", "1"}, "b") +
                           "</c:lineChart><c:catAx/><c:valAx><c:majorGridlines/></c:valAx></c:plotArea>"
                           "<c:legend><c:legendPos val=\"b\"/></c:legend></c:chart></c:chartSpace>";
  std::mt19937_64 rng(7);
  for (int k = 0; k < 2000; ++k) {
    std::string mutated = full;
    const auto at = std::uniform_int_distribution<std::size_t>(0, mutated.size() - 1)(rng);
    if (k % 2)
      mutated[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(rng));
    else
      mutated.resize(at);
    if (auto root = parse_xml_tree(mutated))
      (void)read_chart_part(*root, {}, 300, 200);
  }
}

TEST(ChartNumbers, FormatCodes) {
  struct Case {
    double value;
    std::string_view code, expected;
  };
  const Case cases[] = {
      {3.14159, "0.00", "3.14"},
      {1234567, "#,##0", "1,234,567"},
      {0.25, "0%", "25%"},
      {-2, "0.0;(0.0)", "(2.0)"},
      {-2, "0.0", "-2.0"},
      {2.5, "General", "2.5"},
      {7, "\"$\"0", "$7"},
      {0.5, "0.0#", "0.5"},
      {1500, "0.0E+00", "1.5E+03"},
      {1e-12, "0.0;(0.0)", "0.0"},
      {42, "", "42"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(format_chart_number(c.value, c.code, 1), c.expected);
  }
  EXPECT_EQ(format_chart_value(45000, "yyyy-mm-dd", 1, false), "2023-03-15");
  EXPECT_EQ(format_chart_value(60, "d mmm yyyy", 1, false), "29 Feb 1900");
  EXPECT_EQ(format_chart_value(0, "yyyy-mm-dd", 1, true), "1904-01-01");
  EXPECT_EQ(format_chart_value(0.75, "h:mm AM/PM", 1, false), "6:00 PM");
}

TEST(ChartNumbers, NiceAxisScale) {
  const Scale s = nice_axis_scale(0, 10, true, std::nullopt, std::nullopt);
  EXPECT_EQ(s.minimum, 0);
  EXPECT_EQ(s.step, 2);
  EXPECT_EQ(s.maximum, 12);
  const Scale fixed = nice_axis_scale(0, 10, true, 0.0, 1.0);
  EXPECT_EQ(fixed.maximum, 1);
  const Scale bad = nice_axis_scale(NAN, 1, false, std::nullopt, std::nullopt);
  EXPECT_EQ(bad.step, 0.2);
}

}  // namespace
}  // namespace scrivlane_docx
