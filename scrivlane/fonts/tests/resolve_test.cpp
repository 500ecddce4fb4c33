#include <gtest/gtest.h>

#include "scrivlane/fonts/describe.h"
#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/tests/fixture.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

// Family resolution against the fonts of Debian's packages: metric-compatible substitutes
// (Liberation, Carlito, Caladea), script families from Noto, and the compiled-in faces.
TEST(ResolveFace, FamiliesAgainstInstalledFonts) {
  auto& db = fonts_test::shared_db();
  struct Case {
    std::string_view asked;
    bool bold, italic;
    std::string_view family, style;
    bool fallback, synthetic_bold, synthetic_italic;
  };
  const Case cases[] = {
      {"Arial", false, false, "Liberation Sans", "Regular", true, false, false},
      {"Arial CE", false, false, "Liberation Sans", "Regular", true, false, false},
      {"Liberation Sans CE", false, false, "Liberation Sans", "Regular", false, false, false},
      {"Times New Roman", true, false, "Liberation Serif", "Bold", true, false, false},
      {"Calibri", false, true, "Carlito", "Italic", true, false, false},
      {"Cambria", false, false, "Caladea", "Regular", true, false, false},
      {"Garamond", false, false, "Caladea", "Regular", true, false, false},
      {"Courier New", false, false, "Liberation Mono", "Regular", true, false, false},
      {"Consolas", true, true, "Liberation Mono", "Bold Italic", true, false, false},
      {"A Family Nobody Has", false, false, "Carlito", "Regular", true, false, false},
      {"", false, false, "Carlito", "Regular", true, false, false},
      {"TH Sarabun New", false, false, "Noto Sans Thai", "Regular", true, false, false},
      {"David", false, false, "Noto Sans Hebrew", "Regular", true, false, false},
      {"B Nazanin", false, false, "Noto Naskh Arabic", "Regular", true, false, false},
      {"Symbol (PCL6)", false, false, "DejaVu Sans", "Book", true, false, false},
      {"Source Serif 4", true, false, "Source Serif 4", "Bold", false, false, false},
      {"Inter", true, false, "Inter", "Semi Bold", false, false, false},
      {"JetBrains Mono", false, true, "JetBrains Mono", "Regular", false, false, true},
      {"liberation serif", true, true, "Liberation Serif", "Bold Italic", false, false, false},
      {"DejaVu Sans", true, false, "DejaVu Sans", "Bold", false, false, false},
      {"Noto Sans Thai", true, false, "Noto Sans Thai", "Bold", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    auto r = resolve_face(db, c.asked, c.bold, c.italic);
    ASSERT_TRUE(r.face);
    EXPECT_EQ(r.face->family, c.family);
    EXPECT_EQ(r.face->style, c.style);
    EXPECT_EQ(r.fallback, c.fallback);
    EXPECT_EQ(r.synthetic_bold, c.synthetic_bold);
    EXPECT_EQ(r.synthetic_italic, c.synthetic_italic);
  }
}

TEST(ResolveFace, SimulatesBoldOnlyBelowSemibold) {
  FontDb db({});
  auto carlito = fonts_test::read(fonts_test::kDebianFonts / "truetype/crosextra/Carlito-Regular.ttf");
  add_document_fonts(db, {{carlito, std::nullopt}});
  auto r = resolve_face(db, "Carlito", true, false);
  EXPECT_EQ(r.face->style, "Regular");
  EXPECT_TRUE(r.synthetic_bold);
  EXPECT_FALSE(resolve_face(db, "Source Sans 3", true, false).synthetic_bold);
  EXPECT_TRUE(resolve_face(db, "Source Sans 3", false, true).face->italic);
}

TEST(ResolveFace, CachesShortNamesAndEmptiesOnNewFonts) {
  FontDb db({});
  resolve_face(db, std::string(256, 'x'), false, false);
  EXPECT_EQ(db.resolve_cache.size(), 1u);
  resolve_face(db, std::string(257, 'x'), false, false);
  EXPECT_EQ(db.resolve_cache.size(), 1u);
  resolve_face(db, "", false, false);
  EXPECT_EQ(db.resolve_cache.size(), 2u);
  auto carlito = fonts_test::read(fonts_test::kDebianFonts / "truetype/crosextra/Carlito-Regular.ttf");
  add_document_fonts(db, {{carlito, std::nullopt}});
  auto r = resolve_face(db, "", false, false);
  EXPECT_EQ(r.face->family, "Carlito");
  EXPECT_EQ(db.resolve_cache.size(), 1u);
}

TEST(StyleLookup, StyleKeysThenNearestWeightAndSlant) {
  auto& db = fonts_test::shared_db();
  struct Case {
    std::string_view family, style, found;
  };
  const Case cases[] = {
      {"Liberation Sans", "Semibold", "Bold"},
      {"Liberation Sans", "Light Italic", "Italic"},
      {"Liberation Sans", "bold-italic", "Bold Italic"},
      {"Liberation Sans", "BoldItalic", "Bold Italic"},
      {"Liberation Sans", "Black", "Bold"},
      {"Source Sans 3", "Semibold", "Semibold"},
      {"Source Sans 3", "Medium", "Regular"},
      {"Source Sans 3", "Bold Italic", "Italic"},
      {"Inter", "Semi Bold", "Semi Bold"},
      {"Liberation Serif", "Oblique", "Italic"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.family) + " " + std::string(c.style));
    auto face = face_for_style(db, c.family, c.style);
    EXPECT_EQ(face->style, c.found);
  }
  // A full name finds its face whatever style is asked for.
  EXPECT_EQ(face_for_style(db, "Liberation Sans Bold", "Italic")->style, "Bold");
  // Nothing anywhere: the default family.
  EXPECT_EQ(face_for_style(db, "No Such Family At All", "Bold")->family, "Source Sans 3");
  // Settings on a face without variation axes give the face itself, before they are read.
  EXPECT_EQ(find_face(db, "Liberation Sans", "Regular{wght:650}")->style, "Regular");
  EXPECT_EQ(find_face(db, "Liberation Sans", "Regular{wght 650}")->style, "Regular");
}

