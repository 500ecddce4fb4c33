#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "scrivlane/fonts/fontdb.h"
#include "scrivlane/fonts/tests/fixture.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;
namespace fs = std::filesystem;

namespace {

fs::path fresh_folder(std::string_view name) {
  auto path = fs::temp_directory_path() / ("fonts-catalog-" + std::to_string(::getpid())) / name;
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

void write(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::string& carlito() {
  static std::string bytes =
      fonts_test::read(fonts_test::kDebianFonts / "truetype/crosextra/Carlito-Regular.ttf");
  return bytes;
}

}  // namespace

TEST(Catalog, CompiledInNamesNeedNoScan) {
  FontDb db({fonts_test::kDebianFonts});
  EXPECT_TRUE(has_family(db, "source sans 3"));
  EXPECT_TRUE(has_family(db, "Open Sans"));  // the carried face's own full name
  load_family(db, "Source Serif 4");
  EXPECT_EQ(db.catalog_generation.load(), 0u);
  EXPECT_FALSE(has_family(db, "No Such Family"));
  EXPECT_EQ(db.catalog_generation.load(), 1u);
  EXPECT_FALSE(has_family(db, "Another Missing Family"));
  EXPECT_EQ(db.catalog_generation.load(), 1u);
  std::size_t faces = db.face_count();
  EXPECT_TRUE(has_family(db, "Liberation Mono"));
  EXPECT_EQ(db.face_count(), faces);
}

TEST(Catalog, FoldersOnceFilesByExtension) {
  auto folder = fresh_folder("scan");
  fs::create_directories(folder / "sub");
  write(folder / "sub" / "UPPER.TTF", carlito());
  write(folder / "a.woff2", carlito());
  write(folder / ".ttf", carlito());
  write(folder / "noextension", carlito());
  fs::create_directory_symlink(folder / "sub", folder / "link");
  FontDb db({folder, folder / "sub", folder});
  EXPECT_EQ(catalog_system_fonts(db), 1u);
  EXPECT_EQ(db.catalog[0].family, "Carlito");
  EXPECT_EQ(db.catalog[0].path.filename(), "UPPER.TTF");
  fs::remove_all(folder.parent_path());
}

TEST(Catalog, CollectionsContributeAtMost256Faces) {
  auto folder = fresh_folder("ttc");
  std::string header = "ttcf" + std::string("\x00\x01\x00\x00", 4) + std::string("\x00\x00\x03\xE8", 4);
  std::uint32_t at = std::uint32_t(header.size() + 4 * 1000);
  std::string offsets;
  for (int i = 0; i < 1000; ++i)
    offsets += std::string{char(at >> 24), char(at >> 16), char(at >> 8), char(at)};
  // The font's table offsets count from the file's start, so its tables move with it.
  std::string font = carlito();
  std::size_t tables = std::uint8_t(font[4]) << 8 | std::uint8_t(font[5]);
  for (std::size_t t = 0; t < tables; ++t) {
    std::size_t entry = 12 + 16 * t + 8;
    std::uint32_t offset = std::uint32_t(std::uint8_t(font[entry])) << 24 |
                           std::uint8_t(font[entry + 1]) << 16 | std::uint8_t(font[entry + 2]) << 8 |
                           std::uint8_t(font[entry + 3]);
    offset += at;
    font[entry] = char(offset >> 24);
    font[entry + 1] = char(offset >> 16);
    font[entry + 2] = char(offset >> 8);
    font[entry + 3] = char(offset);
  }
  write(folder / "many.ttc", header + offsets + font);
  FontDb db({folder});
  EXPECT_EQ(catalog_system_fonts(db), 256u);
  fs::remove_all(folder.parent_path());
}

TEST(Catalog, LoadingByCoverageReadsEachFileOnce) {
  FontDb db({fonts_test::kDebianFonts / "truetype/noto"});
  catalog_system_fonts(db);  // the loader reads the catalogue, it does not scan
  EXPECT_FALSE(load_file_covering(db, {0x10FFFD}, false));
  auto read = db.files_read;
  EXPECT_GT(read, 0u);
  EXPECT_FALSE(load_file_covering(db, {0x10FFFD}, false));
  EXPECT_EQ(db.files_read, read);
  // Thai: the first file (in path order) that covers it is loaded once.
  EXPECT_TRUE(load_file_covering(db, {0x0E01}, false));
  EXPECT_TRUE(any_face_covers(db, {0x0E01}));
  EXPECT_EQ(db.files_read, read + 1);  // its coverage was known: only the load reads it
}

TEST(Catalog, LocalizedFamiliesAndFiles) {
  auto& db = fonts_test::shared_db();
  auto files = family_files(db, "Liberation Sans");
  ASSERT_GE(files.size(), 4u);
  EXPECT_TRUE(
      std::is_sorted(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) { return a < b; }));
  EXPECT_FALSE(canonical_family_name(db, "Liberation Sans"));
}

TEST(FontFiles, SizeLimitAndFolders) {
  auto folder = fresh_folder("size");
  for (std::uint64_t size : {MAX_FONT_FILE_SIZE, MAX_FONT_FILE_SIZE + 1}) {
    auto path = folder / std::to_string(size);
    std::ofstream(path, std::ios::binary).close();
    fs::resize_file(path, size);
    EXPECT_EQ(bool(read_font_file(path)), size == MAX_FONT_FILE_SIZE) << size;
  }
  EXPECT_FALSE(read_font_file(folder / "missing"));
  fs::remove_all(folder.parent_path());

  const char* previous = std::getenv("XDG_DATA_HOME");
  std::string saved = previous ? previous : "";
  ::setenv("XDG_DATA_HOME", "/home/someone/.local/share", 1);
  auto folders = system_font_folders();
  ASSERT_FALSE(folders.empty());
  EXPECT_EQ(folders.back(), fs::path("/home/someone/.local/share/fonts"));
  EXPECT_NE(std::find(folders.begin(), folders.end(), fs::path("/usr/share/fonts")), folders.end());
  EXPECT_EQ(std::count(folders.begin(), folders.end(), folders.back()), 1);
  if (previous) {
    ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_DATA_HOME");
  }
}
