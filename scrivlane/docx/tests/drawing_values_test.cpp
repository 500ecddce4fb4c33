// The small readers of DrawingML and VML values.

#include "scrivlane/docx/drawing_values.h"

#include <gtest/gtest.h>

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;
using K = doc::ShapeKind;

TEST(DrawingValues, ShapeKindsFromPresetsAndVmlTypes) {
  for (const auto* name : {"roundRect", "flowChartAlternateProcess", "plaque"})
    EXPECT_EQ(shape_kind_from_preset(name), K::RoundedRectangle) << name;
  for (const auto* name : {"Rect", "hexagon", ""})
    EXPECT_EQ(shape_kind_from_preset(name), K::Rectangle) << name;
  struct Case {
    std::uint32_t spt;
    std::optional<K> kind;
  };
  const Case cases[] = {{32, K::Line},       {202, K::TextBox},      {0, std::nullopt},   {75, std::nullopt},
                        {1, K::Rectangle},   {100, K::Rectangle},    {203, std::nullopt}, {187, K::Star},
                        {150, std::nullopt}, {36, K::ElbowConnector}};
  for (const auto& c : cases)
    EXPECT_EQ(shape_kind_from_spt(c.spt), c.kind) << c.spt;
}

TEST(DrawingValues, FractionsAndPercentages) {
  EXPECT_EQ(parse_fraction("50%"), 0.5f);
  EXPECT_EQ(parse_fraction("32768f"), 0.5f);
  EXPECT_EQ(parse_fraction(" 0.25 "), 0.25f);
  EXPECT_EQ(parse_fraction("abc"), std::nullopt);
  EXPECT_EQ(parse_percentage("12.5%"), 12'500u);
  EXPECT_EQ(parse_percentage("100000"), 100'000u);
  EXPECT_EQ(parse_percentage("-5%"), std::nullopt);
  EXPECT_EQ(parse_percentage("-5"), std::nullopt);
  EXPECT_EQ(parse_percentage("99999999999"), std::nullopt);
}

TEST(DrawingValues, VmlColoursAndLeaders) {
  const doc::Rgb red{255, 0, 0};
  struct Case {
    std::string_view text;
    std::optional<doc::Rgb> colour;
  };
  const Case cases[] = {
      {"rgb(255, 0, 0)", red},
      {"rgb(100%, 50%, 0%)", doc::Rgb{255, 128, 0}},
      {"rgb(1, 2)", std::nullopt},
      {"#f00", red},
      {"ff0000", red},
      {"#FF0000 [4]", red},
      {"RED", red},
      {"darkgrey", doc::Rgb{169, 169, 169}},
      {"#ff00", std::nullopt},
      {"", std::nullopt},
      {"notacolour", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parse_vml_color(c.text), c.colour) << c.text;
  EXPECT_EQ(parse_tab_leader("heavy"), doc::TabLeader::Underscore);
  EXPECT_EQ(parse_tab_leader("Dot"), doc::TabLeader::None);
  EXPECT_EQ(parse_tab_leader("middleDot"), doc::TabLeader::MiddleDot);
}

XmlElement element(std::string_view xml) {
  auto e = parse_xml_tree("<r xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">" +
                          std::string(xml) + "</r>");
  EXPECT_TRUE(e);
  return e && !e->children.empty() && e->children[0].element() ? *e->children[0].element() : XmlElement{};
}

TEST(DrawingValues, TabStops) {
  struct Case {
    std::string_view xml;
    std::optional<doc::TabStop> stop;
  };
  const Case cases[] = {
      {R"(<w:tab w:val="end" w:pos="720"/>)", doc::TabStop{36, doc::TabAlign::Right, doc::TabLeader::None}},
      {R"(<w:tab w:val="start" w:pos="720"/>)", doc::TabStop{36, doc::TabAlign::Left, doc::TabLeader::None}},
      {R"(<w:tab w:val="center"/>)", std::nullopt},
      {R"(<w:tab w:val="center" w:pos="abc"/>)", std::nullopt},
      {R"(<w:tab w:pos="9000" w:leader="dot"/>)",
       doc::TabStop{450, doc::TabAlign::Left, doc::TabLeader::Dot}},
      {R"(<w:tab w:val="Center" w:pos="20"/>)", doc::TabStop{1, doc::TabAlign::Left, doc::TabLeader::None}},
      {R"(<w:tab w:val="clear" w:pos="-20"/>)", doc::TabStop{-1, doc::TabAlign::Clear, doc::TabLeader::None}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(read_tab_stop(element(c.xml)), c.stop);
  }
}

TEST(DrawingValues, VmlGradientStops) {
  struct Case {
    std::string_view entry;
    std::optional<doc::GradStop> stop;
  };
  const doc::Rgb white{255, 255, 255}, red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0};
  const Case cases[] = {
      {"0 #ffffff", doc::GradStop{0, white, 25}},
      {"0.5 red", doc::GradStop{50, red, 25}},
      {"50% blue", doc::GradStop{50, blue, 25}},
      {" \u00a01 black\t", doc::GradStop{100, black, 25}},
      {"1", std::nullopt},
      {"x red", std::nullopt},
      {"0.5 nocolour", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    EXPECT_EQ(parse_vml_gradient_stop(c.entry, 25), c.stop);
  }
}

TEST(DrawingValues, DirectTextOfAnElement) {
  std::vector<XmlNode> nodes;
  nodes.push_back(XmlNode{std::string("a")});
  nodes.push_back(XmlNode{std::string("  ")});
  nodes.push_back(XmlNode{XmlElement{"x", {}, {XmlNode{std::string("inner")}}}});
  nodes.push_back(XmlNode{std::string(" b ")});
  std::string out = ">";
  collect_node_text(nodes, out);
  EXPECT_EQ(out, ">a b ");
}

}  // namespace
}  // namespace scrivlane_docx
