// Values of each kind, as record fields read from JSON text and from parsed values.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "lib/json/json.h"
#include "lib/json/tests/records.h"
#include "lib/json/tests/test_util.h"

using namespace fixture;

TEST(ReadKinds, Integers) {
  expect_text_cases<Kinds>({
      {R"({"i":-9223372036854775808,"count":18446744073709551615,"small":255,"minutes":4294967295})", ""},
      {R"({"i":0})", ""},
      {R"({"i":-0})", "invalid type: floating point `-0.0`, expected i64 at line 1 column 7"},
      {R"({"i":12.0})", "invalid type: floating point `12.0`, expected i64 at line 1 column 9"},
      {R"({"i":1e2})", "invalid type: floating point `100.0`, expected i64 at line 1 column 8"},
      {R"({"i":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 24"},
      {R"({"i":-9223372036854775809})",
       "invalid type: floating point `-9223372036854776000.0`, expected i64 at line 1 column 25"},
      {R"({"count":-1})", "invalid value: integer `-1`, expected usize at line 1 column 11"},
      {R"({"count":18446744073709551616})",
       "invalid type: floating point `18446744073709552000.0`, expected usize at line 1 column 29"},
      // Failure texts write a float's digits out in place however large or small it is.
      {R"({"i":18446744073709551616,"count":1})",
       "invalid type: floating point `18446744073709552000.0`, expected i64 at line 1 column 25"},
      {R"({"i":1e21})",
       "invalid type: floating point `1000000000000000000000.0`, expected i64 at line 1 column 9"},
      {R"({"i":1.5e-7})", "invalid type: floating point `0.00000015`, expected i64 at line 1 column 11"},
      {R"({"i":-2.5e-5})", "invalid type: floating point `-0.000025`, expected i64 at line 1 column 12"},
      {R"({"i":1.25e25})",
       "invalid type: floating point `12500000000000000000000000.0`, expected i64 at line 1 column 12"},
      {R"({"small":256})", "invalid value: integer `256`, expected u8 at line 1 column 12"},
      {R"({"small":-5})", "invalid value: integer `-5`, expected u8 at line 1 column 11"},
      {R"({"minutes":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 21"},
      {R"({"i":"7"})", "invalid type: string \"7\", expected i64 at line 1 column 8"},
      {R"({"i":true})", "invalid type: boolean `true`, expected i64 at line 1 column 9"},
      {R"({"i":[1]})", "invalid type: sequence, expected i64 at line 1 column 5"},
      {R"({"i":{}})", "invalid type: map, expected i64 at line 1 column 5"},
      {R"({"i":null})", "invalid type: null, expected i64 at line 1 column 9"},
      {R"({"i":x})", "expected value at line 1 column 6"},
      {R"({"i":01})", "invalid number at line 1 column 7"},
      {R"({"i":-})", "invalid number at line 1 column 7"},
      {R"({"i":-)", "EOF while parsing a value at line 1 column 6"},
      {R"({"i":1.})", "invalid number at line 1 column 8"},
      {R"({"i":1.)", "EOF while parsing a value at line 1 column 7"},
      {R"({"i":1e})", "invalid number at line 1 column 8"},
      {R"({"i":1e+})", "invalid number at line 1 column 9"},
      {R"({"i":+1})", "expected value at line 1 column 6"},
      {R"({"i":1x})", "expected `,` or `}` at line 1 column 7"},
  });
  auto k = json::read<Kinds>(R"({"i":-0e0,"count":18446744073709551615,"small":255})");
  ASSERT_FALSE(k);
  k = json::read<Kinds>(R"({"i":-1,"count":18446744073709551615,"small":255})");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->i, -1);
  EXPECT_EQ(k->count, UINT64_MAX);
  EXPECT_EQ(k->small, 255);
}

