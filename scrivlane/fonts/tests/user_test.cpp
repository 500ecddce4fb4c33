#include <gtest/gtest.h>

#include "scrivlane/fonts/describe.h"
#include "scrivlane/fonts/font_data.h"
#include "scrivlane/fonts/tests/fixture.h"
#include "scrivlane/fonts/user.h"

using namespace scrivlane_fonts;
using namespace scrivlane_fonts::fontdb;

namespace {

std::string family_of(const std::string& plain) {
  auto d = describe_face(FontData::shared(plain), 0);
  return d.empty() ? "" : d[0].family;
}

std::filesystem::path scratch(std::string_view name) {
  auto path = std::filesystem::temp_directory_path() / ("fonts-test-" + std::to_string(::getpid())) / name;
  std::filesystem::remove_all(path);
  return path;
}

}  // namespace

TEST(NormalizeFontData, KindsLimitsAndWebFonts) {
  struct Case {
    std::string bytes;
    std::string_view error;  // empty: accepted unchanged
  };
  std::string big(52'428'801, 'x');
  std::string at_limit(52'428'800, 'x');
  const Case cases[] = {
      {"", "the font file is empty"},
      {big, "the font file is too large (51 MB; at most 50 MB)"},
      {at_limit, "not a font file (TrueType, OpenType, TTC, WOFF or WOFF2)"},
      {"abc", "not a font file (TrueType, OpenType, TTC, WOFF or WOFF2)"},
      {"%PDF-1.7", "not a font file (TrueType, OpenType, TTC, WOFF or WOFF2)"},
      {"OTTO", ""},
      {"typ1 and more", ""},
      {"wOF2 damaged", "the web font couldn't be read: GenericError"},
      {"wOFF damaged", "the web font couldn't be read: GenericError"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 12));
    auto plain = normalize_font_data(c.bytes);
    if (c.error.empty()) {
      ASSERT_TRUE(plain);
      EXPECT_EQ(*plain, c.bytes);
    } else {
      ASSERT_FALSE(plain);
      EXPECT_EQ(plain.error().text(), c.error);
    }
  }
  EXPECT_EQ((FontError{FontError::Kind::TooLarge, 60'000'000, {}, {}}.text()),
            "the font file is too large (58 MB; at most 50 MB)");
}

TEST(NormalizeFontData, UnpacksWoffAndWoff2) {
  for (auto name : {"tests/data/colr_test.woff", "tests/data/colr_test.woff2"}) {
    SCOPED_TRACE(name);
    auto plain = normalize_font_data(fonts_test::read(name));
    ASSERT_TRUE(plain) << plain.error().text();
    EXPECT_EQ(font_kind(*plain), FontKind::TrueType);
    EXPECT_EQ(family_of(*plain), "Colr Test");
  }
  // A WOFF whose packed font claims to be a WOFF2.
  auto woff = fonts_test::read("tests/data/colr_test.woff");
  woff.replace(4, 4, "wOF2");
  auto inner = normalize_font_data(woff);
  ASSERT_FALSE(inner);
  EXPECT_EQ(inner.error().text(),
            "the web font couldn't be read: it doesn't hold a TrueType or OpenType font");
}

TEST(UserFonts, AddStoreRefuseAndRemove) {
  FontDb db({});
  auto folder = scratch("store");
  set_user_font_folder(db, folder);
  auto added =
      add_user_font(db, "C:\\Fonts\\colr_test.woff2", fonts_test::read("tests/data/colr_test.woff2"));
  ASSERT_TRUE(added) << added.error().text();
  EXPECT_EQ(added->file_name, "colr_test.ttf");
  EXPECT_EQ(added->names, (std::vector<std::pair<std::string, std::string>>{{"Colr Test", "Regular"}}));
  ASSERT_TRUE(added->path);
  EXPECT_TRUE(std::filesystem::exists(*added->path));
  EXPECT_FALSE(added->note);
  EXPECT_EQ(db.generation.load(), 1u);
  EXPECT_EQ(resolve_face(db, "Colr Test", false, false).face->family, "Colr Test");

  auto again = add_user_font(db, "colr_test.ttf", fonts_test::read("tests/data/colr_test.ttf"));
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().text(), "already available: Colr Test");

  auto builtin = remove_user_font(db, "Source Serif 4");
  ASSERT_FALSE(builtin);
  EXPECT_EQ(builtin.error().text(), "Source Serif 4 isn't a font you added");
  EXPECT_TRUE(find_face(db, "Source Serif 4", "Regular"));

  auto removed = remove_user_font(db, "COLR TEST");
  ASSERT_TRUE(removed);
  ASSERT_EQ(removed->size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(*added->path));
  EXPECT_FALSE(find_face(db, "Colr Test", "Regular"));
  std::filesystem::remove_all(folder.parent_path());
}

TEST(UserFonts, StorageFailureKeepsTheFontForTheSession) {
  FontDb db({});
  set_user_font_folder(db, "/proc/fonts-cannot-be-here");
  auto added = add_user_font(db, "colr_test.ttf", fonts_test::read("tests/data/colr_test.ttf"));
  ASSERT_TRUE(added);
  EXPECT_EQ(added->note, "added for this session only: couldn't store it in /proc/fonts-cannot-be-here");
  EXPECT_FALSE(added->path);
  EXPECT_TRUE(find_face(db, "Colr Test", "Regular"));
}

TEST(UserFonts, LimitsAndNames) {
  FontDb db({});
  {
    std::unique_lock lock(db.user_fonts_lock);
    db.user_fonts.resize(1000);
  }
  auto refused = add_user_font(db, "x.ttf", fonts_test::read("tests/data/colr_test.ttf"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "too many added fonts (at most 1000); remove some first");

  FontDb fresh({});
  std::string collection = std::string("ttcf\x00\x01\x00\x00\x00\x00\x03\xE8", 12) + std::string(20, '\0');
  EXPECT_EQ(add_user_font(fresh, "x.ttc", collection).error().text(),
            "the font couldn't be read: no face with a family name");
  EXPECT_EQ(add_user_font(fresh, "x.ttf", std::string("\x00\x01\x00\x00", 4) + std::string(40, '\0'))
                .error()
                .text(),
            "the font couldn't be read: not a valid OpenType file");

  std::vector<UserFont> entries(1);
  entries[0].file_name = "MyFont.TTF";
  EXPECT_EQ(unique_user_font_name(entries, "myfont.ttf"), "myfont-2.ttf");
  EXPECT_EQ(unique_user_font_name(entries, "other.ttf"), "other.ttf");
  EXPECT_EQ(user_font_file_name("/home/u/-odd name.woff2", std::string("OTTO")), "font-odd name.otf");
  EXPECT_EQ(user_font_file_name("", std::string("ttcf")), "font.ttc");
}
