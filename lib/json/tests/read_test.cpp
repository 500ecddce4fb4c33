// The record reading rules, from JSON text: both forms, presence, keys, and where failures stand.

#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "lib/json/tests/records.h"
#include "lib/json/tests/test_util.h"

using namespace fixture;

TEST(ReadRecord, ObjectAndArrayFormsReadAlike) {
  auto a = json::read<Who>(R"({"id":1,"name":"x"})");
  auto b = json::read<Who>(R"([1,"x"])");
  auto c = json::read<Who>(R"( {"name":"x", "id":1} )");
  ASSERT_TRUE(a && b && c);
  for (const auto* who : {&*a, &*b, &*c}) {
    EXPECT_EQ(who->id, 1);
    EXPECT_EQ(who->name, "x");
  }
}

TEST(ReadRecord, KeysAndPresence) {
  expect_text_cases<Who>({
      {"{}", "missing field `id` at line 1 column 2"},
      {"[]", "invalid length 0, expected struct Who with 2 elements at line 1 column 2"},
      {"[1]", "invalid length 1, expected struct Who with 2 elements at line 1 column 3"},
      {R"({"name":"x"})", "missing field `id` at line 1 column 12"},
      {R"({"id":1})", "missing field `name` at line 1 column 8"},
      // Case counts: "ID" is an unknown key, skipped.
      {R"({"ID":1,"name":"x"})", "missing field `id` at line 1 column 19"},
      {R"({"Id":1,"id":2,"name":"x"})", ""},
      // A known key twice fails whatever the values; unknown keys repeat freely.
      {R"({"id":1,"name":"x","id":2})", "duplicate field `id` at line 1 column 23"},
      {R"({"id":1,"id":1,"name":"x"})", "duplicate field `id` at line 1 column 12"},
      {R"({"id":1,"id" : 1,"name":"x"})", "duplicate field `id` at line 1 column 13"},
      {R"({"x":1,"x":2,"id":1,"name":"x"})", ""},
      // Keys are compared after their escapes are decoded.
      {R"({"\u0069d":1,"name":"x"})", ""},
      {R"([1,"x",3])", "trailing characters at line 1 column 8"},
      {R"([1,"x",])", "trailing comma at line 1 column 8"},
      {R"([1,"x"] )", ""},
      {"null", "invalid type: null, expected struct Who at line 1 column 4"},
      {R"("who")", "invalid type: string \"who\", expected struct Who at line 1 column 5"},
      {"17", "invalid type: integer `17`, expected struct Who at line 1 column 2"},
      {" true", "invalid type: boolean `true`, expected struct Who at line 1 column 5"},
      {"", "EOF while parsing a value at line 1 column 0"},
      {"  \n ", "EOF while parsing a value at line 2 column 1"},
      {"\xEF\xBB\xBF{}", "expected value at line 1 column 1"},
      {R"({"id":1,"name":"x"} x)", "trailing characters at line 1 column 21"},
      {R"({"id":1,"name":"x"}{})", "trailing characters at line 1 column 20"},
      {"{\"id\":1,\"name\":\"x\"} \n\t\r", ""},
      {"{\n  \"id\": 1,\n  \"nam\": \"x\"\n}", "missing field `name` at line 4 column 1"},
  });
}

TEST(ReadRecord, UnknownKeysAreSkippedWhole) {
  expect_text_cases<Who>({
      {R"({"x":{"a":[1,{"b":"]}\"["}],"c":null},"id":1,"name":"x"})", ""},
      {R"({"x":[[[]],{},"}"],"id":1,"name":"x"})", ""},
      {R"({"x":-1.5e-3,"y":true,"z":"\ud800","id":1,"name":"x"})", ""},
      // Still checked for being well formed.
      {R"({"x":[1,2,},"id":1,"name":"x"})", "expected value at line 1 column 11"},
      {R"({"x":{"a" 1},"id":1,"name":"x"})", "expected `:` at line 1 column 11"},
      {R"({"x":{"a":1,},"id":1,"name":"x"})", "key must be a string at line 1 column 13"},
      {R"({"x":[1 2],"id":1,"name":"x"})", "expected `,` or `]` at line 1 column 9"},
      {R"({"x":01})", "invalid number at line 1 column 7"},
      {R"({"x":1.})", "invalid number at line 1 column 8"},
      {R"({"x":-})", "invalid number at line 1 column 7"},
      {R"({"x":"\q"})", "invalid escape at line 1 column 8"},
      {"{\"x\":\"a\x01\"}",
       "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 7"},
      {R"({"x":[1,{"y":)", "EOF while parsing a value at line 1 column 13"},
      {R"({"x":[1)", "EOF while parsing a list at line 1 column 7"},
      {R"({"x":nul})", "expected ident at line 1 column 9"},
  });
}

