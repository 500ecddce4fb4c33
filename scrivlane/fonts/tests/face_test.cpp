#include <gtest/gtest.h>

#include "scrivlane/fonts/describe.h"
#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/log.h"
#include "scrivlane/fonts/sfnt.h"
#include "scrivlane/fonts/tests/fixture.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

namespace {

FaceRef liberation_sans() {
  static FaceRef face = [] {
    auto data = FontData::shared(
        fonts_test::read(fonts_test::kDebianFonts / "truetype/liberation2/LiberationSans-Regular.ttf"));
    auto d = describe_face(data, 0);
    return FaceRef(Face::create(data, 0, d[0].family, d[0].style, d[0].legacy_family, {}));
  }();
  return face;
}

}  // namespace

TEST(Face, AnswersToItsNamesInAnyAsciiCase) {
  auto face = liberation_sans();
  ASSERT_TRUE(face);
  EXPECT_TRUE(face->matches_family("liberation sans"));
  EXPECT_TRUE(face->matches_family("LiberationSans"));  // the PostScript name
  EXPECT_FALSE(face->matches_family(" Liberation Sans"));
  EXPECT_FALSE(face->matches_family("Liberation Sans "));
}

TEST(Face, MapsCharactersAndMeasuresGlyphs) {
  auto face = liberation_sans();
  EXPECT_TRUE(face->lookup_glyph('A'));
  EXPECT_FALSE(face->lookup_glyph(0x1F600));
  EXPECT_FALSE(face->lookup_glyph(0xFFFF));
  EXPECT_EQ(face->glyph_index('I'), 44u);
  EXPECT_EQ(face->glyph_index(0x4E2D), 0u);
  EXPECT_EQ(face->glyph_advance(44), 569);
  EXPECT_EQ(face->glyph_advance(100000), face->units_per_em * 0.5);
  EXPECT_EQ(face->units_per_em, 2048);
  EXPECT_FALSE(face->is_cjk());
  EXPECT_TRUE(face->has_gsub());
  EXPECT_FALSE(face->has_color_glyphs());
  auto map = face->char_map();
  ASSERT_FALSE(map.empty());
  EXPECT_TRUE(std::is_sorted(map.begin(), map.end()));
  EXPECT_EQ(std::count_if(map.begin(), map.end(), [](auto p) { return p.first == 'I'; }), 1);
}

TEST(Face, OutlinesArriveInFontUnitsWithYDown) {
  auto face = liberation_sans();
  std::vector<std::string> logged;
  auto previous =
      set_log_observer([&](LogLevel, std::string_view, std::string_view text) { logged.emplace_back(text); });
  EXPECT_TRUE(face->draw_outline(3).empty());  // the space
  auto path = face->draw_outline(44);
  set_log_observer(previous);
  EXPECT_TRUE(logged.empty());
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front().kind, PathKind::MoveTo);
  EXPECT_EQ(path.back().kind, PathKind::Close);
  std::vector<PathPoint> corners;
  for (const auto& e : path) {
    if (e.kind == PathKind::MoveTo || e.kind == PathKind::LineTo)
      corners.push_back(e.points[0]);
  }
  for (PathPoint p : {PathPoint{189, 0}, PathPoint{189, -1409}, PathPoint{380, -1409}, PathPoint{380, 0}}) {
    EXPECT_NE(std::find(corners.begin(), corners.end(), p), corners.end()) << p.x << "," << p.y;
  }
}

TEST(PathPen, NegatesYAndKeepsTheOrder) {
  PathPen pen;
  pen.move_to(0, 0);
  pen.line_to(100, 0);
  pen.line_to(50, 100);
  pen.close();
  auto path = pen.take();
  ASSERT_EQ(path.size(), 4u);
  EXPECT_EQ(path[2], (PathElement{PathKind::LineTo, {{{50, -100}}}}));
  EXPECT_EQ(path[3].kind, PathKind::Close);
}

TEST(Face, LineMetricsPreferHheaWithItsLineGap) {
  auto [ascent, descent] = liberation_sans()->line_metrics();
  EXPECT_EQ(ascent, 1854 + 67);
  EXPECT_EQ(descent, 434);
}