// Compact text takes shorter ways through the reader than spaced or broken text; both read alike
// and fail with the same texts at the same places, at the edges of each shorter way: integers of
// 18 digits and more, literals cut short, lists longer than the room for short ones, strings whose
// plain runs end around sixteen bytes, and UTF-8 broken inside a string.
TEST(ReadKinds, CompactTextReadsAsSpacedText) {
  expect_text_cases<Kinds>({
      {R"({"i":123456789012345678})", ""},
      {R"({"i":-123456789012345678})", ""},
      {R"({"i":1234567890123456789})", ""},
      {R"({"i":12345678901234567890})",
       "invalid value: integer `12345678901234567890`, expected i64 at line 1 column 25"},
      {R"({"i":0,"count":0})", ""},
      {R"({"i":00})", "invalid number at line 1 column 7"},
      {R"({"i":-01})", "invalid number at line 1 column 8"},
      {R"({"i":0.5})", "invalid type: floating point `0.5`, expected i64 at line 1 column 8"},
      {R"({"i":7E1})", "invalid type: floating point `70.0`, expected i64 at line 1 column 8"},
      {R"({"i":7e})", "invalid number at line 1 column 8"},
      {R"({"i":7})", ""},
      {R"({"i":7)", "EOF while parsing an object at line 1 column 6"},
      {R"({"i": 7 })", ""},
      {R"({"i":-7,"small":0,"minutes":4294967295})", ""},
      {R"({"small":-0})", "invalid type: floating point `-0.0`, expected u8 at line 1 column 11"},
      {R"({"count":-0})", "invalid type: floating point `-0.0`, expected usize at line 1 column 11"},
      {R"({"flag":true,"maybe":null})", ""},
      {R"({"flag":false,"maybe":5})", ""},
      {R"({"flag":tru})", "expected ident at line 1 column 12"},
      {R"({"flag":truex})", "expected `,` or `}` at line 1 column 13"},
      {R"({"flag":fals})", "expected ident at line 1 column 13"},
      {R"({"flag":true)", "EOF while parsing an object at line 1 column 12"},
      {R"({"flag": false})", ""},
      {R"({"maybe":nul})", "expected ident at line 1 column 13"},
      {R"({"maybe":nullx})", "expected `,` or `}` at line 1 column 14"},
      {R"({"maybe":null)", "EOF while parsing an object at line 1 column 13"},
      {R"({"maybe": null})", ""},
      {R"({"maybe":n})", "expected ident at line 1 column 11"},
      {R"({"list":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70]})",
       ""},
      {R"({"list":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,"x"]})",
       "invalid type: string \"x\", expected i64 at line 1 column 210"},
      {R"({"list":[1,2,3,"x"]})", "invalid type: string \"x\", expected i64 at line 1 column 18"},
      {R"({"list":[1,2,]})", "trailing comma at line 1 column 14"},
      {R"({"list":[1,2 ]})", ""},
      {R"({"list":[1 ,2]})", ""},
      {R"({"list":[1, 2]})", ""},
      {R"({"list":[,1]})", "expected value at line 1 column 10"},
      {R"({"list":[1,,2]})", "expected value at line 1 column 12"},
      {R"({"list":[1 2]})", "expected `,` or `]` at line 1 column 12"},
      {R"({"list":[1,2)", "EOF while parsing a list at line 1 column 12"},
      {R"({"list":[1,)", "EOF while parsing a value at line 1 column 11"},
      {R"({"list":[)", "EOF while parsing a list at line 1 column 9"},
      {R"({"text":"Příliš žluťoučký kůň úpěl ďábelské ódy 👍"})", ""},
      {R"({"text":"abcdefghijklmno\"})", "EOF while parsing a string at line 1 column 27"},
      {"{\"text\":\"abcdefghijklmnop\x01q\"}",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 26"},
      {"{\"text\":\"abcdefghijklmnopq\xC3(r\"}", "invalid unicode code point at line 1 column 30"},
      {"{\"text\":\"ab\xED\xA0\x80z\",\"i\":1}", "invalid unicode code point at line 1 column 16"},
      {"{\"text\":\"ab\xF0\x9F\x91\"}", "invalid unicode code point at line 1 column 15"},
      {"{\"text\":\"ab\xF0\x9F\x91", "EOF while parsing a string at line 1 column 14"},
      {"{\"text\":\"\xC3\"}", "invalid unicode code point at line 1 column 11"},
      {"{\"text\":\"\xC3", "EOF while parsing a string at line 1 column 10"},
      {R"({"text":"a\u00e9b\n\"c\\"})", ""},
      {R"({"text":"a\qb"})", "invalid escape at line 1 column 12"},
      {R"({"text":"abc)", "EOF while parsing a string at line 1 column 12"},
      {R"({"i":1 ,"count":2})", ""},
      {R"({"i":1, "count":2})", ""},
      {R"({ "i":1})", ""},
      {R"({"i" :1})", ""},
      {R"({"i":1,})", "trailing comma at line 1 column 8"},
      {R"({"i":1,"")", "EOF while parsing an object at line 1 column 9"},
      {R"({"i":1,"c)", "EOF while parsing a string at line 1 column 9"},
      {R"({"i":1,x})", "key must be a string at line 1 column 8"},
      {R"({"i":1"count":2})", "expected `,` or `}` at line 1 column 7"},
      {R"({"\u0069":1,"cou\nt":2})", ""},
      {R"({"ï":1,"i":2})", ""},
      {R"({"i":1,"i":2})", "duplicate field `i` at line 1 column 10"},
      {R"({"i":1,"map":{"a":1,"b":2,"a":3}})", ""},
  });
  expect_text_cases<std::vector<Who>>({
      {R"([{"id":1,"name":"a"},{"id":2,"name":"b"}])", ""},
      {R"([[1,"a"],[2,"b"],[3,"c"],[4,"d"],[5,"e"],[6,"f"],[7,"g"],[8,"h"],[9,"i"],[10,"j"],[11,"k"],[12,"l"],[13,"m"],[14,"n"]])",
       ""},
      {R"([[1,"a"],[2,"b"],[3,"c"],[4,"d"],[5,"e"],[6,"f"],[7,"g"],[8,"h"],[9,"i"],[10,"j"],[11,"k"],[12,"l"],[13,"m"],[14]])",
       "invalid length 1, expected struct Who with 2 elements at line 1 column 113"},
      {R"([[1,"a"],[2,"b"],[3,"c"],[4,"d"],[5,"e"],[6,"f"],[7,"g"],[8,"h"],[9,"i"],[10,"j"],[11,"k"],[12]])",
       "invalid length 1, expected struct Who with 2 elements at line 1 column 95"},
      {R"([[1,"a"],[2,"b"],[3,"c"],[4,"d"],[5,"e"],[6,"f"],[7,"g"],[8,"h"],[9,"i"],[10,"j"],[11,"k"],[12,"l"],[13]])",
       "invalid length 1, expected struct Who with 2 elements at line 1 column 104"},
      {R"([[1,"a"],{"id":2}])", "missing field `name` at line 1 column 17"},
      {R"([[1,"a"],{"id":2,"name":"b"},])", "trailing comma at line 1 column 30"},
      {R"([])", ""},
      {R"([ ])", ""},
      {R"([)", "EOF while parsing a list at line 1 column 1"},
  });
  auto k = json::read<Kinds>(
      R"({"i":-123456789012345678,"count":1234567890123456789,"maybe":null,"flag":true,)"
      R"("text":"Příliš žluťoučký kůň 👍","list":[1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,)"
      R"(21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,)"
      R"(51,52,53,54,55,56,57,58,59,60,61,62,63,64,65,66,67,68,69,70]})");
  ASSERT_TRUE(k) << k.error().text();
  EXPECT_EQ(k->i, -123456789012345678);
  EXPECT_EQ(k->count, 1234567890123456789u);
  EXPECT_EQ(k->maybe, std::nullopt);
  EXPECT_TRUE(k->flag);
  EXPECT_EQ(k->text, "Příliš žluťoučký kůň 👍");
  ASSERT_EQ(k->list.size(), 70u);
  for (std::size_t i = 0; i < k->list.size(); ++i)
    EXPECT_EQ(k->list[i], static_cast<std::int64_t>(i + 1));
  std::string many = "[";
  for (int i = 0; i < 40; ++i)
    many += (i ? "," : "") + fmt::format(R"({{"id":{},"name":"person number {}"}})", i, i);
  auto list = json::read<std::vector<Who>>(many + "]");
  ASSERT_TRUE(list) << list.error().text();
  ASSERT_EQ(list->size(), 40u);
  for (std::size_t i = 0; i < list->size(); ++i) {
    EXPECT_EQ((*list)[i].id, static_cast<std::int64_t>(i));
    EXPECT_EQ((*list)[i].name, fmt::format("person number {}", i));
  }
}

