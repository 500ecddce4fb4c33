#include <gtest/gtest.h>

#include "scrivlane/formats/html_helpers.h"
#include "scrivlane/formats/model.h"

using namespace scrivlane_formats;

TEST(HtmlHelpers, CellAttributes) {
  struct Valign {
    std::string_view text;
    std::uint8_t code;
  };
  for (auto [text, code] : {Valign{" Middle ", 1}, Valign{"TOP", 0}, Valign{"bottom", 2}, Valign{"center", 1},
                            Valign{"centre", 255}, Valign{"baseline", 255}, Valign{"", 255}}) {
    EXPECT_EQ(parse_valign(text), code) << text;
  }
  struct Number {
    std::string_view text;
    std::optional<std::uint32_t> value;
  };
  for (const auto& [text, value] :
       {Number{" 12 ", 12}, Number{"+3", 3}, Number{"007", 7}, Number{"-1", std::nullopt},
        Number{"1.5", std::nullopt}, Number{"4294967295", 4294967295u}, Number{"4294967296", std::nullopt},
        Number{"+", std::nullopt}, Number{"", std::nullopt}}) {
    EXPECT_EQ(parse_unsigned_attr(text), value) << text;
  }
}

TEST(HtmlHelpers, CellAlignmentIsInherited) {
  using K = ElementKind;
  struct Case {
    std::vector<OpenElement> stack;
    std::uint8_t align;
  };
  const Case cases[] = {
      {{{K::Table, 0}, {K::Row, 2}, {K::Cell, 1}}, 1},
      {{{K::Table, 0}, {K::Row, 2}, {K::Cell, 255}}, 2},
      {{{K::Table, 0}, {K::Row, 254}, {K::Cell, 255}}, 0},
      {{{K::Other, 3}, {K::Table, 255}, {K::Row, 255}, {K::Cell, 255}}, 255},
      {{{K::Other, 254}, {K::Cell, 255}}, 255},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html_cell_alignment(c.stack, c.stack.size()), c.align);
  std::vector<OpenElement> deeper = {{K::Table, 0}, {K::Cell, 255}, {K::Other, 2}};
  EXPECT_EQ(html_cell_alignment(deeper, 2), 0);  // only the counted records take part
}

TEST(HtmlHelpers, RubyWhiteSpace) {
  EXPECT_EQ(collapse_html_whitespace(false, "  a \n\t b  "), "a b");
  EXPECT_EQ(collapse_html_whitespace(false, " \n\t "), "");
  EXPECT_EQ(collapse_html_whitespace(false, "a \u00A0 b"), "a \u00A0 b");
  EXPECT_EQ(collapse_html_whitespace(true, "  a \n b  "), "  a \n b  ");
}

TEST(Inlines, RunTextJoinsTextItems) {
  Inlines inlines{{InlineText{"a", {}}, InlineOther{"picture"}, InlineText{"b", {}}}};
  EXPECT_EQ(inlines.run_text(), "ab");
  EXPECT_EQ(Inlines{}.run_text(), "");
}
