#include <gtest/gtest.h>

#include <functional>

#include "scrivlane/formats/char_filters.h"

using namespace scrivlane_formats;

TEST(CharFilters, EachKeepsWhatItsTestAllows) {
  struct Case {
    std::function<std::string(std::string_view)> filter;
    std::string_view name, in, out;
  };
  const Case cases[] = {
      {leading_digits, "leading_digits", "07T10:30", "07"},
      {leading_digits, "leading_digits", "T07", ""},
      {capitalize_first, "capitalize_first", "proof", "Proof"},
      {capitalize_first, "capitalize_first", "\u00DFtrasse", "SStrasse"},
      {capitalize_first, "capitalize_first", "1st", "1st"},
      {verbatim_line_text, "verbatim_line_text",
       "a\tb\x07"
       "c\u0085d",
       "a\tbcd"},
      {plain_text_chars, "plain_text_chars",
       "a\nb\fc\vd\x0E"
       "e",
       "a\nb\fcde"},
      {run_text_chars, "run_text_chars",
       "a\fb\x0E"
       "c\vd\uFFFC"
       "e\uFFFD",
       "a\fb\x0E"
       "cde\uFFFD"},
      {strip_object_chars, "strip_object_chars", "a\x01\uFFFC\tb", "a\x01\tb"},
      {strip_control_chars, "strip_control_chars", "a\tb", "ab"},
      {anchor_id, "anchor_id", "Kapitola 1 (n\u00E1vrh)", "Kapitola1n\u00E1vrh"},
      {anchor_id, "anchor_id", "a-b.c:d_e9", "a-b.c:d_e9"},
      {anchor_id, "anchor_id", "x\u00B2", "x\u00B2"},
      {html_tag_name, "html_tag_name", "TD>", "td"},
      {html_tag_name, "html_tag_name", "o:p>", "o:p"},
      {html_tag_name, "html_tag_name", " td", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + ": " + std::string(c.in));
    EXPECT_EQ(c.filter(c.in), c.out);
    EXPECT_EQ(c.filter(""), "");
  }
}

TEST(CharFilters, ControlWordsFromAnIndex) {
  std::u32string text = U"\\alpha_1";
  EXPECT_EQ(control_word_at(text, 1), "alpha");
  EXPECT_EQ(control_word_at(std::u32string(U"\\{"), 1), "");
  EXPECT_EQ(control_word_at(text, 100), "");
}