TEST(ReadKinds, NumbersFlagsAndTexts) {
  expect_text_cases<Kinds>({
      {R"({"number":1,"flag":false,"text":""})", ""},
      {R"({"number":"1"})", "invalid type: string \"1\", expected f64 at line 1 column 13"},
      {R"({"number":1e400})", "number out of range at line 1 column 15"},
      {R"({"number":-1e400})", "number out of range at line 1 column 16"},
      {R"({"number":1e-400})", ""},
      {R"({"flag":"true"})", "invalid type: string \"true\", expected a boolean at line 1 column 14"},
      {R"({"flag":null})", "invalid type: null, expected a boolean at line 1 column 12"},
      {R"({"flag":tru})", "expected ident at line 1 column 12"},
      {R"({"flag":1})", "invalid type: integer `1`, expected a boolean at line 1 column 9"},
      {R"({"text":5})", "invalid type: integer `5`, expected a string at line 1 column 9"},
      {R"({"i":"a\"b\\c\n\u0001é"})",
       "invalid type: string \"a\\\"b\\\\c\\n\\u{1}é\", expected i64 at line 1 column 24"},
  });
  auto k = json::read<Kinds>(R"({"number":-1.5e-3,"text":"a\u00e9\ud83d\ude00\/\b\f\n\r\t\"\\"})");
  ASSERT_TRUE(k) << k.error().text();
  EXPECT_DOUBLE_EQ(k->number, -1.5e-3);
  EXPECT_EQ(k->text, "a\xC3\xA9\xF0\x9F\x98\x80/\b\f\n\r\t\"\\");
  auto exact = json::read<Kinds>(R"({"number":0.1,"i":1})");
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->number, 0.1);
  auto tiny = json::read<Kinds>(R"({"number":-1e-400})");
  ASSERT_TRUE(tiny);
  EXPECT_EQ(tiny->number, 0.0);
  auto whole = json::read<Kinds>(R"({"number":9007199254740993})");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->number, 9007199254740992.0);
}

