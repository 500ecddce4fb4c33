#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "scrivlane/doc/collation.h"
#include "scrivlane/doc/number_notation.h"

namespace scrivlane_doc {
namespace {

TEST(NumberNotation, DecimalSeparatorByLanguage) {
  struct Case {
    std::optional<std::string_view> tag;
    char separator;
  };
  const Case cases[] = {
      {std::nullopt, '.'}, {"", '.'},        {"  ", '.'},    {"en-US", '.'},      {"de", ','},
      {"de-DE", ','},      {" DE_at ", ','}, {"de-CH", '.'}, {"de-ch-1996", '.'}, {"de-chx", ','},
      {"es_419", '.'},     {"es-ES", ','},   {"pt-BR", ','}, {"vi", ','},         {"ja", '.'},
      {"es-MX", '.'},      {"it-CH", '.'},   {"af-ZA", ','}, {"zh-Hans", '.'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag.value_or("(none)")));
    EXPECT_EQ(decimal_separator_for(c.tag), c.separator);
  }
}

TEST(NumberNotation, ReadsNumbersOfTheLanguage) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> tag;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"1.234,5", "de-DE", 1234.5},
      {"1 234,5", "de-DE", 1234.5},
      {"1.5", "de-DE", 1.5},
      {"1.500", "de-DE", 1500},
      {"0.500", "de-DE", 0.5},
      {"1.2.3", "de-DE", std::nullopt},
      {"-1.5", "de-DE", -1.5},
      {"1,234.50", "en-US", 1234.5},
      {"1,23", "en-US", std::nullopt},
      {"EUR 12.50", "en-US", 12.5},
      {"12.50 USD", "en-US", 12.5},
      {"$-5", "en-US", -5},
      {"\u22123", "en-US", -3},
      {"\u20134", "en-US", -4},
      {"+7", "en-US", 7},
      {"12%", "en-US", 12},
      {" 12 % ", "en-US", 12},
      {"\u20AC 3,5", "fr", 3.5},
      {"1'234.5", "de-CH", 1234.5},
      {"1\u2019234.5", "de-CH", 1234.5},
      {"1\u202F234,5", "fr-FR", 1234.5},
      {"1 234 K\u010D", "cs", 1234},
      {"12 kr.", "sv", 12},
      {".5", std::nullopt, 0.5},
      {"5.", std::nullopt, 5},
      {".", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"$", std::nullopt, std::nullopt},
      {"abc", std::nullopt, std::nullopt},
      {"01,000", "en", std::nullopt},
      {"1,0000", "en", std::nullopt},
      {"1.5e3", "en", std::nullopt},
      {"1.2a", "en", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + std::string(c.tag.value_or("(none)")));
    EXPECT_EQ(parse_local_number(c.text, c.tag), c.value);
  }
}

TEST(NumberNotation, RefusesLongAndOverflowingTexts) {
  EXPECT_EQ(parse_local_number(std::string(400, '1'), "en"), std::nullopt);  // 1e399 is not finite
  EXPECT_EQ(parse_local_number("0." + std::string(398, '5'), "en"), 0.5555555555555556);
  EXPECT_EQ(parse_local_number("0." + std::string(399, '5'), "en"), std::nullopt);
}

TEST(NumberNotation, StripsAffixes) {
  struct Case {
    std::string_view text, stripped;
  };
  const Case cases[] = {
      {" $12 ", "12"},
      {"EUR 12", "12"},
      {"eur 12", "eur 12"},
      {"12 USD", "12"},
      {"12 ABCD", "12 ABCD"},
      {"1 234 K\u010D", "1 234"},
      {"CHF 1 234 Fr.", "1 234"},
      {"12 3a", "12 3a"},
      {"\u00A012\u00A0\u20AC", "12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(strip_number_affixes(c.text), c.stripped);
  }
  EXPECT_EQ(trim_number_ends("\t\u20AC 5 \u00A3\u3000"), "5");
}

TEST(NumberNotation, WritesNumbers) {
  struct Case {
    double value;
    std::optional<std::string_view> tag;
    std::string_view text;
  };
  const Case cases[] = {
      {3, std::nullopt, "3"},
      {-42, "de", "-42"},
      {2.5, "de", "2,50"},
      {2.5, "de-CH", "2.50"},
      {-0.001, std::nullopt, "0.00"},
      {-0.0, std::nullopt, "0"},
      {0.125, std::nullopt, "0.12"},  // the exact binary value is 0.125: ties go to even
      {0.335, std::nullopt, "0.34"},  // the exact binary value lies just above 0.335
      {std::numeric_limits<double>::infinity(), "de", "0"},
      {std::nan(""), std::nullopt, "0"},
      {1e19, std::nullopt, "10000000000000000000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(format_local_number(c.value, c.tag), c.text);
  }
}

TEST(SortLanguage, PrimarySubtag) {
  EXPECT_EQ(sort_language(std::nullopt), "");
  EXPECT_EQ(sort_language(" DE-ch"), "de");
  EXPECT_EQ(sort_language("es_419"), "es");
}

}  // namespace
}  // namespace scrivlane_doc
