#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/tests/fixture.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

// Script fallback against Debian's Noto, DejaVu and emoji fonts: which family a character the
// chosen face lacks is drawn with. The rows run in order on one database, as layout would ask.
TEST(FallbackForChar, RanksScriptFamiliesAmongInstalledFonts) {
  auto db = fonts_test::debian_db();
  struct Case {
    std::uint32_t ch;
    bool bold;
    std::string_view family, style;
  };
  const Case cases[] = {
      {'A', false, "Source Sans 3", "Regular"},
      {'A', true, "Source Sans 3", "Bold"},
      {0x0E01, false, "Noto Sans Thai", "Regular"},
      {0x0E01, true, "Noto Sans Thai", "Bold"},
      {0x0627, false, "Noto Naskh Arabic", "Regular"},
      {0x05D0, false, "Noto Sans Hebrew", "Regular"},
      {0x0915, false, "Noto Sans Devanagari", "Regular"},
      {0x1780, false, "Noto Sans Khmer", "Regular"},
      {0x1F600, false, "Noto Color Emoji", "Regular"},
      // Equal keys keep the database order: the emoji face, loaded by now, also draws the snowman.
      {0x2603, false, "Noto Color Emoji", "Regular"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ch);
    auto face = fallback_face_for_char(*db, c.ch, 0, c.bold, false);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->family, c.family);
    EXPECT_EQ(face->style, c.style);
  }
}

TEST(FallbackForChar, TheEmojiListRanksOnlyLoadedFaces) {
  // DejaVu Sans draws U+1F600 too; once it is loaded for the snowman, the emoji is taken from it
  // without loading the emoji families.
  auto db = fonts_test::debian_db();
  EXPECT_EQ(fallback_face_for_char(*db, 0x2603, 0, false, false)->family, "DejaVu Sans");
  EXPECT_EQ(fallback_face_for_char(*db, 0x1F600, 0, false, false)->family, "DejaVu Sans");
}

TEST(FallbackForChar, WhiteSpaceAndHopelessCharactersLoadNothing) {
  auto db = fonts_test::debian_db();
  std::size_t before = db->face_count();
  for (std::uint32_t ch : {0x00A0u, 0x3000u, 0x0009u})
    EXPECT_FALSE(load_fallback_for_char(*db, ch));
  EXPECT_EQ(db->face_count(), before);
  // A private-use character no installed font maps: the second question reads no file.
  EXPECT_FALSE(fallback_face_for_char(*db, 0x10FFFD, 0, false, false));
  auto read = db->files_read;
  EXPECT_FALSE(fallback_face_for_char(*db, 0x10FFFD, 0, false, false));
  EXPECT_FALSE(load_fallback_for_char(*db, 0x10FFFD));
  EXPECT_EQ(db->files_read, read);
}

TEST(FallbackForChar, SkippedFaceAndCacheLimit) {
  FontDb db({});
  auto first = fallback_face_for_char(db, 'A', 0, false, false);
  ASSERT_TRUE(first);
  auto other = fallback_face_for_char(db, 'A', first->id, false, false);
  ASSERT_TRUE(other);
  EXPECT_NE(other->id, first->id);
  for (std::uint32_t ch = 0x100000; db.char_fallback_cache.size() < 20'000; ++ch) {
    std::unique_lock lock(db.char_fallback_lock);
    db.char_fallback_cache[std::uint64_t(ch) << 32] = nullptr;
  }
  {
    std::lock_guard lock(db.fallback_state_lock);
    db.on_demand_loading = false;
  }
  fallback_face_for_char(db, 'B', 0, false, false);
  EXPECT_EQ(db.char_fallback_cache.size(), 1u);
}

TEST(FallbackForCluster, OneFaceForTheWholeClusterInAnyOrder) {
  auto db = fonts_test::debian_db();
  auto face = fallback_face_for_cluster(*db, {0x0E34, 0x0E01, 0x0E01}, 0, false, false);
  ASSERT_TRUE(face);
  EXPECT_EQ(face->family, "Noto Sans Thai");
  EXPECT_EQ(db->cluster_fallback_cache.size(), 1u);
  EXPECT_EQ(fallback_face_for_cluster(*db, {0x0E01, 0x0E34}, 0, false, false), face);
  EXPECT_EQ(db->cluster_fallback_cache.size(), 1u);
  EXPECT_FALSE(fallback_face_for_cluster(*db, {}, 0, false, false));
}

TEST(FallbackForChar, BlackCirclePrefersTimesNewRoman) {
  FontDb db({});
  auto serif =
      fonts_test::read(fonts_test::kDebianFonts / "truetype/liberation2/LiberationSerif-Regular.ttf");
  auto inter = find_face(db, "Inter", "Regular");
  ASSERT_TRUE(inter->lookup_glyph(0x25CF));  // a compiled-in face that ranks first draws it too
  ASSERT_EQ(add_document_fonts(db, {{serif, "Times New Roman"}}), 1u);
  auto times = fallback_face_for_char(db, 0x25CF, 0, false, false);
  ASSERT_TRUE(times);
  EXPECT_EQ(times->family, "Times New Roman");
  // Skipping it runs the normal search.
  auto other = fallback_face_for_char(db, 0x25CF, times->id, false, false);
  ASSERT_TRUE(other);
  EXPECT_NE(other->family, "Times New Roman");
}

// Layout, rendering and export ask from several threads at once.
TEST(FontDb, AnswersFromManyThreads) {
  auto db = fonts_test::debian_db();
  const std::vector<std::uint32_t> chars = {'A', 0x0E01, 0x0627, 0x05D0, 0x0915, 0x1F600, 0x2603, 0x10FFFD};
  const std::vector<std::string> families = {"Arial", "Calibri", "Times New Roman", "Noto Sans Thai",
                                             "Inter"};
  std::vector<std::thread> threads;
  std::atomic<int> answered{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        auto r = resolve_face(*db, families[(t + round) % families.size()], round & 1, round & 2);
        auto face = fallback_face_for_char(*db, chars[(t + round) % chars.size()], 0, t & 1, false);
        auto cluster = fallback_face_for_cluster(*db, {0x0E01, 0x0E34}, 0, false, t & 1);
        glyph_path(*db, *r.face, r.face->glyph_index('a'));
        if (r.face && cluster)
          ++answered;
        (void)face;
      }
    });
  }
  for (auto& thread : threads)
    thread.join();
  EXPECT_EQ(answered.load(), 8 * 20);
}