TEST(ReadKinds, BrokenStrings) {
  expect_text_cases<Kinds>({
      {R"({"text":"\q"})", "invalid escape at line 1 column 11"},
      {R"({"text":"\u00zz"})", "invalid escape at line 1 column 14"},
      {R"({"text":"\u00)", "EOF while parsing a string at line 1 column 13"},
      {R"({"text":"\ud800"})", "unexpected end of hex escape at line 1 column 16"},
      {R"({"text":"\ud800\n"})", "unexpected end of hex escape at line 1 column 17"},
      {R"({"text":"\udc00"})", "lone leading surrogate in hex escape at line 1 column 15"},
      {R"({"text":"\ud800\u0041"})", "lone leading surrogate in hex escape at line 1 column 21"},
      {R"({"text":"\uDBFF\uDFFF"})", ""},
      {R"({"text":"abc)", "EOF while parsing a string at line 1 column 12"},
      {R"({"text":"a\)", "EOF while parsing a string at line 1 column 11"},
      {"{\"text\":\"a\tb\"}",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 11"},
      {"{\"text\":\"a\nb\"}",
       "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {"{\"text\":\"\xFF\"}", "invalid unicode code point at line 1 column 11"},
      {"{\"text\":\"\xC0\x80\"}", "invalid unicode code point at line 1 column 12"},
      {"{\"text\":\"\xED\xA0\x80\"}", "invalid unicode code point at line 1 column 13"},
      {"{\"text\":\"\xE2\x82\"}", "invalid unicode code point at line 1 column 12"},
      {"{\"text\":\"\xF4\x90\x80\x80\"}", "invalid unicode code point at line 1 column 14"},
      {"{\"text\":\"\xE2\x82\xAC \xF0\x9F\x98\x80\"}", ""},
      {"{\"te\xFFxt\":1}", "invalid unicode code point at line 1 column 8"},
  });
}

TEST(ReadKinds, OptionalsListsAndMaps) {
  expect_text_cases<Kinds>({
      {R"({"maybe":null,"list":[],"map":{}})", ""},
      {R"({"maybe":nul})", "expected ident at line 1 column 13"},
      {R"({"maybe":nu)", "EOF while parsing a value at line 1 column 11"},
      {R"({"maybe":5.5})", "invalid type: floating point `5.5`, expected i64 at line 1 column 12"},
      {R"({"list":{}})", "invalid type: map, expected a sequence at line 1 column 8"},
      {R"({"list":null})", "invalid type: null, expected a sequence at line 1 column 12"},
      {R"({"list":[1,]})", "trailing comma at line 1 column 12"},
      {R"({"list":[1,"a"]})", "invalid type: string \"a\", expected i64 at line 1 column 14"},
      {R"({"map":[]})", "invalid type: sequence, expected a map at line 1 column 7"},
      {R"({"map":{"a":1,}})", "trailing comma at line 1 column 15"},
      {R"({"map":{"a":"x"}})", "invalid type: string \"x\", expected i64 at line 1 column 15"},
      {R"({"who":[1]})", "invalid length 1, expected struct Who with 2 elements at line 1 column 10"},
      {R"({"who":null})", ""},
  });
  auto k = json::read<Kinds>(R"({"map":{"b":1,"ab":2,"a":3,"b":4},"list":[3,1,2]})");
  ASSERT_TRUE(k);
  // Ordered by key, byte by byte; the later of two equal keys wins.
  std::vector<std::pair<std::string, std::int64_t>> entries(k->map.begin(), k->map.end());
  EXPECT_EQ(entries, (std::vector<std::pair<std::string, std::int64_t>>{{"a", 3}, {"ab", 2}, {"b", 4}}));
  EXPECT_EQ(k->list, (std::vector<std::int64_t>{3, 1, 2}));
}

TEST(ReadKinds, Enumerations) {
  expect_text_cases<Kinds>({
      {R"({"delivery":"feed"})", ""},
      {R"({"delivery":{"feed":null}})", ""},
      {R"({"delivery" : { "feed" : null } })", ""},
      {R"({"delivery":"Banner"})",
       "unknown variant `Banner`, expected one of `banner`, `feed`, `off` at line 1 column 20"},
      {R"({"delivery":{"fed":null}})",
       "unknown variant `fed`, expected one of `banner`, `feed`, `off` at line 1 column 18"},
      {R"({"delivery":{"feed":1}})", "invalid type: integer `1`, expected unit at line 1 column 21"},
      {R"({"delivery":{"feed":{}}})", "invalid type: map, expected unit at line 1 column 20"},
      {R"({"delivery":{"feed":null,"off":null}})", "expected value at line 1 column 24"},
      {R"({"delivery":{"feed" null}})", "expected `:` at line 1 column 21"},
      {R"({"delivery":{"feed":null)", "EOF while parsing an object at line 1 column 24"},
      {R"({"delivery":{}})", "expected value at line 1 column 14"},
      {R"({"delivery":{1:null}})", "key must be a string at line 1 column 14"},
      {R"({"delivery":{)", "EOF while parsing an object at line 1 column 13"},
      {R"({"delivery":{"feed")", "EOF while parsing an object at line 1 column 19"},
      {R"({"delivery":1})", "expected value at line 1 column 13"},
      {R"({"delivery":null})", "expected value at line 1 column 13"},
      {R"({"delivery":true})", "expected value at line 1 column 13"},
      {R"({"delivery":[]})", "expected value at line 1 column 13"},
  });
  auto k = json::read<Kinds>(R"({"delivery":{"off":null}})");
  ASSERT_TRUE(k);
  EXPECT_EQ(k->delivery, Delivery::Off);
  expect_text_cases<Pair>({{R"("x")", "unknown variant `x`, expected `left` or `right` at line 1 column 3"}});
  expect_text_cases<Single>({{R"("x")", "unknown variant `x`, expected `only` at line 1 column 3"}});
  expect_text_cases<std::optional<Tone>>({
      {"null", ""},
      {R"("busy")", ""},
      {"5", "expected value at line 1 column 1"},
  });
}

TEST(ReadKinds, Pairs) {
  using P = std::pair<std::string, std::vector<std::string>>;
  auto p = json::read<P>(R"(["a",["b","c"]])");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->second.size(), 2u);
  expect_text_cases<P>({
      {"[]", "invalid length 0, expected a tuple of size 2 at line 1 column 2"},
      {R"(["a"])", "invalid length 1, expected a tuple of size 2 at line 1 column 5"},
      {R"(["a",[],"c"])", "trailing characters at line 1 column 9"},
      {R"({})", "invalid type: map, expected a tuple of size 2 at line 1 column 0"},
  });
  expect_value_cases<P>({
      {R"(["a"])", "invalid length 1, expected a tuple of size 2"},
      {R"(["a",[],"c"])", "invalid length 3, expected fewer elements in array"},
  });
  expect_value_cases<P>({{R"(["a",[],"c"])", "invalid length 3, expected 2 elements in sequence"}}, true);
}

TEST(ReadFromValue, RecordRules) {
  expect_value_cases<Who>({
      {R"({"id":1,"name":"x","extra":{"a":[]}})", ""},
      {R"([1,"x"])", ""},
      {"{}", "missing field `id`"},
      {"[]", "invalid length 0, expected struct Who with 2 elements"},
      {"[1]", "invalid length 1, expected struct Who with 2 elements"},
      {R"([1,"x",3])", "invalid length 3, expected fewer elements in array"},
      {"null", "invalid type: null, expected struct Who"},
      {R"("x")", "invalid type: string \"x\", expected struct Who"},
      {R"({"id":7.0,"name":"x"})", "invalid type: floating point `7.0`, expected i64"},
      {R"({"id":9223372036854775808,"name":"x"})",
       "invalid value: integer `9223372036854775808`, expected i64"},
      {R"({"id":-9223372036854775808,"name":"x"})", ""},
      // A parsed value has merged the repeated key: the last value counts.
      {R"({"id":1,"name":"x","id":2})", ""},
  });
  auto merged = json::from_value<Who>(*json::parse(R"({"id":1,"name":"x","id":2})"));
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->id, 2);
  expect_value_cases<Who>(
      {
          {R"({"id":1,"name":"x","id":2})", "duplicate field `id`"},
          {R"([1,"x",3])", "invalid length 3, expected 2 elements in sequence"},
          {R"({"id":1,"name":"x"})", ""},
      },
      true);
  expect_value_cases<Deleted>({{"[1,2]", "invalid length 2, expected 1 element in sequence"}}, true);
  expect_value_cases<Fact>({{R"({"read_at":"x","x":1})", "unknown field `x`, expected `read_at` or `tone`"}});
  expect_value_cases<Poll>({{R"([1,"q"])", "invalid length 4, expected struct PollCard with 9 elements"}});
  expect_value_cases<Settings>(
      {{"[]", ""}, {"{}", ""}, {"3", "invalid type: integer `3`, expected struct Settings"}});
}

