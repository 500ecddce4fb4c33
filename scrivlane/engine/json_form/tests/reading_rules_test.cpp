// The reading rules of the JSON form, record by record: each case read from JSON text (failures
// with their line and column) and from a parsed value (the same failure, without a position). "-"
// stands for text that is no JSON value at all.

#include <gtest/gtest.h>

#include <cmath>

#include "scrivlane/engine/json_form/document_json.h"

namespace scrivlane_engine::json_form {
namespace {

using namespace scrivlane_doc;

struct Case {
  std::string_view json;
  std::string_view text_error;   // empty when the reading succeeds
  std::string_view value_error;  // "-" when the text does not parse
};

template <class T>
void expect(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto read = json::read<T>(c.json);
    if (c.text_error.empty())
      EXPECT_TRUE(read) << read.error().text();
    else
      EXPECT_EQ(read ? "read" : read.error().text(), c.text_error);
    auto tree = json::parse(c.json);
    if (c.value_error == "-") {
      EXPECT_FALSE(tree);
      continue;
    }
    ASSERT_TRUE(tree) << tree.error().text();
    auto from = json::from_value<T>(*tree);
    if (c.value_error.empty())
      EXPECT_TRUE(from) << from.error().text();
    else
      EXPECT_EQ(from ? "read" : from.error().text(), c.value_error);
  }
}

TEST(JsonFormReading, TheDocument) {
  expect<Document>({
      {"{}", "", ""},
      {"[]", "", ""},
      {"null", "invalid type: null, expected struct Document at line 1 column 4",
       "invalid type: null, expected struct Document"},
      {"", "EOF while parsing a value at line 1 column 0", "-"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1", "-"},
      {"{} x", "trailing characters at line 1 column 4", "-"},
      {R"({"body":[],"body":[]})", "duplicate field `body` at line 1 column 17", ""},
      {R"({"styles":null})", "invalid type: null, expected struct StyleSheet at line 1 column 14",
       "invalid type: null, expected struct StyleSheet"},
      {R"({"body":null})", "invalid type: null, expected a sequence at line 1 column 12",
       "invalid type: null, expected a sequence"},
      {R"({"parts":{"01":{"kind":"header","blocks":[]}}})", "invalid number at line 1 column 13",
       "invalid number"},
      {R"({"parts":{" 1":{}}})", "invalid value: expected key to be a number in quotes at line 1 column 11",
       "invalid value: expected key to be a number in quotes"},
      {R"({"parts":{"-1":{}}})", "invalid value: integer `-1`, expected u32 at line 1 column 13",
       "invalid value: integer `-1`, expected u32"},
      {R"({"parts":{"4294967296":{}}})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 21",
       "invalid value: integer `4294967296`, expected u32"},
      {R"({"parts":{"1.5":{}}})", "invalid type: floating point `1.5`, expected u32 at line 1 column 14",
       "invalid type: floating point `1.5`, expected u32"},
      {R"({"parts":{"1 ":{}}})", R"(expected `"` at line 1 column 13)", R"(expected `"`)"},
      {R"({"media":{"a":"AAE"}})", "Invalid input length 3 at line 1 column 19", "Invalid input length 3"},
      {R"({"media":{"a":"AAF="}})", "Invalid last symbol 70, offset 2. at line 1 column 20",
       "Invalid last symbol 70, offset 2."},
      {R"({"media":{"a":"AA E"}})", "Invalid symbol 32, offset 2. at line 1 column 20",
       "Invalid symbol 32, offset 2."},
      {R"({"media":{"a":"-_=="}})", "Invalid symbol 45, offset 0. at line 1 column 20",
       "Invalid symbol 45, offset 0."},
      {R"({"media":{"a":[256]}})", "invalid value: integer `256`, expected u8 at line 1 column 19",
       "invalid value: integer `256`, expected u8"},
      {R"({"media":{"a":null}})",
       "invalid type: null, expected base64 text or a sequence of bytes at line 1 column 18",
       "invalid type: null, expected base64 text or a sequence of bytes"},
      {"[[],{},{},{},{},{},[],{},{},[],[],{},{},{},{},[],1]", "trailing characters at line 1 column 50",
       "invalid length 17, expected fewer elements in array"},
      {R"({"body":[{"text":"a","runs":[]}]})", "missing field `kind` at line 1 column 31",
       "missing field `kind`"},
      {R"({"body":[{"kind":"para","runs":[]}]})", "missing field `text` at line 1 column 34",
       "missing field `text`"},
      {R"({"body":[{"kind":"para","text":"a","runs":{}}]})",
       "invalid type: map, expected a sequence at line 1 column 42",
       "invalid type: map, expected a sequence"},
      {R"({"body":[{"kind":"para","text":"a","runs":[{"len":-1}]}]})",
       "invalid value: integer `-1`, expected usize at line 1 column 52",
       "invalid value: integer `-1`, expected usize"},
      {R"({"body":[{"kind":"paragraph"}]})",
       "unknown variant `paragraph`, expected `para` or `table` at line 1 column 28",
       "unknown variant `paragraph`, expected `para` or `table`"},
      {R"({"body":[["para","a",[],{},{},[],null,7]]})", "trailing characters at line 1 column 39",
       "invalid length 7, expected fewer elements in array"},
      {R"({"body":[["para"]]})",
       "invalid length 0, expected struct Paragraph with 6 elements at line 1 column 17",
       "invalid length 0, expected struct Paragraph with 6 elements"},
  });
}

TEST(JsonFormReading, StoryParts) {
  expect<Part>({
      {R"({"blocks":[]})", "missing field `kind` at line 1 column 13", "missing field `kind`"},
      {R"({"kind":"header"})", "missing field `blocks` at line 1 column 17", "missing field `blocks`"},
      {R"(["header"])", "invalid length 1, expected struct Part with 3 elements at line 1 column 10",
       "invalid length 1, expected struct Part with 3 elements"},
      {R"({"kind":"Header","blocks":[]})",
       "unknown variant `Header`, expected one of `header`, `footer`, `footnote`, `endnote`, `comment`, "
       "`textBox` at line 1 column 16",
       "unknown variant `Header`, expected one of `header`, `footer`, `footnote`, `endnote`, `comment`, "
       "`textBox`"},
      {R"({"kind":{"footer":null},"blocks":[]})", "", ""},
      {R"({"kind":{"footer":1},"blocks":[]})", "invalid type: integer `1`, expected unit at line 1 column 19",
       "invalid type: integer `1`, expected unit"},
      {R"({"kind":3,"blocks":[]})", "expected value at line 1 column 9",
       "invalid type: integer `3`, expected string or map"},
  });
}

TEST(JsonFormReading, ValueForms) {
  expect<Rgb>({
      {R"("000000")", "", ""},
      {R"(" #00ff00 ")", "", ""},
      {R"("#000")",
       R"(invalid value: string "#000", expected `[r, g, b]`, `RRGGBB` or `#RRGGBB` at line 1 column 6)",
       R"(invalid value: string "#000", expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`)"},
      {"[0,0]", "invalid length 2, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB` at line 1 column 5",
       "invalid length 2, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
      {"[0,0,0,0,0]", "invalid length 4, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB` at line 1 column 11",
       "invalid length 4, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
      {"[0,0,256]", "invalid value: integer `256`, expected u8 at line 1 column 9",
       "invalid value: integer `256`, expected u8"},
      {"[0,0,0.0]", "invalid type: floating point `0.0`, expected u8 at line 1 column 9",
       "invalid type: floating point `0.0`, expected u8"},
      {R"({"r":0})", "invalid type: map, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB` at line 1 column 7",
       "invalid type: map, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
      {"null", "invalid type: null, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB` at line 1 column 4",
       "invalid type: null, expected `[r, g, b]`, `RRGGBB` or `#RRGGBB`"},
  });
  expect<DocColor>({
      {R"("AUTO")", "", ""},
      {R"(" auto")",
       R"(invalid value: string " auto", expected `auto`, `RRGGBB` or `#RRGGBB` at line 1 column 7)",
       R"(invalid value: string " auto", expected `auto`, `RRGGBB` or `#RRGGBB`)"},
      {R"({"auto":null})", "unknown variant `auto`, expected `Auto` or `Rgb` at line 1 column 13",
       "unknown variant `auto`, expected `Auto` or `Rgb`"},
      {R"({"Auto":1})", "invalid type: integer `1`, expected unit at line 1 column 10",
       "invalid type: integer `1`, expected unit"},
      {"{}", "invalid value: map, expected map with a single key at line 1 column 2",
       "invalid value: map, expected map with a single key"},
      {"[0,0,0]", "invalid type: sequence, expected string or map at line 1 column 7",
       "invalid type: sequence, expected string or map"},
      {R"({"Rgb":"#000000"})", "", ""},
  });
  expect<LineSpacing>({
      {R"({"value":1.5,"rule":"multiple"})", "", ""},
      {R"({"rule":"exactly"})", "missing field `value` at line 1 column 18", "missing field `value`"},
      {R"({"value":12})", "missing field `rule` at line 1 column 12", "missing field `rule`"},
      {R"({"rule":"single","value":1})",
       "unknown variant `single`, expected one of `multiple`, `atLeast`, `exactly` at line 1 column 16",
       "unknown variant `single`, expected one of `multiple`, `atLeast`, `exactly`"},
      {R"(["multiple"])",
       "invalid length 1, expected adjacently tagged enum LineSpacing with 2 elements at line 1 column 12",
       "invalid length 1, expected adjacently tagged enum LineSpacing with 2 elements"},
      {R"(["multiple",1,2])", "trailing characters at line 1 column 15",
       "invalid length 3, expected fewer elements in array"},
      {"5", "invalid type: integer `5`, expected adjacently tagged enum LineSpacing at line 1 column 1",
       "invalid type: integer `5`, expected adjacently tagged enum LineSpacing"},
  });
  expect<ShapeFill>({
      {R"("000000")", "", ""},
      {R"({"color":"000000","type":"solid"})", "", ""},
      {R"({"type":"solid"})", "data did not match any variant of untagged enum AnyForm at line 1 column 16",
       "data did not match any variant of untagged enum AnyForm"},
      {R"({"type":"pattern"})", "data did not match any variant of untagged enum AnyForm at line 1 column 18",
       "data did not match any variant of untagged enum AnyForm"},
  });
  expect<StoryRef>({
      {R"("body")", "", ""},
      {R"({"part":7})", "", ""},
      {R"("part")", R"(invalid type: string "part", expected newtype variant at line 1 column 6)",
       R"(invalid type: string "part", expected newtype variant)"},
      {R"({"part":null})", "invalid type: null, expected u32 at line 1 column 13",
       "invalid type: null, expected u32"},
      {R"({"part":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 11",
       "invalid value: integer `-1`, expected u32"},
      {R"("Body")", "unknown variant `Body`, expected `body` or `part` at line 1 column 6",
       "unknown variant `Body`, expected `body` or `part`"},
      {"3", "invalid type: integer `3`, expected string or map at line 1 column 1",
       "invalid type: integer `3`, expected string or map"},
  });
}

TEST(JsonFormReading, Enumerations) {
  expect<PageVAlign>({
      {R"("both")", "", ""},
      {R"("Justify")",
       "unknown variant `Justify`, expected one of `top`, `center`, `both`, `justified`, `justify`, `bottom` "
       "at line 1 column 9",
       "unknown variant `Justify`, expected one of `top`, `center`, `both`, `justified`, `justify`, "
       "`bottom`"},
  });
  expect<Underline>({
      {"3", "expected value at line 1 column 1", "invalid type: integer `3`, expected string or map"},
      {"null", "expected value at line 1 column 1", "invalid type: null, expected string or map"},
      {R"({"single":true})", "invalid type: boolean `true`, expected unit at line 1 column 14",
       "invalid type: boolean `true`, expected unit"},
      {R"({"single":null,"double":null})", "expected value at line 1 column 14",
       "invalid value: map, expected map with a single key"},
  });
}

TEST(JsonFormReading, TaggedRecords) {
  expect<InlineObject>({
      {R"({"type":"fieldEnd","x":1})", "", ""},
      {R"({"type":"Image"})",
       "unknown variant `Image`, expected one of `image`, `graphic`, `shape`, `group`, `field`, "
       "`fieldStart`, `fieldEnd`, `controlStart`, `controlEnd`, `noteRef`, `bookmarkStart`, `bookmarkEnd`, "
       "`commentStart`, `commentEnd`, `permStart`, `permEnd`, `equation`, `ruby`, `positionalTab`, `opaque` "
       "at line 1 column 15",
       "unknown variant `Image`, expected one of `image`, `graphic`, `shape`, `group`, `field`, "
       "`fieldStart`, `fieldEnd`, `controlStart`, `controlEnd`, `noteRef`, `bookmarkStart`, `bookmarkEnd`, "
       "`commentStart`, `commentEnd`, `permStart`, `permEnd`, `equation`, `ruby`, `positionalTab`, `opaque`"},
      {R"({"x":1})", "missing field `type` at line 1 column 7", "missing field `type`"},
      {R"({"type":20})",
       "invalid value: integer `20`, expected variant index 0 <= i < 20 at line 1 column 10",
       "invalid value: integer `20`, expected variant index 0 <= i < 20"},
      {R"({"type":6})", "", ""},
  });
  expect<ControlKind>({
      {R"({"type":"checkbox"})",
       "unknown variant `checkbox`, expected one of `richText`, `text`, `checkBox`, `comboBox`, `dropDown`, "
       "`date`, `picture`, `gallery`, `repeatingSection`, `repeatingSectionItem` at line 1 column 18",
       "unknown variant `checkbox`, expected one of `richText`, `text`, `checkBox`, `comboBox`, `dropDown`, "
       "`date`, `picture`, `gallery`, `repeatingSection`, `repeatingSectionItem`"},
  });
  expect<GraphicItem>({
      {R"({"type":"Text"})",
       "unknown variant `Text`, expected one of `shape`, `path`, `text`, `image` at line 1 column 14",
       "unknown variant `Text`, expected one of `shape`, `path`, `text`, `image`"},
  });
}

TEST(JsonFormReading, ExternallyTaggedForms) {
  expect<LineDash>({
      {R"("custom")", R"(invalid type: string "custom", expected newtype variant at line 1 column 8)",
       R"(invalid type: string "custom", expected newtype variant)"},
      {R"({"custom":[]})", "", ""},
  });
  expect<PathSeg>({
      {R"({"move":[1]})",
       "invalid length 1, expected tuple variant PathSeg::Move with 2 elements at line 1 column 12",
       "invalid length 1, expected tuple variant PathSeg::Move with 2 elements"},
  });
}

TEST(JsonFormReading, PropertyRecords) {
  expect<CharProps>({
      {R"({"bold":1})", "invalid type: integer `1`, expected a boolean at line 1 column 9",
       "invalid type: integer `1`, expected a boolean"},
      {R"({"size":"1"})", R"(invalid type: string "1", expected f32 at line 1 column 11)",
       R"(invalid type: string "1", expected f32)"},
      {R"({"vertAlign":"Superscript"})",
       "unknown variant `Superscript`, expected one of `baseline`, `superscript`, `subscript` at line 1 "
       "column 26",
       "unknown variant `Superscript`, expected one of `baseline`, `superscript`, `subscript`"},
      {R"({"fmtChange":{"rev":1}})", "missing field `old` at line 1 column 22", "missing field `old`"},
  });
  expect<TabStop>({
      {"[]", "invalid length 0, expected struct TabStop with 3 elements at line 1 column 2",
       "invalid length 0, expected struct TabStop with 3 elements"},
  });
  expect<NumRef>({
      {R"({"num":1})", "missing field `level` at line 1 column 9", "missing field `level`"},
  });
}

TEST(JsonFormReading, SettingsRecords) {
  expect<Zoom>({
      {"{}", "missing field `percent` at line 1 column 2", "missing field `percent`"},
      {"[120]", "invalid length 1, expected struct Zoom with 2 elements at line 1 column 5",
       "invalid length 1, expected struct Zoom with 2 elements"},
  });
  expect<SectionProps>({
      {"null", "invalid type: null, expected struct SectionProps at line 1 column 4",
       "invalid type: null, expected struct SectionProps"},
  });
  expect<Settings>({
      {R"({"pagePicture":null,"zoom":{"percent":-1}})",
       "invalid value: integer `-1`, expected u32 at line 1 column 40",
       "invalid value: integer `-1`, expected u32"},
  });
}
TEST(JsonFormReading, NumberFormatsListEveryNameWhenOneIsUnknown) {
  auto read = json::read<NumFmt>(R"("Decimal")");
  ASSERT_FALSE(read);
  EXPECT_TRUE(
      read.error().text().starts_with("unknown variant `Decimal`, expected one of `decimal`, `upperRoman`"));
  EXPECT_TRUE(read.error().text().ends_with("`bahtText`, `dollarText` at line 1 column 9"));
  EXPECT_EQ(*json::read<NumFmt>(R"("decimalFullWidth2")"), NumFmt::decimalFullWidth2);
}

TEST(JsonFormReading, NestingStopsAtTheLimitButSkippedValuesDoNotCount) {
  // Six levels down to an equation's nodes, then two for each boxed node: 6 + 1 + 2 * 60 = 127
  // levels open at once with an empty innermost list, 128 with a run inside it.
  const auto equation = [](std::string_view innermost) {
    std::string nodes(innermost);
    for (int i = 0; i < 60; ++i)
      nodes = R"([{"t":"boxed","e":)" + nodes + "}]";
    return R"({"body":[{"kind":"para","text":"\uFFFC","runs":[],"objects":[{"type":"equation","linear":"",)"
           R"("math":{"nodes":)" +
           nodes + "}}]}]}";
  };
  EXPECT_TRUE(read_document(equation("[]")));
  const std::string deepest = equation(R"([{"t":"run","text":"x"}])");
  auto refused = read_document(deepest);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(),
            "recursion limit exceeded at line 1 column " + std::to_string(deepest.find(R"({"t":"run")") + 1));
  // An unknown key's value is only checked, however deep.
  const auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  EXPECT_TRUE(read_document(R"({"x":)" + nested(200) + "}"));
}

TEST(JsonFormReading, AbsentKeysTakeTheValuesOfANewDocument) {
  const Document fresh;
  for (const char* text : {"{}", "[]", " \t\n{}\r\n", R"({"Body":[],"last_section":{}})"}) {
    SCOPED_TRACE(text);
    auto doc = read_document(text);
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_TRUE(*doc == fresh);
  }
  auto empty_body = read_document(R"({"body":[]})");
  ASSERT_TRUE(empty_body);
  EXPECT_TRUE(empty_body->body.empty());
  auto two = read_document(R"([[],{"pageW":100}])");
  ASSERT_TRUE(two);
  EXPECT_EQ(two->lastSection->pageW, 100);
  EXPECT_TRUE(two->styles == fresh.styles);
}

TEST(JsonFormReading, MapsKeepTheLaterOfRepeatedKeysInKeyOrder) {
  auto doc = read_document(
      R"({"parts":{"2":{"kind":"header","blocks":[]},"1":{"kind":"footer","blocks":[]},"2":{"kind":"comment","blocks":[]}},)"
      R"("media":{"m":"","m":[0]}})");
  ASSERT_TRUE(doc) << doc.error();
  ASSERT_EQ(doc->parts->size(), 2u);
  EXPECT_EQ(doc->parts->begin()->first, 1u);
  EXPECT_EQ(doc->parts->at(2).kind, StoryKind::Comment);
  ASSERT_EQ(doc->media->size(), 1u);
  EXPECT_EQ(*doc->media->at("m"), std::vector<std::uint8_t>{0});
  auto same = read_document(R"({"media":{"a":"AAEC","b":[0,1,2]}})");
  ASSERT_TRUE(same);
  EXPECT_EQ(*same->media->at("a"), *same->media->at("b"));
}

TEST(JsonFormReading, SeparatorsTellAnEmptyStoryFromNone) {
  auto none = read_document(R"({"footnoteSeparators":{"separator":null}})");
  auto empty = read_document(R"({"footnoteSeparators":{"separator":[]}})");
  ASSERT_TRUE(none && empty);
  EXPECT_FALSE(none->footnoteSeparators->separator);
  ASSERT_TRUE(empty->footnoteSeparators->separator);
  EXPECT_EQ(write_document(*none).find("footnoteSeparators"), std::string::npos);
  EXPECT_NE(write_document(*empty).find("footnoteSeparators"), std::string::npos);
}

TEST(JsonFormReading, RecordDefaultsOfTheEffects) {
  const auto shadow = json::read<Shadow>("{}");
  ASSERT_TRUE(shadow);
  EXPECT_EQ(*shadow, (Shadow{Rgb{}, 60, 4, 3, 45, false}));
  const auto glow = json::read<Glow>("[]");
  EXPECT_EQ(*glow, (Glow{Rgb{21, 96, 130}, 5, 60}));
  const auto outline = json::read<TextOutline>(R"({"color":null})");
  EXPECT_EQ(outline->color, DocColor{AutoColor{}});
  EXPECT_EQ(json::read<TextOutline>("{}")->color, DocColor{Rgb{}});
  EXPECT_EQ(json::read<Watermark>("{}")->text, "DRAFT");
  EXPECT_EQ(json::read<PageVAlign>(R"({"justified":null})").value(), PageVAlign::Justify);
}

}  // namespace
}  // namespace scrivlane_engine::json_form
