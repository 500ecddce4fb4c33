// The SmartArt data model part: written from a graphic, recognised back as the same graphic.

#include <gtest/gtest.h>

#include "scrivlane/docx/smartart.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

doc::SmartArtSpec graphic(doc::SmartArtLayout layout,
                          doc::SmartArtColors colors,
                          std::vector<std::pair<std::string, std::uint8_t>> items) {
  doc::SmartArtSpec s;
  s.layout = layout;
  s.colors = colors;
  for (auto& [text, level] : items)
    s.items.push_back({std::move(text), level});
  return s;
}

std::optional<doc::SmartArtSpec> recognised(const std::string& part) {
  auto tree = parse_xml_tree(part);
  EXPECT_TRUE(tree);
  return tree ? smartart::recognise_data_part(*tree) : std::nullopt;
}

TEST(SmartArtData, EveryLayoutAndColourSchemeIsRecognised) {
  using L = doc::SmartArtLayout;
  using C = doc::SmartArtColors;
  for (const L layout :
       {L::BasicList, L::Process, L::Cycle, L::Hierarchy, L::Pyramid, L::Radial, L::Matrix, L::Venn})
    for (const C colors : {C::Accent1, C::Accent4, C::Accent6, C::Colorful}) {
      SCOPED_TRACE(static_cast<int>(layout) * 10 + static_cast<int>(colors));
      const auto spec = graphic(layout, colors, {{"One & <two>", 0}, {"Sub", 1}, {"", 1}, {"Three", 0}});
      const std::string part = smartart::write_data_part(spec, "rId7");
      EXPECT_EQ(part, smartart::write_data_part(spec, "rId7"));
      const auto back = recognised(part);
      ASSERT_TRUE(back);
      EXPECT_TRUE(*back == spec);
    }
}

TEST(SmartArtData, LevelsComeFromTheConnections) {
  // Levels 0, 1, 1, 0, 3: the fifth item hangs under the fourth, and reads back one level deeper.
  const auto spec = graphic(doc::SmartArtLayout::Hierarchy, doc::SmartArtColors::Accent2,
                            {{"a", 0}, {"b", 1}, {"c", 1}, {"d", 0}, {"e", 3}});
  const std::string part = smartart::write_data_part(spec, "rId1");
  EXPECT_NE(part.find("srcId=\"" + smartart::model_ids(3)[0] + "\" destId=\"" + smartart::model_ids(4)[0] +
                      "\" srcOrd=\"0\""),
            std::string::npos);
  EXPECT_EQ(smartart::model_ids(3)[3], "{5743A57A-0000-4000-8000-000000000010}");
  const auto back = recognised(part);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->items[4].level, 1);
  EXPECT_EQ(back->items[2].level, 1);
}

TEST(SmartArtData, PartsOfOtherProgramsAreNotRecognised) {
  const auto spec = graphic(doc::SmartArtLayout::Process, doc::SmartArtColors::Accent1, {{"x", 0}, {"y", 0}});
  const std::string part = smartart::write_data_part(spec, "rId3");
  auto changed = [&](std::string_view from, std::string_view to) {
    std::string p = part;
    p.replace(p.find(from), from.size(), to);
    return p;
  };
  EXPECT_FALSE(recognised(changed("process1", "process9")));
  EXPECT_FALSE(recognised(changed("accent1_2", "accent1_9")));
  EXPECT_FALSE(recognised(changed("simple1", "simple3")));
  EXPECT_FALSE(recognised(changed("5743A57A", "12345678")));
  EXPECT_TRUE(recognised(
      smartart::write_data_part(graphic(doc::SmartArtLayout::Venn, doc::SmartArtColors::Accent1, {}), "r")));
  doc::SmartArtSpec big;
  big.items.assign(101, {"i", 0});
  EXPECT_FALSE(recognised(smartart::write_data_part(big, "rId1")));
}

}  // namespace
}  // namespace scrivlane_docx
