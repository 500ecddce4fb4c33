// The value tree, the writer and the texts that describe found values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "lib/json/json.h"
#include "lib/json/tests/records.h"

using namespace fixture;

TEST(Value, ParseKeepsKindsAndOrder) {
  auto v = json::parse(
      R"({"z":1,"a":-2,"m":1.5,"s":"x","n":null,"b":true,"l":[1,{}],"big":18446744073709551615})");
  ASSERT_TRUE(v) << v.error().text();
  const auto* members = v->as_object();
  ASSERT_TRUE(members);
  std::vector<std::string> keys;
  for (const auto& [k, item] : *members)
    keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"z", "a", "m", "s", "n", "b", "l", "big"}));
  EXPECT_EQ(v->find("z")->type(), json::Value::Type::Uint);
  EXPECT_EQ(v->find("a")->type(), json::Value::Type::Int);
  EXPECT_EQ(v->find("m")->type(), json::Value::Type::Double);
  EXPECT_EQ(*v->find("big")->as_u64(), UINT64_MAX);
  EXPECT_FALSE(v->find("big")->as_i64());
  EXPECT_EQ(*v->find("a")->as_i64(), -2);
  EXPECT_TRUE(v->find("n")->is_null());
  EXPECT_EQ(v->find("missing"), nullptr);
}

TEST(Value, RepeatedKeysMergeUnlessBuffered) {
  auto merged = json::parse(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(merged);
  EXPECT_EQ(json::write(*merged), R"({"a":3,"b":2})");
  auto buffered = json::parse_buffered(R"({"a":1,"b":2,"a":3})");
  ASSERT_TRUE(buffered);
  EXPECT_EQ(json::write(*buffered), R"({"a":1,"b":2,"a":3})");
  // Many keys: merging stays correct past the small-object scan.
  std::string text = "{";
  for (int i = 0; i < 100; ++i)
    text += "\"k" + std::to_string(i % 40) + "\":" + std::to_string(i) + ",";
  text.back() = '}';
  auto many = json::parse(text);
  ASSERT_TRUE(many);
  ASSERT_EQ(many->as_object()->size(), 40u);
  EXPECT_EQ(*many->find("k0")->as_u64(), 80u);
  EXPECT_EQ(many->as_object()->front().first, "k0");
}

TEST(Value, SyntaxErrors) {
  struct Row {
    std::string_view json;
    std::string_view error;
  };
  const Row rows[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"[1,2", "EOF while parsing a list at line 1 column 4"},
      {R"({"a":1)", "EOF while parsing an object at line 1 column 6"},
      {R"({"a")", "EOF while parsing an object at line 1 column 4"},
      {R"({"a)", "EOF while parsing a string at line 1 column 3"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {R"({"a":1,})", "trailing comma at line 1 column 8"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
      {R"({"a" 1})", "expected `:` at line 1 column 6"},
      {"{1:1}", "key must be a string at line 1 column 2"},
      {"[nul]", "expected ident at line 1 column 5"},
      {"[tru", "EOF while parsing a value at line 1 column 4"},
      {"[,1]", "expected value at line 1 column 2"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"\n\n  ]", "expected value at line 3 column 3"},
      {"1e309", "number out of range at line 1 column 5"},
      {"-1e99999999999999999999", "number out of range at line 1 column 23"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.json);
    auto v = json::parse(row.json);
    ASSERT_FALSE(v);
    EXPECT_EQ(v.error().text(), row.error);
  }
  // An empty view without any data behind it reads like empty text.
  auto empty = json::parse(std::string_view());
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error().text(), "EOF while parsing a value at line 1 column 0");
}

TEST(Value, ExtremeNumbers) {
  EXPECT_EQ(json::write(*json::parse("0e99999999999999999999")), "0.0");
  EXPECT_EQ(json::parse("-0")->type(), json::Value::Type::Double);
  EXPECT_EQ(json::write(*json::parse("-0")), "-0.0");
  EXPECT_EQ(json::write(*json::parse("1e-99999999999999999999")), "0.0");
  EXPECT_EQ(json::write(*json::parse("0.000000000000000000000000000001e-400")), "0.0");
  EXPECT_EQ(json::write(*json::parse("1" + std::string(300, '0'))), "1e300");
  auto huge = json::parse(std::string(400, '9'));
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error().text(), "number out of range at line 1 column 400");
}

TEST(Value, NumbersRoundTrip) {
  for (const auto* text : {"0", "-1", "18446744073709551615", "-9223372036854775808", "0.1", "1.5e-7", "1e20",
                           "123456.789", "-0.0", "5e-324", "1.7976931348623157e308", "3.0"}) {
    SCOPED_TRACE(text);
    auto v = json::parse(text);
    ASSERT_TRUE(v);
    EXPECT_EQ(json::write(*v), text);
  }
}