TEST(FamilyNames, SortedWithoutAsciiCaseRepeats) {
  auto names = family_names(fonts_test::shared_db());
  ASSERT_FALSE(names.empty());
  EXPECT_NE(std::find(names.begin(), names.end(), "Source Sans 3"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Liberation Serif"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Source Sans 3 Semibold"), names.end());
}

// The variable test font built by tests/data/make_test_fonts.py: axes wght (100-900) and opsz,
// named instances Regular (400) and Bold (700, twice).
TEST(VariableFonts, NamedInstancesAndInstancesOnDemand) {
  FontDb db({});
  auto bytes = fonts_test::read("tests/data/vary_test.ttf");
  auto described = describe_face(FontData::shared(bytes), 0);
  ASSERT_EQ(described.size(), 2u);
  EXPECT_EQ(described[0].style, "Regular");
  EXPECT_EQ(described[1].style, "Bold");
  EXPECT_EQ(described[1].legacy_family, "Vary Test");
  EXPECT_FALSE(described[1].full_name);
  ASSERT_EQ(described[1].variations.size(), 2u);
  EXPECT_EQ(described[1].variations[0].tag, "wght");
  EXPECT_EQ(described[1].variations[0].value, 700);

  ASSERT_EQ(add_document_fonts(db, {{bytes, std::nullopt}}), 2u);
  auto bold = find_face(db, "Vary Test", "Bold");
  EXPECT_EQ(bold->weight, 700);
  auto instance = find_face(db, "Vary Test", "Regular{wght:650}");
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->style, "Regular{wght:650}");
  EXPECT_EQ(instance->weight, 650);
  EXPECT_EQ(find_face(db, "Vary Test", "Regular{wght:650}"), instance);
  // The outline follows the location: the right edge moves with the weight.
  auto right_edge = [](const Face& face) {
    double x = 0;
    for (const auto& e : face.draw_outline(face.glyph_index('A'))) {
      if (e.kind != PathKind::Close)
        x = std::max(x, e.points[0].x);
    }
    return x;
  };
  EXPECT_EQ(right_edge(*find_face(db, "Vary Test", "Regular")), 500);
  EXPECT_GT(right_edge(*instance), 500);
  EXPECT_GT(instance->glyph_advance(instance->glyph_index('A')), 600);

  auto mixed = find_face(db, "Vary Test", "Bold{opsz:12,wght:650}");
  ASSERT_TRUE(mixed);
  ASSERT_EQ(mixed->variations.size(), 2u);
  EXPECT_EQ(mixed->variations[0].tag, "wght");
  EXPECT_EQ(mixed->variations[0].value, 650);
  EXPECT_EQ(mixed->variations[1].tag, "opsz");
  EXPECT_FALSE(mixed->full_name);
  for (auto style : {"Regular{wght 650}", "Regular{wght:heavy}", "Regular{}", "Regular{weight:650}"}) {
    EXPECT_FALSE(find_face(db, "Vary Test", style)) << style;
  }
  // face_for_style goes on to the defaults.
  EXPECT_EQ(face_for_style(db, "Vary Test", "Regular{}")->family, "Source Sans 3");
}
