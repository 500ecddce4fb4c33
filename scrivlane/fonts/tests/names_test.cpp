#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "scrivlane/fonts/describe.h"
#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/names.h"
#include "scrivlane/fonts/orders.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

TEST(StyleNames, KeysWeightsAndSlants) {
  struct Case {
    std::string_view style;
    std::string_view key;
    float weight;
    bool italic;
  };
  const Case cases[] = {
      {"Bold Italic", "bolditalic", 700, true},
      {"Regular", "regular", 400, false},
      {"", "", 400, false},
      {"SemiBold Italic", "semibolditalic", 600, true},
      {"semi-bold", "semibold", 600, false},
      {"Extra Light", "extralight", 200, false},
      {"Book", "book", 400, false},
      {"Hairline", "hairline", 100, false},
      {"UltraBlack", "ultrablack", 900, false},
      {"It", "it", 400, true},
      {"Italique", "italique", 400, false},
      {"Demi Bold Oblique", "demiboldoblique", 600, true},
      {"Medium", "medium", 500, false},
      {"Light", "light", 300, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    EXPECT_EQ(style_key(c.style), c.key);
    EXPECT_EQ(weight_from_style_name(c.style), c.weight);
    EXPECT_EQ(is_italic_style_name(c.style), c.italic);
  }
}

TEST(FileNames, SafeFormKeepsLettersAndCutsAt64) {
  std::string out;
  sanitize_file_name("My/Font:Příliš Žluťoučký_kůň-1", 64, out);
  EXPECT_EQ(out, "My_Font_Příliš Žluťoučký_kůň-1");
  out.clear();
  sanitize_file_name(std::string(80, 'a'), 64, out);
  EXPECT_EQ(out, std::string(64, 'a'));
}

TEST(FamilyNamesOf, DropsOnlyNeighbouringRepeats) {
  EXPECT_EQ(family_names_of({"A", "A", "B", "A"}, 4), (std::vector<std::string>{"A", "B", "A"}));
  EXPECT_EQ(family_names_of({"A", "B", "C"}, 2), (std::vector<std::string>{"A", "B"}));
}

TEST(ReadAt, EndOfFileBeforeTheRangeIsAnError) {
  auto path = std::filesystem::temp_directory_path() / "fonts-read-at.bin";
  std::ofstream(path, std::ios::binary) << std::string(100, 'x');
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(file);
  EXPECT_TRUE(read_at(file, 84, 16));
  EXPECT_FALSE(read_at(file, 90, 16));
  std::fclose(file);
  std::filesystem::remove(path);
}

TEST(MergeRanges, SortsAndJoinsTouchingRanges) {
  struct Case {
    std::vector<CodeRange> in;
    std::vector<CodeRange> out;
  };
  const Case cases[] = {
      {{{10, 20}, {21, 30}, {5, 8}}, {{5, 8}, {10, 30}}},
      {{{1, 100}, {20, 30}}, {{1, 100}}},
      {{{5, 0xFFFFFFFF}, {7, 9}, {0xFFFFFFFF, 0xFFFFFFFF}}, {{5, 0xFFFFFFFF}}},
      {{}, {}},
  };
  for (auto c : cases) {
    merge_ranges(c.in);
    EXPECT_EQ(c.in, c.out);
  }
}

TEST(FontListOrders, FamilyNamesPathsAndExtraFonts) {
  std::vector<std::string> names = {"zeta", "Alpha", "beta", "Arial", "ARIAL"};
  sort_family_names(names);
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Arial", "beta", "zeta"}));

  std::vector<std::filesystem::path> paths = {"/f/A b/x.ttf", "/f/A/x.ttf", "/f//A/x.ttf", "/f/a/x.ttf"};
  sort_paths(paths);
  EXPECT_EQ(paths, (std::vector<std::filesystem::path>{"/f/A/x.ttf", "/f/A b/x.ttf", "/f/a/x.ttf"}));

  std::vector<ExtraFont> extra = {{"MS Gothic", "Regular", {"Jpan"}, {}},
                                  {"Other", "Regular", {}, {}},
                                  {"MS Mincho", "Bold", {"Jpan"}, {}},
                                  {"ms mincho", "Regular", {"Jpan"}, {}},
                                  {"MS Mincho", "Regular", {"Jpan"}, {}}};
  auto order = extra_font_load_order(extra);
  std::vector<std::string> loaded;
  for (const auto* f : order)
    loaded.push_back(f->family + " " + f->style);
  EXPECT_EQ(loaded, (std::vector<std::string>{"MS Mincho Regular", "MS Mincho Bold", "MS Gothic Regular",
                                              "ms mincho Regular", "Other Regular"}));

  std::vector<std::pair<std::uint32_t, std::uint32_t>> map = {{0x42, 2}, {0x41, 1}, {0x41, 7}};
  sort_char_map(map);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0].first, 0x41u);
}

