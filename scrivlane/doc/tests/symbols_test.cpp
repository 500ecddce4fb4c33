#include <gtest/gtest.h>

#include "scrivlane/doc/para.h"
#include "scrivlane/doc/symbols.h"

namespace scrivlane_doc {
namespace {

TEST(SymbolFonts, Recognition) {
  EXPECT_NE(symbol_font_table(" Symbol "), nullptr);
  EXPECT_NE(symbol_font_table("SYMBOL"), nullptr);
  EXPECT_EQ(symbol_font_table("Symbol MT"), nullptr);
  EXPECT_EQ(symbol_font_table("Wingdings  2"), nullptr);
  EXPECT_NE(symbol_font_table("wingdings 2"), nullptr);
}

TEST(SymbolFonts, Mapping) {
  EXPECT_EQ(map_symbol_font_text("Symbol", "a\xEF\x81\xA1"), "\xCE\xB1\xCE\xB1");  // a and U+F061
  EXPECT_EQ(map_symbol_font_text("Symbol", "\xEF\x80\xA0"), " ");                  // U+F020
  EXPECT_EQ(map_symbol_font_text("Symbol", "`\xEF\x83\xB0\xC2\xAD"), "`\xEF\x83\xB0\xC2\xAD");
  EXPECT_EQ(map_symbol_font_text("Symbol", "\xE2\x82\xAC"), "\xE2\x82\xAC");
  EXPECT_EQ(map_symbol_font_text("Arial", "a\xEF\x81\xA1"), "a\xEF\x81\xA1");
  EXPECT_EQ(symbol_font_char("Symbol", 0x1F), 0xFFFFFFFFu);
  EXPECT_EQ(symbol_font_char("Symbol", 0x100), 0xFFFFFFFFu);
  EXPECT_EQ(symbol_font_char("Wingdings", 0xFC), 0x2713u);
}

TEST(SymbolFonts, ParagraphTextMapsOnlySymbolRuns) {
  CharProps sym;
  sym.symFont = "Symbol";
  Paragraph p = Paragraph::with_text("a", sym);
  ASSERT_TRUE(p.insert_text(1, "a", {}));
  EXPECT_EQ(p.plain_text_mapped(),
            "\xCE\xB1"
            "a");
  EXPECT_EQ(p.plain_text(), "aa");
}

TEST(CodePages, Bytes) {
  EXPECT_EQ(decode_codepage_byte(1251, 0xC0), u'\u0410');
  EXPECT_EQ(decode_codepage_byte(437, 0xB3), u'\u2502');
  EXPECT_EQ(decode_codepage_byte(857, 0xD5), u'\uFFFD');
  EXPECT_EQ(decode_ansi_byte(437, 0xB3), u'\u00B3');
  EXPECT_EQ(decode_ansi_byte(1252, 0x80), u'\u20AC');
  EXPECT_EQ(decode_ansi_byte(1252, 0x81), u'\u0081');
  EXPECT_EQ(decode_ansi_byte(1250, 0x81), u'\uFFFD');
  EXPECT_EQ(decode_ansi_byte(10000, 0x80), u'\u00C4');
  EXPECT_TRUE(is_supported_codepage(1252));
  EXPECT_FALSE(is_supported_codepage(65001));
}

}  // namespace
}  // namespace scrivlane_doc
