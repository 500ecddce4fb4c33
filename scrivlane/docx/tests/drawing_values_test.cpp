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

}  // namespace
}  // namespace scrivlane_docx
