#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "scrivlane/fonts/color.h"
#include "scrivlane/fonts/describe.h"
#include "scrivlane/fonts/font_data.h"
#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/math.h"
#include "scrivlane/fonts/sfnt.h"
#include "scrivlane/fonts/tests/fixture.h"
#include "scrivlane/fonts/user.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

// Damaged fonts from a seeded mutation loop over real fonts: every question a document, a user
// or the system catalogue can make the database ask of them must end with an answer or an error,
// never a crash (the asan build runs this too) or a hang. FONTS_MUTATION_CASES raises the count.
namespace {

std::size_t cases_per_seed() {
  const char* env = std::getenv("FONTS_MUTATION_CASES");
  return env ? std::strtoul(env, nullptr, 10) : 400;
}

std::string mutate(std::string font, std::mt19937& rng) {
  auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
  switch (pick(5)) {
    case 0:  // truncated
      font.resize(pick(font.size()));
      break;
    case 1:  // random bytes anywhere
      for (std::size_t i = 0, n = 1 + pick(16); i < n && !font.empty(); ++i)
        font[pick(font.size())] = char(rng());
      break;
    case 2:  // the header and table directory, where offsets and lengths live
      for (std::size_t i = 0, n = 1 + pick(8); i < n && !font.empty(); ++i) {
        font[pick(std::min<std::size_t>(font.size(), 12 + 16 * 40))] = char(rng());
      }
      break;
    case 3: {  // a table record pointed at another place or given a huge length
      if (font.size() < 28)
        break;
      std::size_t tables = std::uint8_t(font[4]) << 8 | std::uint8_t(font[5]);
      std::size_t entry = 12 + 16 * pick(std::max<std::size_t>(tables, 1)) + 8 + 4 * pick(2);
      if (entry + 4 > font.size())
        break;
      std::uint32_t value = std::uint32_t(rng());
      for (int b = 0; b < 4; ++b)
        font[entry + b] = char(value >> (24 - 8 * b));
      break;
    }
    default:  // 16-bit fields inside one table set to extremes
      for (std::size_t i = 0, n = 1 + pick(32); i < n && font.size() > 2; ++i) {
        std::size_t at = pick(font.size() - 1);
        std::uint16_t value = pick(2) ? 0xFFFF : std::uint16_t(rng());
        font[at] = char(value >> 8);
        font[at + 1] = char(value);
      }
  }
  return font;
}

// Everything the database does with a font it is handed.
void exercise(FontDb& db, const std::string& bytes) {
  auto plain = normalize_font_data(bytes);
  if (!plain) {
    EXPECT_FALSE(plain.error().text().empty());
    return;
  }
  auto data = FontData::shared(*plain);
  for (const auto& d : face_descriptors(data)) {
    auto face = Face::create(data, d.index, d.family, d.style, d.legacy_family, d.variations);
    if (!face)
      continue;
    (void)face->lookup_glyph('A');
    (void)face->lookup_glyph(0x1F600);
    (void)face->is_cjk();
    (void)face->has_gsub();
    (void)face->line_metrics();
    (void)face->char_map();
    for (std::uint32_t glyph : {0u, 1u, 3u, 9u, face->glyph_index('A'), 70000u}) {
      (void)face->glyph_advance(glyph);
      (void)glyph_ink_bounds(db, *face, glyph);
      (void)face->color_glyph_image(std::uint16_t(glyph), 32);
    }
    for (std::uint32_t ch : {0xE000u, 0xE001u, 0xE002u, 0xE003u, 0xE004u}) {
      (void)face->color_glyph_image(std::uint16_t(face->glyph_index(ch)), 20);
    }
    (void)face->math_table();
  }
}

void run_seed(const std::filesystem::path& path, std::uint32_t seed) {
  std::string font = fonts_test::read(path);
  ASSERT_FALSE(font.empty()) << path;
  std::mt19937 rng(seed);
  FontDb db({});
  std::size_t refused = 0;
  for (std::size_t i = 0; i < cases_per_seed(); ++i) {
    auto damaged = mutate(font, rng);
    exercise(db, damaged);
    if (!add_user_font(db, "damaged.ttf", damaged))
      ++refused;
  }
  // The loop must actually reach the refusals as well as the readers.
  EXPECT_GT(refused, 0u);
  // User fonts that slipped through are removed again so the next seed starts clean.
  std::unique_lock lock(db.user_fonts_lock);
  db.user_fonts.clear();
}

}  // namespace

TEST(HostileFonts, TrueTypeOutlines) {
  run_seed(fonts_test::kDebianFonts / "truetype/crosextra/Carlito-Regular.ttf", 1);
}
TEST(HostileFonts, CompactOutlines) {
  run_seed("/usr/share/fonts/opentype/inter/Inter-Regular.otf", 2);
}
TEST(HostileFonts, ColourTables) {
  run_seed("tests/data/colr_test.ttf", 3);
}
TEST(HostileFonts, WebFonts) {
  run_seed("tests/data/colr_test.woff", 4);
  run_seed("tests/data/colr_test.woff2", 5);
}

TEST(HostileFonts, MathTables) {
  auto data =
      FontData::shared(fonts_test::read(fonts_test::kTexFonts / "public/lm-math/latinmodern-math.otf"));
  auto font = sfnt::Font::open(data.bytes(), 0);
  ASSERT_TRUE(font);
  auto table = font->table(sfnt::tag("MATH"));
  std::string math(reinterpret_cast<const char*>(table.data()), table.size());
  std::mt19937 rng(6);
  for (std::size_t i = 0; i < cases_per_seed() * 5; ++i) {
    auto damaged = mutate(math, rng);
    (void)MathTable::parse({reinterpret_cast<const std::uint8_t*>(damaged.data()), damaged.size()});
  }
}

TEST(HostileFonts, CollectionHeaders) {
  std::string ttc = "ttcf" + std::string("\x00\x01\x00\x00", 4) + std::string("\xFF\xFF\xFF\xFF", 4);
  EXPECT_EQ(sfnt::face_count({reinterpret_cast<const std::uint8_t*>(ttc.data()), ttc.size()}), 0u);
  FontDb db({});
  EXPECT_EQ(add_font_data(db, {{ttc, std::nullopt}}), 0u);
}
