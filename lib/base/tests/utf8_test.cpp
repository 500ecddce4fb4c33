#include "lib/base/utf8.h"

#include <gtest/gtest.h>

namespace {

std::u32string decode_all(std::string_view s) {
  std::u32string out;
  for (std::size_t at = 0; at < s.size();)
    out += base::utf8::next(s, at);
  return out;
}

TEST(Utf8, IllFormedSequencesReadAsOneReplacementEach) {
  struct Case {
    std::string_view bytes;
    std::u32string chars;
  };
  const Case cases[] = {
      {"a\xC3\xA9z", U"a\u00E9z"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xEF\xBF\xBD", U"\uFFFD"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xF5\x80", U"\uFFFD\uFFFD"},                      // lead bytes F5 to FF never start a character
      {"\xFF", U"\uFFFD"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},            // an overlong "/"
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},  // overlong in three bytes
      {"\xE2\x82", U"\uFFFD"},                  // cut short: one replacement for the whole start
      {"\xE2\x82x", U"\uFFFDx"},
      {"\x80x", U"\uFFFDx"},  // a stray continuation byte
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    EXPECT_EQ(decode_all(c.bytes), c.chars);
    EXPECT_EQ(base::utf8::valid(c.bytes),
              c.chars.find(U'\uFFFD') == std::u32string::npos || c.bytes == "\xEF\xBF\xBD");
  }
}

TEST(Utf8, RepairKeepsGoodTextAndReplacesBrokenSequences) {
  EXPECT_EQ(base::utf8::repair("plain \xC3\xA9"), "plain \xC3\xA9");
  EXPECT_EQ(base::utf8::repair("a\xC0\xAF"
                               "b"),
            "a\xEF\xBF\xBD\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(base::utf8::repair("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(base::utf8::valid_prefix("ok\xF5rest"), 2u);
  EXPECT_TRUE(base::utf8::valid(base::utf8::repair("\xF4\x90\x80\x80\xE2\x82")));
}

TEST(Utf8, AppendEncodesScalarsAndReplacesTheRest) {
  std::string out;
  for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'})
    base::utf8::append(out, c);
  EXPECT_EQ(out, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
  out.clear();
  base::utf8::append(out, 0xD800);
  base::utf8::append(out, 0x110000);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, WhiteSpaceIsUnicodesWhiteSpaceProperty) {
  for (char32_t c : {U'\t', U'\n', U'\v', U'\f', U'\r', U' ', U'\u0085', U'\u00A0', U'\u1680', U'\u2000',
                     U'\u200A', U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'})
    EXPECT_TRUE(base::utf8::is_white_space(c)) << static_cast<std::uint32_t>(c);
  for (char32_t c : {U'a', U'\0', U'\x1F', U'\u200B', U'\uFEFF', U'\u180E', U'\u2060', U'\uFFFD'})
    EXPECT_FALSE(base::utf8::is_white_space(c)) << static_cast<std::uint32_t>(c);
}

TEST(Utf8, TrimDropsUnicodeWhiteSpaceAtTheEnds) {
  struct Case {
    std::string_view text, start, end, both;
  };
  const Case cases[] = {
      {"", "", "", ""},
      {" \t", "", "", ""},
      {"\xE3\x80\x80/bot go\xC2\xA0", "/bot go\xC2\xA0", "\xE3\x80\x80/bot go", "/bot go"},
      {"\xE2\x80\xA8 a b \xE2\x80\x8A", "a b \xE2\x80\x8A", "\xE2\x80\xA8 a b", "a b"},
      {"\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx", "\xE2\x80\x8Bx"},  // zero width: not a space
      {"x\xE3\x80", "x\xE3\x80", "x\xE3\x80", "x\xE3\x80"},                  // cut short: kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(base::utf8::trim_start(c.text), c.start);
    EXPECT_EQ(base::utf8::trim_end(c.text), c.end);
    EXPECT_EQ(base::utf8::trim(c.text), c.both);
  }
}

TEST(Utf8, SingleIsOneWholeCharacter) {
  EXPECT_EQ(base::utf8::single("\xE2\x80\xA2"), U'\u2022');
  EXPECT_EQ(base::utf8::single("\xEF\xBF\xBD"), U'\uFFFD');
  EXPECT_EQ(base::utf8::single("a"), U'a');
  for (std::string_view no : {"", "ab", "\xFF", "\xE2\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x80\xA2 "})
    EXPECT_EQ(base::utf8::single(no), std::nullopt) << testing::PrintToString(std::string(no));
}

TEST(Utf8, CutEndsOnACharacterBoundary) {
  EXPECT_EQ(base::utf8::cut("ab\xE2\x82\xAC", 4), "ab");
  EXPECT_EQ(base::utf8::cut("ab\xE2\x82\xAC", 5), "ab\xE2\x82\xAC");
  EXPECT_EQ(base::utf8::cut("abc", 2), "ab");
}

}  // namespace