TEST(InstanceNames, PlainWordsAreDropped) {
  EXPECT_EQ(instance_family_name("Source Sans 3", "Semibold"), "Source Sans 3 Semibold");
  EXPECT_EQ(instance_family_name("Source Sans 3", "Bold Italic"), "Source Sans 3");
  EXPECT_EQ(instance_family_name("Inter", "Condensed Bold{wght:700}"), "Inter Condensed");
  EXPECT_FALSE(is_plain_style_word("regularregularreg"));
}

TEST(FamilyAliases, RulesInOrder) {
  struct Case {
    std::string_view name;
    std::string_view first;
    bool specific;
  };
  const Case cases[] = {
      {"Norasi", "Angsana New", true},
      {"Noto Serif Thai", "Angsana New", true},
      {"TH Sarabun New", "Cordia New", true},
      {"JasmineUPC", "Angsana New", true},
      {"xyzupc", "Cordia New", true},
      {"David", "Noto Sans Hebrew", true},
      {"Khmer OS", "Leelawadee UI", true},
      {"B Nazanin", "Noto Naskh Arabic", true},
      {"IRANSansX", "Vazirmatn", true},
      {"Arial", "Liberation Sans", true},
      {"Arial Unicode MS", "Arial", true},
      {"Times New Roman", "Liberation Serif", true},
      {"Book Antiqua", "Palatino Linotype", true},
      {"Consolas", "Courier New", true},
      {"Wingdings", "Apple Symbols", true},
      {"Garamond", "Caladea", false},
      {"Fira Code", "Courier New", false},
      {"PT Serif", "Caladea", false},
      {"PT Sans Serif", "Carlito", false},
      {"", "Carlito", false},
      {" cyr", "Carlito", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto aliases = family_aliases(c.name);
    ASSERT_FALSE(aliases.families.empty());
    EXPECT_EQ(aliases.families.front(), c.first);
    EXPECT_EQ(aliases.specific, c.specific);
  }
}

TEST(CharsetSuffix, StrippedOnlyWhenSomethingRemains) {
  struct Case {
    std::string_view in, out;
  };
  const Case cases[] = {{"Arial CE", "Arial"},
                        {"Times New Roman Cyr  ", "Times New Roman"},
                        {" cyr", " cyr"},
                        {"Arial (Hebrew)", "Arial"},
                        {"Arial  ", "Arial  "},
                        {"Courier New Baltic", "Courier New"},
                        {"", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(strip_charset_suffix(c.in), c.out) << c.in;
  EXPECT_TRUE(is_thai_family("Noto Sans Thai Looped"));
  EXPECT_TRUE(is_thai_family("th x"));
  EXPECT_FALSE(is_thai_family("th"));
}

TEST(SymbolMetrics, FixedForSymbolAndWingdings) {
  auto symbol = symbol_font_metrics("  SYMBOL ");
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->first, 1.005);
  EXPECT_EQ(symbol->second, 0.216);
  EXPECT_TRUE(symbol_font_metrics("Symbol (PCL6)"));
  EXPECT_EQ(symbol_font_metrics("wingdings")->first, 0.899);
  EXPECT_FALSE(symbol_font_metrics("Wingdings 2"));
  EXPECT_FALSE(symbol_font_metrics(""));
}
