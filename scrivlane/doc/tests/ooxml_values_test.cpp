#include <gtest/gtest.h>

#include <string>

#include "scrivlane/doc/ooxml_values.h"

namespace scrivlane_doc {
namespace {

TEST(OoxmlValues, Highlight) {
  struct Case {
    std::string_view text;
    Highlight value;
  };
  const Case cases[] = {
      {"none", Highlight::None},
      {"yellow", Highlight::Yellow},
      {"green", Highlight::BrightGreen},
      {"cyan", Highlight::Turquoise},
      {"magenta", Highlight::Pink},
      {"blue", Highlight::Blue},
      {"red", Highlight::Red},
      {"darkBlue", Highlight::DarkBlue},
      {"darkCyan", Highlight::Teal},
      {"darkGreen", Highlight::Green},
      {"darkMagenta", Highlight::Violet},
      {"darkRed", Highlight::DarkRed},
      {"darkYellow", Highlight::DarkYellow},
      {"darkGray", Highlight::Gray50},
      {"lightGray", Highlight::Gray25},
      {"black", Highlight::Black},
      {"white", Highlight::White},
      {"Yellow", Highlight::None},
      {"", Highlight::None},
      {"lightgray", Highlight::None},
      {" red", Highlight::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(highlight_from_ooxml(c.text), c.value);
  }
  EXPECT_EQ(static_cast<int>(highlight_from_ooxml("lightGray")), 14);
}

TEST(OoxmlValues, LigaturesWriteAndReadTheSixteenTexts) {
  const char* texts[16] = {
      "none",
      "standard",
      "contextual",
      "standardContextual",
      "historical",
      "standardHistorical",
      "contextualHistorical",
      "standardContextualHistorical",
      "discretional",
      "standardDiscretional",
      "contextualDiscretional",
      "standardContextualDiscretional",
      "historicalDiscretional",
      "standardHistoricalDiscretional",
      "contextualHistoricalDiscretional",
      "all",
  };
  for (unsigned bits = 0; bits < 16; ++bits) {
    SCOPED_TRACE(texts[bits]);
    const Ligatures flags{(bits & 1u) != 0, (bits & 2u) != 0, (bits & 4u) != 0, (bits & 8u) != 0};
    EXPECT_EQ(ligatures_to_text(flags), texts[bits]);
    EXPECT_EQ(ligatures_from_text(texts[bits]), flags);
  }
  for (const char* bad : {"Standard", "standardContextualHistoricalDiscretional", "contextualStandard", "",
                          " none", "standardcontextual"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ligatures_from_text(bad), std::nullopt);
  }
}

TEST(OoxmlValues, PositionalTabAndBracketValues) {
  struct Case {
    std::string_view text;
    std::optional<HAlign> align;
    std::optional<PTabRelativeTo> relative;
    std::optional<CombineBrackets> brackets;
  };
  const Case cases[] = {
      {"left", HAlign::Left, std::nullopt, std::nullopt},
      {"center", HAlign::Center, std::nullopt, std::nullopt},
      {"right", HAlign::Right, std::nullopt, std::nullopt},
      {"Center", std::nullopt, std::nullopt, std::nullopt},
      {"margin", std::nullopt, PTabRelativeTo::Margin, std::nullopt},
      {"indent", std::nullopt, PTabRelativeTo::Indent, std::nullopt},
      {" indent", std::nullopt, std::nullopt, std::nullopt},
      {"none", std::nullopt, std::nullopt, CombineBrackets::None},
      {" round ", std::nullopt, std::nullopt, CombineBrackets::Round},
      {"square", std::nullopt, std::nullopt, CombineBrackets::Square},
      {"\tangle\n", std::nullopt, std::nullopt, CombineBrackets::Angle},
      {"curly", std::nullopt, std::nullopt, CombineBrackets::Curly},
      {"Round", std::nullopt, std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ptab_align_from_ooxml(c.text), c.align);
    EXPECT_EQ(ptab_relative_from_ooxml(c.text), c.relative);
    EXPECT_EQ(combine_brackets_from_ooxml(c.text), c.brackets);
  }
}

TEST(OoxmlValues, NoteSeparatorObjectsKeepTheirMarkup) {
  EXPECT_EQ(note_separator_object(false), InlineObject(Opaque{"docx", "<w:r><w:separator/></w:r>", ""}));
  EXPECT_EQ(note_separator_object(true),
            InlineObject(Opaque{"docx", "<w:r><w:continuationSeparator/></w:r>", ""}));
}

}  // namespace
}  // namespace scrivlane_doc