TEST(ReadRecord, SkippedValuesDoNotCountTowardTheNestingLimit) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  auto who = json::read<Who>(R"({"x":)" + deep + R"(,"id":1,"name":"x"})");
  ASSERT_TRUE(who) << who.error().text();
  auto unclosed = json::read<Who>(R"({"x":)" + std::string(100000, '['));
  ASSERT_FALSE(unclosed);
  EXPECT_EQ(unclosed.error().message(), "EOF while parsing a list");
}

TEST(ReadRecord, NestingLimit) {
  const auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  EXPECT_TRUE(json::parse(nested(127)));
  auto deep = json::parse(nested(128));
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().text(), "recursion limit exceeded at line 1 column 128");
  auto huge = json::parse(std::string(1000000, '['));
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error().text(), "recursion limit exceeded at line 1 column 128");
  // Records count too: a list of 126 lists holding a record is 128 levels.
  auto list = json::read<std::vector<std::vector<Who>>>("[[[1,\"x\"]]]");
  EXPECT_TRUE(list);
  EXPECT_FALSE(json::read<Who>(std::string(200, '[')));
}

TEST(ReadRecord, PollArrayFormTakesDefaultsUntilTheFirstFieldWithout) {
  expect_text_cases<Poll>({
      // The two defaulted flags before `author` take their defaults: position 4, not 2.
      {R"([1,"q"])", "invalid length 4, expected struct PollCard with 9 elements at line 1 column 7"},
      {R"([1,"q",true])", "invalid length 4, expected struct PollCard with 9 elements at line 1 column 12"},
      {R"([1])", "invalid length 1, expected struct PollCard with 9 elements at line 1 column 3"},
      {R"([1,"q",true,false,[2,"a"]])", ""},
      {R"([1,"q",true,false,[2,"a"],true,["o"],[[3,"b"]],[0,1]])", ""},
      {R"([1,"q",true,false,[2,"a"],true,["o"],[[3,"b"]],[0,1],5])",
       "trailing characters at line 1 column 54"},
      {R"({"id":1,"question":"q","author":{"id":2,"name":"a"}})", ""},
      {R"({"id":1,"question":"q","author":{"id":2}})", "missing field `name` at line 1 column 40"},
      // The first missing required field in declared order is reported.
      {R"({"author":[2,"a"]})", "missing field `id` at line 1 column 18"},
      {R"({"id":1,"multiple":null,"question":"q","author":[2,"a"]})",
       "invalid type: null, expected a boolean at line 1 column 23"},
  });
  auto full = json::read<Poll>(R"([1,"q",true,false,[2,"a"],true,["o"],[[3,"b"]],[0,1]])");
  ASSERT_TRUE(full);
  EXPECT_TRUE(full->multiple);
  EXPECT_TRUE(full->may_close);
  EXPECT_EQ(full->voters.at(0).name, "b");
  EXPECT_EQ(full->chosen, (std::vector<std::uint64_t>{0, 1}));
  auto short_form = json::read<Poll>(R"([1,"q",true,false,[2,"a"]])");
  ASSERT_TRUE(short_form);
  EXPECT_FALSE(short_form->may_close);
  EXPECT_TRUE(short_form->options.empty());
}

TEST(ReadRecord, OptionalFieldAbsentOrNullReadsNone) {
  auto absent = json::read<Fact>(R"({"read_at":"x"})");
  auto null = json::read<Fact>(R"({"read_at":"x","tone":null})");
  ASSERT_TRUE(absent && null);
  EXPECT_EQ(absent->tone, std::nullopt);
  EXPECT_EQ(null->tone, std::nullopt);
  expect_text_cases<Fact>({
      // In the array form an optional field that is not defaulted must be there.
      {R"(["x"])", "invalid length 1, expected struct Fact with 2 elements at line 1 column 5"},
      {R"(["x",null])", ""},
      {R"(["x","busy"])", ""},
  });
}