TEST(ReadFromValue, Kinds) {
  const std::vector<Case> both = {
      {R"({"small":300})", "invalid value: integer `300`, expected u8"},
      {R"({"count":-1})", "invalid value: integer `-1`, expected usize"},
      {R"({"minutes":-5})", "invalid value: integer `-5`, expected u32"},
      {R"({"i":5.5})", "invalid type: floating point `5.5`, expected i64"},
      {R"({"number":"x"})", "invalid type: string \"x\", expected f64"},
      {R"({"flag":0})", "invalid type: integer `0`, expected a boolean"},
      {R"({"text":null})", "invalid type: null, expected a string"},
      {R"({"list":{}})", "invalid type: map, expected a sequence"},
      {R"({"map":[]})", "invalid type: sequence, expected a map"},
      {R"({"maybe":null,"who":null,"number":3})", ""},
      {R"({"delivery":"feed"})", ""},
      {R"({"delivery":{"feed":null}})", ""},
      {R"({"delivery":{}})", "invalid value: map, expected map with a single key"},
      {R"({"delivery":{"feed":null,"off":null}})", "invalid value: map, expected map with a single key"},
      {R"({"delivery":1})", "invalid type: integer `1`, expected string or map"},
      {R"({"delivery":null})", "invalid type: null, expected string or map"},
      {R"({"delivery":{"feed":1}})", "invalid type: integer `1`, expected unit"},
      {R"({"delivery":"x"})", "unknown variant `x`, expected one of `banner`, `feed`, `off`"},
      {R"({"delivery":{"x":null}})", "unknown variant `x`, expected one of `banner`, `feed`, `off`"},
  };
  expect_value_cases<Kinds>(both);
  expect_value_cases<Kinds>(both, true);
  // A buffered copy also takes an empty object as the unit value.
  expect_value_cases<Kinds>({{R"({"delivery":{"feed":{}}})", "invalid type: map, expected unit"}});
  expect_value_cases<Kinds>({{R"({"delivery":{"feed":{}}})", ""}}, true);
}

