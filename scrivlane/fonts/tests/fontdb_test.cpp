#include <gtest/gtest.h>

#include <thread>

#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/sfnt.h"
#include "scrivlane/fonts/tests/fixture.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

TEST(FontDb, StartsWithTheThirteenCompiledInFacesWithoutTouchingTheDisk) {
  FontDb db({"/nonexistent-font-folder"});
  struct Row {
    std::string_view family, style;
    float weight;
    bool italic;
  };
  const Row rows[] = {
      {"Source Sans 3", "Regular", 400, false},
      {"Source Sans 3", "Semibold", 600, false},
      {"Source Sans 3", "Bold", 700, false},
      {"Source Sans 3", "Italic", 400, true},
      {"Source Serif 4", "Regular", 400, false},
      {"Source Serif 4", "Italic", 400, true},
      {"Source Serif 4", "Semibold", 600, false},
      {"Source Serif 4", "Bold", 700, false},
      {"Source Serif 4", "Bold Italic", 700, true},
      {"Inter", "Regular", 400, false},
      {"Inter", "Medium", 500, false},
      {"Inter", "Semi Bold", 600, false},
      {"JetBrains Mono", "Regular", 400, false},
  };
  ASSERT_EQ(db.faces.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(db.faces[i]->family, rows[i].family);
    EXPECT_EQ(db.faces[i]->style, rows[i].style);
    EXPECT_EQ(db.faces[i]->weight, rows[i].weight);
    EXPECT_EQ(db.faces[i]->italic, rows[i].italic);
    EXPECT_TRUE(db.faces[i]->data.is_compiled_in());
  }
  EXPECT_EQ(db.faces[1]->legacy_family, "Source Sans 3 Semibold");
  EXPECT_EQ(db.generation.load(), 0u);
  EXPECT_EQ(db.catalog_generation.load(), 0u);
}

TEST(FontDb, SystemFoldersAreLookedUpAtTheFirstScan) {
  auto db = FontDb::over_system_folders();
  EXPECT_TRUE(db->font_folders.empty());
  EXPECT_TRUE(has_family(*db, "Source Sans 3"));
  EXPECT_TRUE(db->font_folders.empty());
  EXPECT_TRUE(has_family(*db, "Liberation Serif"));  // a miss among the loaded faces: the scan runs
  EXPECT_FALSE(db->font_folders.empty());
  EXPECT_EQ(&instance(), &instance());
}

TEST(FontDb, PinnedFacesAreOneReferenceAndOutliveRemoval) {
  FontDb db({});
  auto face = db.faces[0];
  const Face* seen[2] = {};
  std::thread a([&] { seen[0] = &face_by_id(face); });
  std::thread b([&] { seen[1] = &face_by_id(face); });
  a.join();
  b.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_EQ(seen[0], face.get());

  auto bytes = fonts_test::read("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf");
  ASSERT_EQ(add_document_fonts(db, {{bytes, std::nullopt}}), 1u);
  FaceRef carlito = db.faces.back();
  const Face& pinned = face_by_id(carlito);
  {
    std::unique_lock lock(db.faces_lock);
    db.faces.pop_back();
  }
  carlito.reset();
  EXPECT_EQ(pinned.family, "Carlito");
  EXPECT_NE(pinned.glyph_index('A'), 0u);
}

TEST(AddFontData, DocumentFontsAreAddedOnceWithTheirAlias) {
  FontDb db({});
  auto carlito = fonts_test::read("/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf");
  auto caladea = fonts_test::read("/usr/share/fonts/truetype/crosextra/Caladea-Regular.ttf");
  // Two blobs of one font register its face once.
  EXPECT_EQ(add_document_fonts(db, {{carlito, std::nullopt}, {carlito, std::nullopt}}), 1u);
  EXPECT_EQ(db.generation.load(), 1u);
  // Everything present: nothing added, the generation stays.
  EXPECT_EQ(add_document_fonts(db, {{carlito, std::nullopt}}), 0u);
  EXPECT_EQ(db.generation.load(), 1u);
  // An alias the face does not answer to becomes its family, trimmed.
  EXPECT_EQ(add_document_fonts(db, {{caladea, "  My Font \t"}}), 1u);
  EXPECT_EQ(db.faces.back()->family, "My Font");
  EXPECT_EQ(db.faces.back()->legacy_family, "My Font");
  // One it answers to in another case leaves the names alone.
  FontDb other({});
  EXPECT_EQ(add_document_fonts(other, {{caladea, "CALADEA"}}), 1u);
  EXPECT_EQ(other.faces.back()->family, "Caladea");
}

TEST(AddFontData, CollectionHeadersThatOverstateTheirFontsRegisterNothing) {
  FontDb db({});
  std::string ttc = std::string("ttcf") + std::string("\x00\x01\x00\x00", 4) +
                    std::string("\x00\x00\x00\x05", 4) + std::string(8, '\0');
  EXPECT_EQ(sfnt::face_count({reinterpret_cast<const std::uint8_t*>(ttc.data()), ttc.size()}), 0u);
  EXPECT_EQ(add_font_data(db, {{ttc, std::nullopt}}), 0u);
  EXPECT_EQ(add_font_data(db, {{"tiny", std::nullopt}}), 0u);
  EXPECT_EQ(db.faces.size(), 13u);
}

TEST(FontsChanged, EmptiesCharFallbackAndMovesTheGeneration) {
  FontDb db({});
  ASSERT_TRUE(fallback_face_for_char(db, 'A', 0, false, false));
  EXPECT_FALSE(db.char_fallback_cache.empty());
  fonts_changed(db);
  EXPECT_TRUE(db.char_fallback_cache.empty());
  EXPECT_EQ(db.generation.load(), 1u);
}
