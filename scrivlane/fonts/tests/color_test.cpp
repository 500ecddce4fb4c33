#include <gtest/gtest.h>

#include <cmath>

#include "scrivlane/fonts/color.h"
#include "scrivlane/fonts/describe.h"
#include "scrivlane/fonts/tests/fixture.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

namespace {

FaceRef load(const std::filesystem::path& path) {
  auto data = FontData::shared(fonts_test::read(path));
  auto d = describe_face(data, 0);
  if (d.empty())
    return nullptr;
  return Face::create(data, 0, d[0].family, d[0].style, d[0].legacy_family, {});
}

// The test font built by tests/data/make_test_fonts.py.
const Face& colr_font() {
  static FaceRef face = load("tests/data/colr_test.ttf");
  return *face;
}

// A readable outline of a recording, one command a line.
std::string describe(const std::vector<PaintCommand>& commands) {
  auto color = [](const ResolvedColor& c) -> std::string {
    if (auto* f = std::get_if<Foreground>(&c))
      return "fg" + std::to_string(f->alpha).substr(0, 4);
    auto rgba = std::get<Rgba>(c);
    return std::to_string(rgba.r) + "," + std::to_string(rgba.g) + "," + std::to_string(rgba.b) + "," +
           std::to_string(rgba.a);
  };
  auto stops = [&](const std::vector<ResolvedStop>& s) {
    std::string out;
    for (const auto& stop : s)
      out += " " + std::to_string(stop.offset).substr(0, 3) + ":" + color(stop.color);
    return out;
  };
  std::string out;
  for (const auto& c : commands) {
    std::visit(
        [&](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, FillSolid>)
            out += "solid " + color(v.color);
          if constexpr (std::is_same_v<T, FillLinear>)
            out += "linear " + std::to_string(int(v.x0)) + "," + std::to_string(int(v.y0)) + "-" +
                   std::to_string(int(v.x1)) + "," + std::to_string(int(v.y1)) + stops(v.stops);
          if constexpr (std::is_same_v<T, FillRadial>)
            out += "radial r" + std::to_string(int(v.r0)) + "-" + std::to_string(int(v.r1)) + stops(v.stops);
          if constexpr (std::is_same_v<T, FillSweep>)
            out += "sweep";
          if constexpr (std::is_same_v<T, PushTransform>)
            out += "transform " + std::to_string(int(v.dx)) + "," + std::to_string(int(v.dy));
          if constexpr (std::is_same_v<T, PopTransform>)
            out += "pop transform";
          if constexpr (std::is_same_v<T, PushClip>)
            out += "clip " + std::to_string(v.path.size());
          if constexpr (std::is_same_v<T, PopClip>)
            out += "pop clip";
          if constexpr (std::is_same_v<T, PushLayer>)
            out += "layer " + std::to_string(v.composite_mode);
          if constexpr (std::is_same_v<T, PopLayer>)
            out += "pop layer";
        },
        c);
    out += "\n";
  }
  return out;
}

std::vector<PaintCommand> paint(std::uint32_t ch) {
  const Face& face = colr_font();
  auto image = face.color_glyph_image(std::uint16_t(face.glyph_index(ch)), 0);
  auto* list = std::get_if<PaintList>(&image.image);
  return list ? list->commands : std::vector<PaintCommand>{};
}

}  // namespace

TEST(ColorGlyphs, ColrVersion1GradientsTransformsAndClipBoxes) {
  ASSERT_TRUE(colr_font().has_color_glyphs());
  EXPECT_EQ(describe(paint(0xE000)),
            "clip 5\n"  // the clip box
            "layer 3\n"
            "clip 6\n"
            "linear 100,0-900,0 0.0:255,0,0,255 1.0:0,0,255,255\n"
            "pop clip\n"
            "pop layer\n"
            "layer 3\n"
            "transform 0,100\n"
            "clip 6\n"
            "radial r0-500 0.0:0,128,0,128 1.0:fg1.00\n"
            "pop clip\n"
            "pop transform\n"
            "pop layer\n"
            "pop clip\n");
}