TEST(ReadKinds, MapsKeyedByNumbers) {
  using Parts = std::map<std::uint32_t, std::string>;
  auto parts = json::read<Parts>(R"({"7":"a","0":"b","7":"c","4294967295":"d"})");
  ASSERT_TRUE(parts) << parts.error().text();
  EXPECT_EQ(*parts, (Parts{{0, "b"}, {7, "c"}, {4294967295u, "d"}}));
  expect_text_cases<Parts>({
      {R"({"x":"a"})", "invalid value: expected key to be a number in quotes at line 1 column 2"},
      {R"({"":"a"})", "invalid value: expected key to be a number in quotes at line 1 column 2"},
      {R"({" 1":"a"})", "invalid value: expected key to be a number in quotes at line 1 column 2"},
      {R"({"1 ":"a"})", "expected `\"` at line 1 column 4"},
      {R"({"-1":"a"})", "invalid value: integer `-1`, expected u32 at line 1 column 4"},
      {R"({"4294967296":"a"})", "invalid value: integer `4294967296`, expected u32 at line 1 column 12"},
      {R"({"1.5":"a"})", "invalid type: floating point `1.5`, expected u32 at line 1 column 5"},
      {R"({"01":"a"})", "invalid number at line 1 column 4"},
      {R"({"1":2})", "invalid type: integer `2`, expected a string at line 1 column 6"},
      {R"({"1":"a",})", "trailing comma at line 1 column 10"},
      {R"([])", "invalid type: sequence, expected a map at line 1 column 0"},
  });
  expect_value_cases<Parts>({
      {R"({"3":"a"})", ""},
      {R"({"x":"a"})", "invalid value: expected key to be a number in quotes"},
      {R"({"1 ":"a"})", "expected `\"`"},
      {R"({"-1":"a"})", "invalid value: integer `-1`, expected u32"},
  });
  EXPECT_EQ(json::write(*parts), R"({"0":"b","7":"c","4294967295":"d"})");
}

