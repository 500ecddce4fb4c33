#include <gtest/gtest.h>

#include "scrivlane/doc/collation.h"
#include "scrivlane/doc/links.h"

namespace scrivlane_doc {
namespace {

TEST(Links, SafeTargets) {
  struct Case {
    std::string_view target;
    bool safe;
  };
  const Case cases[] = {
      {"https://example.com", true},
      {"HTTP:x", true},
      {"mailto:a@b.c", true},
      {"#top", true},
      {":x", true},
      {"1abc:x", true},
      {"javascript:alert(1)", false},
      {"java\tscript:x", false},
      {"jav\na:x", false},
      {"file:///etc", false},
      {"  //evil", false},
      {"\\\\server\\share", false},
      {"C:\\Windows", false},
      {"a b:c", false},
      {"", false},
      {"   ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(is_safe_link(c.target), c.safe);
  }
  EXPECT_TRUE(is_web_link("Https://x"));
  EXPECT_FALSE(is_web_link(" https://x"));
  EXPECT_FALSE(is_web_link("ftp://x"));
  EXPECT_FALSE(is_web_link("mailto"));
}

TEST(Links, RightToLeftStart) {
  EXPECT_TRUE(starts_right_to_left("12 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"));
  EXPECT_FALSE(starts_right_to_left("a \xD7\xA9\xD7\x9C"));
  EXPECT_TRUE(
      starts_right_to_left("\xE2\x80\x8F"
                           "abc"));
  EXPECT_FALSE(starts_right_to_left(""));
  EXPECT_FALSE(starts_right_to_left("?!"));
  EXPECT_FALSE(starts_right_to_left("\xC3\xA9t\xC3\xA9"));
}

TEST(Collation, KeysAndTailorings) {
  CollationKey empty = collation_key("", std::nullopt);
  EXPECT_TRUE(empty.primaries.empty());
  EXPECT_TRUE(empty.text.empty());
  CollationKey e1 = collation_key("\xC3\xA9", std::nullopt);
  CollationKey e2 = collation_key("e\xCC\x81", std::nullopt);
  EXPECT_EQ(e1, e2);
  EXPECT_EQ(e1.primaries, (std::vector<std::uint32_t>{0x65 * 16}));
  EXPECT_EQ(e1.secondaries, (std::vector<std::uint16_t>{1}));
  CollationKey ae = collation_key("\xC3\xA6", std::nullopt);
  EXPECT_EQ(ae.primaries, (std::vector<std::uint32_t>{'a' * 16, 'e' * 16}));
  EXPECT_EQ(ae.secondaries, (std::vector<std::uint16_t>{16, 0}));
  EXPECT_EQ(collation_key("chata", "cs-CZ").primaries[0], 'h' * 16 + 1u);
  EXPECT_NE(collation_key("chata", "cs").primaries, collation_key("chata", "en").primaries);
  EXPECT_EQ(collation_key("ABC", std::nullopt).primaries, collation_key("abc", std::nullopt).primaries);
  EXPECT_EQ(collation_key("ABC", std::nullopt).text, "abc");
  EXPECT_EQ(collation_tailoring("sv_FI").size(), collation_tailoring("sv").size());
  EXPECT_TRUE(collation_tailoring("swe").empty());
  // Swedish puts å after z.
  EXPECT_GT(collation_key("\xC3\xA5", "sv"), collation_key("z", "sv"));
  CollationKey marks = collation_key("x\xCC\x81\xCC\x80", std::nullopt);
  EXPECT_EQ(marks.secondaries, (std::vector<std::uint16_t>{33 + 32}));
  EXPECT_TRUE(collation_key("\xCC\x81", std::nullopt).primaries.empty());
}

TEST(Collation, IndexHeadings) {
  struct Case {
    std::string_view text;
    std::optional<std::string> lang;
    std::optional<std::string> heading;
  };
  const Case cases[] = {
      {"\xC3\xA9"
       "clair",
       std::nullopt, "E"},
      {"chata", "cs", "Ch"},
      {"\xC3\xA6r\xC3\xB8", "da", "\xC3\x86"},
      {"\xC3\xA4hnlich", "de", "A"},
      {"dzsungel", "hu", "Dzs"},
      {"123", std::nullopt, "1"},
      {"", std::nullopt, std::nullopt},
      {"\xCC\x81x", std::nullopt, "\xCC\x81"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(index_heading(c.text, c.lang), c.heading);
  }
}

TEST(TextHelpers, NameKeyAndNormalize) {
  EXPECT_EQ(name_key("Basic Block-List_x\xE3\x80\x80y"), "BasicBlockListxy");
  EXPECT_EQ(sort_normalize("\xD0\x95\xCC\x88"), "\xD1\x91");  // Cyrillic Е + diaeresis → ё
  EXPECT_EQ(sort_normalize("q\xCC\x81"), "q\xCC\x81");        // not one of the pairs
}

}  // namespace
}  // namespace scrivlane_doc
