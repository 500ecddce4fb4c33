#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "lib/json/tests/records.h"

using namespace fixture;

namespace {

struct Case {
  std::string_view json;
  std::string_view error;  // the full text; empty when the reading succeeds
};

template <class T>
void expect_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto got = json::read<T>(c.json);
    if (c.error.empty()) {
      EXPECT_TRUE(got) << got.error().text();
    } else {
      ASSERT_FALSE(got);
      EXPECT_EQ(got.error().text(), c.error);
    }
  }
}

}  // namespace

TEST(ReadRecord, ObjectAndArrayFormsReadAlike) {
  auto a = json::read<Who>(R"({"id":1,"name":"x"})");
  auto b = json::read<Who>(R"([1,"x"])");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->id, b->id);
  EXPECT_EQ(a->name, b->name);
}

TEST(ReadRecord, WhoFailures) {
  expect_cases<Who>({
      {"{}", "missing field `id` at line 1 column 2"},
      {"[]", "invalid length 0, expected struct Who with 2 elements at line 1 column 2"},
      {R"({"ID":1,"name":"x"})", "missing field `id` at line 1 column 19"},
      {R"({"id":1,"name":"x","id":2})", "duplicate field `id` at line 1 column 23"},
      {R"([1,"x",3])", "trailing characters at line 1 column 8"},
      {R"([1,"x",])", "trailing comma at line 1 column 8"},
      {"null", "invalid type: null, expected struct Who at line 1 column 4"},
      {R"({"id":7.0,"name":"x"})", "invalid type: floating point `7.0`, expected i64 at line 1 column 9"},
      {R"({"id":9223372036854775808,"name":"x"})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 25"},
      {R"({"id":1,"name":"x"} x)", "trailing characters at line 1 column 21"},
      {"{\"id\":1,\"name\":\"x\"} \n\t", ""},
  });
}

TEST(ReadRecord, PollLengthNamesFirstNonDefaultedField) {
  expect_cases<Poll>({
      {R"([1,"q"])", "invalid length 4, expected struct PollCard with 9 elements at line 1 column 7"},
  });
}

TEST(ReadRecord, EnumForms) {
  auto a = json::read<Fact>(R"({"read_at":"x","tone":"alarm"})");
  auto b = json::read<Fact>(R"({"read_at":"x","tone":{"alarm":null}})");
  auto c = json::read<Fact>(R"({"read_at":"x","tone":null})");
  ASSERT_TRUE(a && b && c) << (!b ? b.error().text() : "");
  EXPECT_EQ(a->tone, Tone::Alarm);
  EXPECT_EQ(b->tone, Tone::Alarm);
  EXPECT_EQ(c->tone, std::nullopt);
}

TEST(ReadUnion, TagAnywhere) {
  auto a = json::read<Live>(R"({"id":42,"t":"message-deleted"})");
  ASSERT_TRUE(a) << a.error().text();
  EXPECT_EQ(std::get<Deleted>(*a).id, 42);
  auto b = json::read<Live>(R"(["message",1,2,[3,"x"]])");
  ASSERT_FALSE(b);
  EXPECT_EQ(b.error().text(), "invalid length 4, expected struct variant Live::Message with 6 elements");
}

TEST(Write, RecordRoundTrip) {
  Poll p;
  p.id = 3;
  p.question = "q\"\n";
  p.author = {1, "x"};
  const auto text = json::write(p);
  auto back = json::read<Poll>(text);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(back->question, p.question);
  EXPECT_EQ(json::write(*back), text);
}