namespace {
struct Preset {
  std::string status;
  int level = 0;
};
struct Holder {
  Preset preset{"available", 3};
};
}  // namespace

template <>
const json::Record<Preset>& json::describe() {
  static const auto r =
      json::Record<Preset>("Preset").defaulted("status", &Preset::status).defaulted("level", &Preset::level);
  return r;
}
template <>
const json::Record<Holder>& json::describe() {
  static const auto r = json::Record<Holder>("Holder").defaulted("preset", &Holder::preset);
  return r;
}

TEST(ReadKinds, PresentNestedRecordStartsFresh) {
  // The owner's non-empty default applies only when the key is left out.
  auto absent = json::read<Holder>("{}");
  ASSERT_TRUE(absent);
  EXPECT_EQ(absent->preset.status, "available");
  auto empty = json::read<Holder>(R"({"preset":{}})");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->preset.status, "");
  EXPECT_EQ(empty->preset.level, 0);
  auto from_value = json::from_value<Holder>(json::parse(R"({"preset":{"level":2}})").value());
  ASSERT_TRUE(from_value);
  EXPECT_EQ(from_value->preset.status, "");
  EXPECT_EQ(from_value->preset.level, 2);
}

namespace {
// Keys of one length with the same first, middle and last bytes, so their lookups collide.
struct Alike {
  std::int64_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, i = 0, j = 0;
};
}  // namespace

