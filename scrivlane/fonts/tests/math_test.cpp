#include <gtest/gtest.h>

#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/math.h"
#include "scrivlane/fonts/tests/fixture.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

// The math family order against Debian's fonts-texgyre-math, fonts-lmodern and Noto Sans Math.
TEST(MathFace, FamilyOrder) {
  auto& db = fonts_test::shared_db();
  struct Case {
    std::string_view equation_font, family;
    bool has_table;
  };
  const Case cases[] = {
      {"Cambria Math", "TeX Gyre Termes Math", true},
      {"Latin Modern Math", "Latin Modern Math", true},
      {"latin modern math", "Latin Modern Math", true},
      {"TeX Gyre Pagella Math", "TeX Gyre Pagella Math", true},
      // Debian's Noto Sans Math (2.001) carries no MATH table.
      {"Noto Sans Math", "TeX Gyre Termes Math", true},
      {"Liberation Serif", "TeX Gyre Termes Math", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.equation_font);
    auto m = math_face(db, c.equation_font);
    ASSERT_TRUE(m.face);
    EXPECT_EQ(m.face->family, c.family);
    EXPECT_EQ(bool(m.math), c.has_table);
  }
}

TEST(MathFace, NoMathFontGivesTheTextFaceAndIsCached) {
  FontDb db({});
  auto m = math_face(db, "Cambria Math");
  EXPECT_FALSE(m.math);
  EXPECT_EQ(m.face->family, "Caladea" == m.face->family ? "Caladea" : "Source Serif 4");
  EXPECT_EQ(db.math_face_cache.size(), 1u);
}

// Latin Modern Math's table, read by hand: constants, an italic correction, a top accent
// attachment, and the variants and assembly of the stretchy left parenthesis.
TEST(MathTable, LatinModernMath) {
  auto& db = fonts_test::shared_db();
  auto m = math_face(db, "Latin Modern Math");
  ASSERT_TRUE(m.math);
  const MathTable& t = *m.math;
  EXPECT_EQ(t.script_percent_scale_down, 70);
  EXPECT_EQ(t.script_script_percent_scale_down, 50);
  EXPECT_EQ(t.delimited_sub_formula_min_height, 1300);
  EXPECT_EQ(t.display_operator_min_height, 1300);
  EXPECT_EQ(constant(t, MathConstant::MathLeading), 154);
  EXPECT_EQ(constant(t, MathConstant::AxisHeight), 250);
  EXPECT_EQ(constant(t, MathConstant::FractionRuleThickness), 40);
  EXPECT_EQ(constant(t, MathConstant::RadicalKernAfterDegree), -556);
  EXPECT_EQ(t.radical_degree_bottom_raise_percent, 60);
  EXPECT_EQ(t.min_connector_overlap, 20);

  const Face& face = *m.face;
  EXPECT_EQ(t.italic_corrections.at(face.glyph_index(0x1D453)), 90);  // mathematical italic f
  EXPECT_EQ(t.top_accent_attachments.at(face.glyph_index('a')), 214);

  std::uint32_t paren = face.glyph_index('(');
  ASSERT_EQ(paren, 9u);
  const GlyphConstruction& c = t.vertical_constructions.at(paren);
  std::vector<std::pair<std::uint32_t, float>> variants;
  for (const auto& v : c.variants)
    variants.emplace_back(v.glyph, v.advance);
  EXPECT_EQ(variants, (std::vector<std::pair<std::uint32_t, float>>{{9, 997},
                                                                    {2367, 1095},
                                                                    {2389, 1195},
                                                                    {2411, 1445},
                                                                    {2433, 1793},
                                                                    {2455, 2093},
                                                                    {2477, 2393},
                                                                    {2499, 2991}}));
  ASSERT_EQ(c.parts.size(), 3u);
  EXPECT_EQ(c.parts[0].glyph, 2503u);
  EXPECT_EQ(c.parts[0].end_connector, 249);
  EXPECT_EQ(c.parts[0].full_advance, 1495);
  EXPECT_FALSE(c.parts[0].extender);
  EXPECT_EQ(c.parts[1].glyph, 2504u);
  EXPECT_TRUE(c.parts[1].extender);
  EXPECT_EQ(c.parts[2].start_connector, 249);
  const GlyphConstruction& arrow = t.horizontal_constructions.at(face.glyph_index(0x2192));
  EXPECT_EQ(arrow.variants.size(), 2u);
  EXPECT_EQ(arrow.parts.size(), 3u);

  auto ink = glyph_ink_bounds(db, face, paren);
  ASSERT_TRUE(ink);
  EXPECT_LT(ink->y_min, 0);
  EXPECT_GT(ink->y_max, 0);
  EXPECT_FALSE(glyph_ink_bounds(db, face, face.glyph_index(' ')));
}