TEST(ColorGlyphs, SolidAlphaAndVersion0Layers) {
  EXPECT_EQ(describe(paint(0xE001)), "clip 6\nsolid 255,0,0,128\npop clip\n");
  EXPECT_EQ(describe(paint(0xE002)), "clip 6\nsolid 0,0,255,255\npop clip\nclip 6\nsolid fg1.00\npop clip\n");
}

TEST(ColorGlyphs, EndlessAndOversizedRecordingsAreRefused) {
  const Face& face = colr_font();
  for (std::uint32_t ch : {0xE003u, 0xE004u}) {
    auto image = face.color_glyph_image(std::uint16_t(face.glyph_index(ch)), 0);
    EXPECT_TRUE(std::holds_alternative<NoColorImage>(image.image)) << ch;
  }
}

TEST(ColorGlyphs, PaletteColoursAndStops) {
  std::vector<Rgba> palette = {{10, 20, 30, 255}};
  EXPECT_EQ(std::get<Foreground>(resolve_color(palette, 0xFFFF, 0.5f)).alpha, 0.5f);
  EXPECT_EQ(std::get<Foreground>(resolve_color(palette, 0xFFFF, 2.0f)).alpha, 1.0f);
  EXPECT_EQ(std::get<Foreground>(resolve_color(palette, 0xFFFF, INFINITY)).alpha, 1.0f);
  EXPECT_EQ(std::get<Rgba>(resolve_color(palette, 1, 1.0f)), (Rgba{0, 0, 0, 0}));
  EXPECT_EQ(std::get<Rgba>(resolve_color(palette, 0, 0.5f)), (Rgba{10, 20, 30, 128}));
  EXPECT_EQ(std::get<Rgba>(resolve_color({}, 3, 1.0f)), (Rgba{0, 0, 0, 0}));

  std::vector<ResolvedStop> stops = {{Rgba{}, 1.0f}, {Rgba{}, 0.0f},     {Rgba{}, NAN},
                                     {Rgba{}, 0.5f}, {Rgba{}, INFINITY}, {Rgba{1}, -0.0f}};
  order_stops(stops);
  ASSERT_EQ(stops.size(), 4u);
  EXPECT_TRUE(std::signbit(stops[0].offset));
  EXPECT_EQ(stops[1].offset, 0.0f);
  EXPECT_EQ(stops[2].offset, 0.5f);
  EXPECT_EQ(stops[3].offset, 1.0f);

  EXPECT_TRUE(balanced({PushClip{}, PushTransform{}, PopTransform{}, PopClip{}}));
  EXPECT_FALSE(balanced({PushTransform{}}));
  EXPECT_FALSE(balanced({PopClip{}, PushClip{}}));
}

// Noto Color Emoji (Debian 2.042) keeps its emoji as CBDT bitmaps in one strike of 109 pixels.
TEST(ColorGlyphs, BitmapsPickedByStrike) {
  auto face = load(fonts_test::kDebianFonts / "truetype/noto/NotoColorEmoji.ttf");
  ASSERT_TRUE(face);
  auto glyph = std::uint16_t(face->glyph_index(0x1F600));
  ASSERT_NE(glyph, 0);
  for (float size : {0.0f, -3.0f, INFINITY, NAN, 10000.0f, 20.0f}) {
    SCOPED_TRACE(size);
    auto image = face->color_glyph_image(glyph, size);
    auto* bitmap = std::get_if<GlyphBitmap>(&image.image);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->pixels_per_em, 109);
    EXPECT_EQ(bitmap->pixels.size(), std::size_t(bitmap->width) * bitmap->height * 4);
    EXPECT_GT(bitmap->right, bitmap->left);
    EXPECT_GT(bitmap->bottom, bitmap->top);
    EXPECT_LT(bitmap->top, 0);  // above the baseline, y pointing down
  }
  EXPECT_TRUE(std::holds_alternative<NoColorImage>(face->color_glyph_image(0, 64).image) ||
              std::holds_alternative<GlyphBitmap>(face->color_glyph_image(0, 64).image));
}

TEST(ColorGlyphs, PlainFontsHaveNone) {
  auto face = load(fonts_test::kDebianFonts / "truetype/liberation2/LiberationSans-Regular.ttf");
  auto image = face->color_glyph_image(std::uint16_t(face->glyph_index('A')), 32);
  EXPECT_TRUE(std::holds_alternative<NoColorImage>(image.image));
}