template <>
const json::Record<Alike>& json::describe() {
  static const auto r = json::Record<Alike>("Alike")
                            .required("kaxaz", &Alike::a)
                            .required("kbxbz", &Alike::b)
                            .required("kcxcz", &Alike::c)
                            .required("kdxdz", &Alike::d)
                            .required("kexez", &Alike::e)
                            .required("kfxfz", &Alike::f)
                            .required("kgxgz", &Alike::g)
                            .required("khxhz", &Alike::h)
                            .defaulted("kixiz", &Alike::i)
                            .defaulted("", &Alike::j);
  return r;
}

TEST(ReadKinds, KeysFoundInAnyOrder) {
  const auto reversed = json::read<Alike>(
      R"({"":10,"kixiz":9,"khxhz":8,"kgxgz":7,"kfxfz":6,"kexez":5,"kdxdz":4,"kcxcz":3,"kbxbz":2,"kaxaz":1})");
  ASSERT_TRUE(reversed) << reversed.error().text();
  EXPECT_EQ((std::vector<std::int64_t>{reversed->a, reversed->b, reversed->c, reversed->d, reversed->e,
                                       reversed->f, reversed->g, reversed->h, reversed->i, reversed->j}),
            (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  expect_text_cases<Alike>({
      {R"({"kaxaz":1,"kqxqz":0,"kcxcz":3,"kbxbz":2,"kexez":5,"kdxdz":4,"kgxgz":7,"kfxfz":6,"khxhz":8,"k":0})",
       ""},
      {R"({"kaxaz":1,"kcxcz":3,"kbxbz":2,"kcxcz":3})", "duplicate field `kcxcz` at line 1 column 38"},
      {R"({"kaxaz":1,"kbxbz":2,"kcxcz":3,"kdxdz":4,"kexez":5,"kfxfz":6,"khxhz":8})",
       "missing field `kgxgz` at line 1 column 71"},
  });
}