TEST(Face, IdsAreUniqueAndNeverZero) {
  auto data =
      FontData::shared(fonts_test::read(fonts_test::kDebianFonts / "truetype/crosextra/Carlito-Regular.ttf"));
  auto a = Face::create(data, 0, "Carlito", "Regular", "Carlito", {});
  auto b = Face::create(data, 0, "Carlito", "Regular", "Carlito", {});
  ASSERT_TRUE(a && b);
  EXPECT_NE(a->id, 0u);
  EXPECT_EQ(b->id, a->id + 1);
  EXPECT_FALSE(Face::create(data, 1, "Carlito", "Regular", "Carlito", {}));
  EXPECT_FALSE(Face::create(FontData::shared("not a font"), 0, "x", "Regular", "x", {}));
}

TEST(Face, LegacyFamilyLastWordRaisesLightWeights) {
  auto data =
      FontData::shared(fonts_test::read(fonts_test::kDebianFonts / "truetype/crosextra/Carlito-Regular.ttf"));
  EXPECT_EQ(Face::create(data, 0, "Arial", "Regular", "Arial Black", {})->weight, 900);
  EXPECT_EQ(Face::create(data, 0, "Arial", "Regular", "Black Arial", {})->weight, 400);
  EXPECT_EQ(Face::create(data, 0, "Arial", "Regular", "Arial ExtraBold", {})->weight, 800);
}

TEST(DescribeFace, NamesOfARealFont) {
  auto data =
      FontData::shared(fonts_test::read(fonts_test::kDebianFonts / "truetype/noto/NotoSans-Bold.ttf"));
  auto d = describe_face(data, 0);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].family, "Noto Sans");
  EXPECT_EQ(d[0].style, "Bold");
  EXPECT_EQ(d[0].legacy_family, "Noto Sans");
  EXPECT_EQ(d[0].full_name, "Noto Sans Bold");
  EXPECT_EQ(d[0].postscript_name, "NotoSans-Bold");
  EXPECT_TRUE(d[0].variations.empty());
}

TEST(DescribeFace, FromTheFileReadsOnlyItsTables) {
  auto path = fonts_test::kDebianFonts / "truetype/noto/NotoSans-Bold.ttf";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_TRUE(file);
  auto d = read_face_descriptors_from_file(file, 0);
  std::fclose(file);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->size(), 1u);
  EXPECT_EQ((*d)[0].family, "Noto Sans");
  EXPECT_EQ((*d)[0].style, "Bold");
}

TEST(Face, LineMetricsFallBackFromHheaToWindowsValues) {
  const std::string carlito =
      fonts_test::read(fonts_test::kDebianFonts / "truetype/crosextra/Carlito-Regular.ttf");
  auto bytes = [](const std::string& s) {
    return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
  };
  auto offset_of = [&](std::string_view tag) {
    auto font = sfnt::Font::open(bytes(carlito), 0);
    return std::size_t(font->table(sfnt::tag(tag)).data() - bytes(carlito).data());
  };
  auto put = [](std::string& s, std::size_t at, int value) {
    s[at] = char((value >> 8) & 0xFF);
    s[at + 1] = char(value & 0xFF);
  };
  struct Case {
    int ascender, descender, gap, win_ascent, win_descent;
    double ascent, descent;
  };
  // Carlito has 2,048 units per em: lines up to 4,096 units pass.
  const Case cases[] = {
      {800, -200, 100, 1000, 300, 900, 200},
      {800, -200, -100, 1000, 300, 800, 200},
      {3000, -2000, 0, 900, 300, 900, 300},
      {0, -200, 0, 900, 300, 900, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ascender);
    std::string font = carlito;
    std::size_t hhea = offset_of("hhea");
    std::size_t os2 = offset_of("OS/2");
    put(font, hhea + 4, c.ascender);
    put(font, hhea + 6, c.descender);
    put(font, hhea + 8, c.gap);
    put(font, os2 + 74, c.win_ascent);
    put(font, os2 + 76, c.win_descent);
    auto face = Face::create(FontData::shared(font), 0, "Carlito", "Regular", "Carlito", {});
    ASSERT_TRUE(face);
    auto [ascent, descent] = face->line_metrics();
    EXPECT_EQ(ascent, c.ascent);
    EXPECT_EQ(descent, c.descent);
  }
}
