#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "scrivlane/engine/args.h"

namespace scrivlane_engine {
namespace {

using scrivlane_doc::CharProps;

json::Value parse(std::string_view text) {
  return json::parse(text).value();
}

TEST(ArgumentValues, RepeatCounts) {
  struct Case {
    std::string_view text;
    std::variant<std::optional<std::uint32_t>, std::string_view> result;
  };
  const Case cases[] = {
      {"", std::optional<std::uint32_t>{}},      {"  ", std::optional<std::uint32_t>{}},
      {"0", std::optional<std::uint32_t>{0}},    {"1000", std::optional<std::uint32_t>{1000}},
      {" +7 ", std::optional<std::uint32_t>{7}}, {"1001", "counts go up to 1000"},
      {"-", "{-} is not a valid count"},         {"-3", "{-3} is not a valid count"},
      {"2x", "{2x} is not a valid count"},       {"99999999999", "{99999999999} is not a valid count"},
      {"+", "{+} is not a valid count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto r = read_repeat_count(c.text, c.text);
    if (const auto* want = std::get_if<std::optional<std::uint32_t>>(&c.result)) {
      ASSERT_TRUE(r) << r.error().text;
      EXPECT_EQ(*r, *want);
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().text, std::get<std::string_view>(c.result));
    }
  }
}

TEST(ArgumentValues, TabStops) {
  std::string many = "[";
  for (int i = 0; i < 65; ++i)
    many += std::string(i ? "," : "") + R"({"pos":)" + (i == 0 ? "5000" : std::to_string(i)) + "}";
  many += "]";
  struct Case {
    std::string args;
    std::string error;  // empty: accepted
    std::size_t count = 0;
  };
  const Case cases[] = {
      {R"({"tabs":[{"pos":1584},{"pos":-1584,"align":"right","leader":"dot"}]})", "", 2},
      {R"({"tabs":[{"pos":1584.5}]})", "tab positions are points within ±1584"},
      {R"({"tabs":5})", "`tabs`: expected a list of tab stops"},
      {R"({"tabs":[{"pos":1,"align":"middle"}]})", "`tabs`: tab stop 1: unknown align `middle`"},
      {R"({"tabs":)" + many + "}", "at most 64 tab stops"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.substr(0, 60));
    auto r = read_tab_stops(parse(c.args), "tabs");
    if (c.error.empty()) {
      ASSERT_TRUE(r) << r.error().text;
      ASSERT_TRUE(*r);
      EXPECT_EQ((*r)->size(), c.count);
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error().text, c.error);
    }
  }
  EXPECT_EQ(read_tab_stops(parse("{}"), "tabs").value(), std::nullopt);
}

TEST(ArgumentValues, ColoursOrKeyword) {
  const ColourValue fallback{1, 1, 2, 3};
  struct Case {
    std::string_view args;
    std::variant<ColourValue, std::string_view> result;
  };
  const Case cases[] = {
      {R"({"insertColor":"byAuthor"})", ColourValue{0, 0, 0, 0}},
      {R"({"insertColor":"#ff8000"})", ColourValue{1, 0xFF, 0x80, 0}},
      {R"({"insertColor":" FF8000 "})", ColourValue{1, 0xFF, 0x80, 0}},
      {R"({"insertColor":5})", fallback},
      {R"({"insertColor":null})", fallback},
      {R"({})", fallback},
      {R"({"insertColor":"BYAUTHOR"})", "`insertColor`: \"byAuthor\" or RRGGBB"},
      {R"({"insertColor":"ff80"})", "`insertColor`: \"byAuthor\" or RRGGBB"},
      {R"({"insertColor":"red"})", "`insertColor`: \"byAuthor\" or RRGGBB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = read_colour_or_keyword(parse(c.args), "insertColor", "byAuthor", fallback);
    if (const auto* want = std::get_if<ColourValue>(&c.result))
      EXPECT_EQ(r, *want);
    else
      EXPECT_EQ(r.error().text, std::get<std::string_view>(c.result));
  }
}

TEST(ArgumentReaders, ByAndCommandKey) {
  struct Case {
    std::string_view args;
    std::optional<std::int64_t> by;
  };
  for (const Case& c : {Case{R"({"by":-1})", -1}, Case{R"({"by":1})", 1}, Case{R"({"by":1.5})", std::nullopt},
                        Case{R"({"by":"1"})", std::nullopt}, Case{"{}", std::nullopt},
                        Case{R"({"by":9223372036854775808})", std::nullopt},
                        Case{R"({"by":9223372036854775807})", INT64_MAX}}) {
    SCOPED_TRACE(c.args);
    auto r = arg_by(parse(c.args));
    if (c.by)
      EXPECT_EQ(r, *c.by);
    else
      EXPECT_EQ(r.error().text, "`by` (integer, e.g. -1 or 1) is required");
  }
  EXPECT_EQ(arg_command_and_key(parse("{}")).error().text, "`command` (string) is required");
  EXPECT_EQ(arg_command_and_key(parse(R"({"command":"x"})")).error().text, "`key` (string) is required");
  EXPECT_EQ(arg_command_and_key(parse(R"({"command":"x","key":" K "})")).value(),
            (std::pair<std::string, std::string>{"x", " K "}));
}

TEST(CommandHelpers, PropertiesAtPositionsAndTextTests) {
  scrivlane_doc::Paragraph p = scrivlane_doc::Paragraph::with_text("ab", CharProps{});
  p.runs.insert(p.runs.begin(), scrivlane_doc::Run{0, CharProps{}});
  p.runs[0].props.italic = true;  // an empty first run
  p.runs[1].props.bold = true;
  p.mark.underline = scrivlane_doc::Underline{};
  const auto doc = scrivlane_doc::Document::from_blocks({scrivlane_doc::Block(p)});
  EXPECT_EQ(char_props_at(doc, scrivlane_doc::Pos::in_body(0, 0)).bold, std::optional<bool>(true));
  EXPECT_EQ(char_props_at(doc, scrivlane_doc::Pos::in_body(0, 2)), p.mark);
  EXPECT_EQ(char_props_at(doc, scrivlane_doc::Pos::in_body(4, 0)), CharProps{});

  EXPECT_FALSE(is_letter_word("a"));
  EXPECT_FALSE(is_letter_word("ab1"));
  EXPECT_TRUE(is_letter_word("\xC3\xA9\xC3\xA0"));  // éà
  EXPECT_EQ(meaningful_text(" ,\xEF\xBF\xBC. ", 0, 7), std::nullopt);
  EXPECT_EQ(meaningful_text("  word  ", 0, 8), std::optional<std::string>("word"));
  EXPECT_EQ(meaningful_text("word", 3, 1), std::nullopt);
  EXPECT_EQ(match_merge_column({"Name", "Zip_Code"}, {"ZipCode", "PostalCode"}),
            std::optional<std::string>("Zip_Code"));
  EXPECT_EQ(match_merge_column({"first name"}, {"FirstName"}), std::optional<std::string>("first name"));

  CharProps c;
  set_hyperlink(c, "https://example.com");
  set_bold_or_italic(c, false);
  set_lang_and_proofing(c, std::nullopt, true);
  EXPECT_EQ(c.style, std::optional<std::string>("Hyperlink"));
  EXPECT_EQ(c.italicCs, std::optional<bool>(true));
  EXPECT_EQ(c.noProof, std::optional<bool>(true));
  EXPECT_EQ(c.lang, std::nullopt);
  CharProps placeholder;
  placeholder.style = "PlaceholderText";
  EXPECT_EQ(drop_placeholder_style(placeholder, *doc.styles).style, std::nullopt);
  EXPECT_EQ(date_format_error().text, "date: YYYY-MM-DD");
}

}  // namespace
}  // namespace scrivlane_engine