TEST(Format, ShortestDoubleAsTheFailureTextsWriteIt) {
  const std::pair<double, std::string_view> rows[] = {
      {7.0, "7.0"},
      {0.1, "0.1"},
      {-2.5, "-2.5"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e16"},
      {1.5e17, "1.5e17"},
      {0.0001, "0.0001"},
      {0.00001, "0.00001"},
      {0.000001, "1e-6"},
      {1.25e-7, "1.25e-7"},
      {-0.0, "-0.0"},
      {9223372036854775808.0, "9.223372036854776e18"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const auto& [d, text] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(json::format_double(d), text);
  }
}

TEST(Format, FloatsInTheirOwnPrecision) {
  EXPECT_EQ(json::format_float(0.1f), "0.1");
  EXPECT_EQ(json::format_double(0.1f), "0.10000000149011612");
  json::Writer w;
  w.begin_array().value(0.1f).value(2.0f).value(std::numeric_limits<float>::quiet_NaN()).end_array();
  EXPECT_EQ(w.text(), "[0.1,2.0,null]");
}

TEST(Format, DescribedStrings) {
  EXPECT_EQ(json::describe_string("a\"b\\c"), R"(string "a\"b\\c")");
  EXPECT_EQ(json::describe_string(std::string("\n\t\r\0\x1b", 5)), R"(string "\n\t\r\0\u{1b}")");
  EXPECT_EQ(json::describe_string("\xC3\xA9"), "string \"\xC3\xA9\"");
}

TEST(Writer, CompactAndPretty) {
  json::Writer compact;
  compact.begin_object()
      .member("a", 1)
      .key("b")
      .begin_array()
      .value(true)
      .null()
      .value("x")
      .end_array()
      .key("c")
      .begin_object()
      .end_object()
      .key("d")
      .begin_array()
      .end_array()
      .end_object();
  EXPECT_EQ(compact.text(), R"({"a":1,"b":[true,null,"x"],"c":{},"d":[]})");
  auto v = json::parse(compact.text());
  ASSERT_TRUE(v);
  EXPECT_EQ(
      json::write(*v, json::Style::Pretty),
      "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    null,\n    \"x\"\n  ],\n  \"c\": {},\n  \"d\": []\n}");
}

TEST(Writer, EscapesAndNumbers) {
  json::Writer w;
  w.begin_array()
      .value(std::string_view("q\"b\\s/\b\f\n\r\t\x01\x1f\x7f \xC3\xA9"))
      .number(std::nan(""))
      .number(std::numeric_limits<double>::infinity())
      .number(2.0)
      .integer(-3)
      .unsigned_integer(UINT64_MAX)
      .end_array();
  EXPECT_EQ(
      w.text(),
      "[\"q\\\"b\\\\s/\\b\\f\\n\\r\\t\\u0001\\u001f\x7f \xC3\xA9\",null,null,2.0,-3,18446744073709551615]");
  auto back = json::parse(w.text());
  ASSERT_TRUE(back);
  EXPECT_EQ(*back->as_array()->at(0).as_string(), "q\"b\\s/\b\f\n\r\t\x01\x1f\x7f \xC3\xA9");
}

TEST(Writer, RecordsThroughTheirDescription) {
  Poll p;
  p.id = 3;
  p.question = "q";
  p.author = {1, "x"};
  p.chosen = {2};
  EXPECT_EQ(json::write(p),
            R"({"id":3,"question":"q","multiple":false,"closed":false,"author":{"id":1,"name":"x"},)"
            R"("may_close":false,"options":[],"voters":[],"chosen":[2]})");
  Kinds k;
  k.map = {{"b", 2}, {"a", 1}};
  k.delivery = Delivery::Feed;
  k.number = 0.5;
  EXPECT_EQ(json::write(k),
            R"({"i":0,"count":0,"small":0,"minutes":0,"number":0.5,"flag":false,"text":"","maybe":null,)"
            R"("list":[],"map":{"a":1,"b":2},"delivery":"feed","who":null})");
  auto back = json::read<Kinds>(json::write(k, json::Style::Pretty));
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(json::write(*back), json::write(k));
  Stamped s{Time{4}, {Time{1}}, json::Value("v")};
  EXPECT_EQ(json::write(s), R"({"at":4,"seen":[1],"value":"v"})");
}

TEST(Value, BuildAndFind) {
  json::Value v;
  v["b"] = 1;
  v["a"].push_back("x");
  v["a"].push_back(json::Value::object());
  v["b"] = -4;
  EXPECT_EQ(json::write(v), R"({"b":-4,"a":["x",{}]})");
  EXPECT_EQ(json::Value(5), json::Value(5u));
}

// Mangled inputs never crash and never read: every failure is a clean error.
TEST(Hostile, MangledInputsFailCleanly) {
  const std::string seeds[] = {
      R"({"id":1,"question":"q\u00e9","author":[2,"a"],"voters":[{"id":3,"name":"b"}],"chosen":[1]})",
      R"({"t":"message","thread":1,"id":2,"author":[3,"x"],"body":"b","at":5,"x":{"y":[1.5e3,null]}})",
      R"({"read_at":"x","tone":{"busy":null}})",
  };
  std::mt19937 rng(7);
  const char alphabet[] = "{}[],:\"\\0123456789-+.eEtrufalsn \x01\xC3\xA9\xFF";
  for (int i = 0; i < 20000; ++i) {
    std::string text = seeds[i % 3];
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = rng() % (text.size() + 1);
      switch (rng() % 3) {
        case 0:
          text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
          break;
        case 1:
          if (at < text.size())
            text.erase(at, 1);
          break;
        default:
          if (at < text.size())
            text[at] = alphabet[rng() % (sizeof alphabet - 1)];
          break;
      }
    }
    (void)json::read<Poll>(text);
    (void)json::read<Live>(text);
    (void)json::read<Fact>(text);
    auto v = json::parse(text);
    if (v) {
      (void)json::from_value<Poll>(*v);
      (void)json::from_buffered<Live>(*v);
      EXPECT_TRUE(json::parse(json::write(*v)));
    }
  }
}