TEST(ReadRecord, RecordsThatRefuseUnknownKeys) {
  expect_text_cases<Fact>({
      {R"({"read_at":"x","extra":1})",
       "unknown field `extra`, expected `read_at` or `tone` at line 1 column 22"},
      {R"({"read_at":"x","extra" : 1})",
       "unknown field `extra`, expected `read_at` or `tone` at line 1 column 23"},
      {R"({"Tone":null,"read_at":"x"})",
       "unknown field `Tone`, expected `read_at` or `tone` at line 1 column 7"},
  });
  expect_text_cases<Empty>({
      {R"({})", ""},
      {R"([])", ""},
      {R"({"a":1})", "unknown field `a`, there are no fields at line 1 column 4"},
      {R"([1])", "trailing characters at line 1 column 2"},
  });
}

TEST(ReadRecord, RecordsWithTheirOwnDefaults) {
  for (const auto* text : {"{}", "[]", R"({"unknown":[1]})"}) {
    SCOPED_TRACE(text);
    auto s = json::read<Settings>(text);
    ASSERT_TRUE(s) << s.error().text();
    EXPECT_TRUE(s->receipts);
    EXPECT_EQ(s->work_days, 31);
    EXPECT_EQ(s->posting, "anyone");
    EXPECT_EQ(s->status, "");
  }
  auto given = json::read<Settings>(R"(["away",false,3,"admins"])");
  ASSERT_TRUE(given);
  EXPECT_FALSE(given->receipts);
  EXPECT_EQ(given->posting, "admins");
  expect_text_cases<Me>({
      {R"({"id":1})", ""},
      {R"([1])", ""},
      {R"({"id":1,"settings":null})", "invalid type: null, expected struct Settings at line 1 column 23"},
      {R"({"id":1,"settings":[true]})",
       "invalid type: boolean `true`, expected a string at line 1 column 24"},
  });
  auto me = json::read<Me>(R"({"id":1})");
  ASSERT_TRUE(me);
  EXPECT_EQ(me->settings.posting, "anyone");
}

TEST(ReadRecord, ListsAndOptionalsOfRecords) {
  auto list = json::read<std::vector<Who>>(R"([{"id":1,"name":"a"},[2,"b"]])");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[1].name, "b");
  auto none = json::read<std::optional<Who>>(" null ");
  ASSERT_TRUE(none);
  EXPECT_FALSE(*none);
  auto some = json::read<std::optional<Who>>(R"([2,"b"])");
  ASSERT_TRUE(some && *some);
  expect_text_cases<std::vector<Who>>({
      {"[]", ""},
      {"{}", "invalid type: map, expected a sequence at line 1 column 0"},
      {R"([[1,"a"],{"id":2}])", "missing field `name` at line 1 column 17"},
      {R"([[1,"a"],])", "trailing comma at line 1 column 10"},
      {"[[1,\"a\"]\n,\n[2]]", "invalid length 1, expected struct Who with 2 elements at line 3 column 3"},
  });
}

TEST(ReadRecord, CustomFieldCodecs) {
  auto s = json::read<Stamped>(R"({"at":5,"seen":[1,2],"value":[1,"a",null]})");
  ASSERT_TRUE(s) << s.error().text();
  EXPECT_EQ(s->at, Time{5});
  EXPECT_EQ(s->seen, (std::vector<Time>{{1}, {2}}));
  expect_text_cases<Stamped>({
      {R"({"at":"5"})", "invalid type: string \"5\", expected i64 at line 1 column 9"},
      // A failure of the codec without a position takes that of the record around it.
      {R"({"at":5,"value":[{"a":1}]})",
       "a value is a literal or a binding, not an object at line 1 column 26"},
      {R"({"value":[{"a":1}] ,"at":5})",
       "a value is a literal or a binding, not an object at line 1 column 19"},
  });
}

TEST(DescribeDeathTest, AKeyDeclaredTwiceIsAMistake) {
  struct Twice {
    int a = 0;
    int b = 0;
  };
  EXPECT_DEATH(json::Record<Twice>("Twice").required("a", &Twice::a).required("a", &Twice::b),
               "struct Twice: key `a` declared twice");
}
