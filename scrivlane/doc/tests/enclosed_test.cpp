#include <gtest/gtest.h>

#include <string>

#include "scrivlane/doc/enclosed.h"

namespace scrivlane_doc {
namespace {

TEST(EnclosedChars, FieldInstructions) {
  using Shape = EnclosureShape;
  using Style = EnclosureStyle;
  struct Case {
    EnclosedChars chars;
    std::string_view eq, field;
  };
  const Case cases[] = {
      {{"A", Style::Shrink, Shape::Circle}, "eq \\o\\ac(\u25CB,A)", "eq \\o\\ac(\u25CB,A)"},
      {{"A", Style::Enlarge, Shape::Circle}, "eq \\o\\ac(\u25CB,A)", "eq \\o\\ac(\u25CB,A) \\* enlarge"},
      {{"a,b", Style::Shrink, Shape::Square}, "eq \\o\\ac(\u25A1,a\\,b)", "eq \\o\\ac(\u25A1,a\\,b)"},
      {{"(1)", Style::Shrink, Shape::Triangle}, "eq \\o\\ac(\u25B3,\\(1\\))", "eq \\o\\ac(\u25B3,\\(1\\))"},
      {{";\\", Style::Enlarge, Shape::Diamond},
       "eq \\o\\ac(\u25C7,\\;\\\\)",
       "eq \\o\\ac(\u25C7,\\;\\\\) \\* enlarge"},
      {{"\u5B57", Style::Shrink, Shape::Circle}, "eq \\o\\ac(\u25CB,\u5B57)", "eq \\o\\ac(\u25CB,\u5B57)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chars.text);
    EXPECT_EQ(enclosed_char_eq_code(c.chars), c.eq);
    EXPECT_EQ(enclosed_char_field_code(c.chars), c.field);
  }
}

TEST(EnclosedChars, WhichTextsMayBeEnclosed) {
  struct Case {
    std::string_view text;
    bool ok;
  };
  const Case cases[] = {
      {"\u5B57", true},   {"12", true},       {"A", true},       {"\uAC00", true}, {"\U00020000", true},
      {"\u5B57A", false}, {"A\uFF21", false}, {"123", false},    {"", false},      {"\t", false},
      {"A\t", false},     {"\uFFFC", false},  {"\u0085", false}, {"\x7F", false},  {"\u00A0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(can_enclose_text(c.text), c.ok);
  }
}

TEST(EnclosedChars, ShapesAndStylesFromText) {
  using Shape = EnclosureShape;
  struct Case {
    std::string_view text;
    std::optional<Shape> shape;
  };
  const Case chars[] = {
      {" \u25EF ", Shape::Circle}, {"\u3007", Shape::Circle}, {"\u25CB\u25CB", std::nullopt},
      {"", std::nullopt},          {"\u2B1C", Shape::Square}, {"\u22BF", Shape::Triangle},
      {"\u25CA", Shape::Diamond},  {"O", std::nullopt},
  };
  for (const Case& c : chars) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(enclosure_shape_from_char(c.text), c.shape);
  }
  const Case names[] = {
      {"Diamond", Shape::Diamond},   {" circle ", Shape::Circle}, {"SQUARE", Shape::Square},
      {"triangle", Shape::Triangle}, {"null", std::nullopt},      {"circles", std::nullopt},
  };
  for (const Case& c : names) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(enclosure_shape_from_name(c.text), c.shape);
  }
  for (Shape s : {Shape::Circle, Shape::Square, Shape::Triangle, Shape::Diamond})
    EXPECT_EQ(enclosure_shape_from_char(enclosure_shape_char(s)), s);
  EXPECT_EQ(enclosure_style_from_name("ENLARGE"), EnclosureStyle::Enlarge);
  EXPECT_EQ(enclosure_style_from_name(" shrink"), EnclosureStyle::Shrink);
  EXPECT_EQ(enclosure_style_from_name("grow"), std::nullopt);
}

}  // namespace
}  // namespace scrivlane_doc