namespace {

std::string be16(std::uint16_t v) {
  return {char(v >> 8), char(v)};
}

// A MATH table: header, then MathConstants at 10 with `constants` bytes.
std::string math_table(std::uint16_t major, std::uint16_t constants_offset, std::size_t constants) {
  std::string t = be16(major) + be16(0) + be16(constants_offset) + be16(0) + be16(0);
  std::string c;
  for (std::size_t i = 0; c.size() < constants; ++i)
    c += be16(std::uint16_t(i + 1));
  return t + c.substr(0, constants);
}

}  // namespace

TEST(MathTable, DamagedTables) {
  auto parse = [](const std::string& s) {
    return MathTable::parse({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
  };
  EXPECT_FALSE(parse(math_table(2, 10, 214)));
  EXPECT_FALSE(parse(math_table(1, 0, 214)));
  EXPECT_FALSE(parse("\x00\x01"));
  auto cut = parse(math_table(1, 10, 100));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->constants[0], 5);  // the first record's value (bytes 8 and 9 of MathConstants)
  EXPECT_EQ(cut->constants[22], 49);
  EXPECT_EQ(cut->constants[23], 0);  // its record lies beyond the end
  EXPECT_EQ(cut->radical_degree_bottom_raise_percent, 60);
}

TEST(MathTable, ConstructionsAreCappedAndCoverageGapsDropped) {
  // Header, an empty MathConstants, then MathVariants with two vertical constructions whose
  // coverage (format 2: glyphs 5 and 6 at indices 1 and 2) leaves index 0 a gap. Both offsets
  // point at one construction of 300 variants with an assembly of 70 parts.
  const std::uint16_t variants_at = 10 + 214;
  std::string table = be16(1) + be16(0) + be16(10) + be16(0) + be16(variants_at) + std::string(214, '\0');
  const std::uint16_t coverage_at = 14;
  const std::uint16_t construction_at = coverage_at + 10;
  table += be16(0) + be16(coverage_at) + be16(0) + be16(2) + be16(0) + be16(construction_at) +
           be16(construction_at);
  table += be16(2) + be16(1) + be16(5) + be16(6) + be16(1);
  table += be16(4 + 4 * 300) + be16(300);
  for (int i = 0; i < 300; ++i)
    table += be16(std::uint16_t(100 + i)) + be16(10);
  table += be16(0) + be16(0) + be16(70);
  for (int i = 0; i < 70; ++i)
    table += be16(std::uint16_t(500 + i)) + be16(1) + be16(2) + be16(3) + be16(1);
  auto parsed = MathTable::parse({reinterpret_cast<const std::uint8_t*>(table.data()), table.size()});
  ASSERT_TRUE(parsed);
  ASSERT_EQ(parsed->vertical_constructions.size(), 1u);
  const auto& c = parsed->vertical_constructions.at(5);
  EXPECT_EQ(c.variants.size(), 256u);
  EXPECT_EQ(c.variants.back().glyph, 355u);
  EXPECT_EQ(c.parts.size(), 64u);
  EXPECT_TRUE(c.parts[0].extender);
  EXPECT_EQ(c.parts[63].glyph, 563u);
}
