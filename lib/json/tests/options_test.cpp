// Record options the document form needs: members left out when at their default, enumeration
// spellings read but never written, and unions read straight into the variant when the tag leads.

#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "lib/json/tests/test_util.h"

namespace {

enum class Valign { Top, Justify };

struct Mark {
  std::string name;
  std::optional<std::int64_t> at;
  bool hidden = false;
  std::vector<int> spans;
  bool operator==(const Mark&) const = default;
};
struct Note {
  std::int64_t id = 0;
  std::string text;
  bool operator==(const Note&) const = default;
};
using Item = std::variant<Mark, Note>;

}  // namespace

template <>
const json::Enum<Valign>& json::describe() {
  static const auto e = json::Enum<Valign>("Valign")
                            .value(Valign::Top, "top")
                            .alias(Valign::Justify, "both")
                            .value(Valign::Justify, "justify");
  return e;
}
template <>
const json::Record<Mark>& json::describe() {
  static const auto r = json::Record<Mark>("Mark")
                            .required("name", &Mark::name)
                            .omittable("at", &Mark::at)
                            .omittable("hidden", &Mark::hidden)
                            .defaulted("spans", &Mark::spans)
                            .omit_when([](const Mark& m) { return m.spans.size() < 2; });
  return r;
}
template <>
const json::Record<Note>& json::describe() {
  static const auto r = json::Record<Note>("Note").required("id", &Note::id).defaulted("text", &Note::text);
  return r;
}
template <>
const json::Union<Item>& json::describe() {
  static const auto u =
      json::Union<Item>("Item", "t").variant<Mark>("mark").variant<Note>("note").direct().index_tags();
  return u;
}

namespace {

TEST(RecordOptions, OmittedMembersAreLeftOutAndReadBackAsDefaults) {
  EXPECT_EQ(json::write(Mark{"a", std::nullopt, false, {1}}), R"({"name":"a"})");
  EXPECT_EQ(json::write(Mark{"a", 0, true, {1, 2}}), R"({"name":"a","at":0,"hidden":true,"spans":[1,2]})");
  EXPECT_EQ(*json::read<Mark>(R"({"name":"a"})"), (Mark{"a", std::nullopt, false, {}}));
}

TEST(RecordOptions, AliasesReadButAreNeverWritten) {
  EXPECT_EQ(*json::read<Valign>(R"("both")"), Valign::Justify);
  EXPECT_EQ(json::write(Valign::Justify), R"("justify")");
  auto bad = json::read<Valign>(R"("Both")");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().text(),
            "unknown variant `Both`, expected one of `top`, `both`, `justify` at line 1 column 6");
}

TEST(DirectUnion, LeadingTagReadsStraightIntoTheVariant) {
  fixture::expect_text_cases<Item>({
      {R"({"t":"note","id":1})", ""},
      {R"({"id":1,"t":"note"})", ""},
      {R"(["note",1,"x"])", ""},
      {R"({"t":1,"id":1})", ""},
      {R"({"t":"note","id":"1"})", "invalid type: string \"1\", expected i64 at line 1 column 20"},
      {R"({"t":"note"})", "missing field `id` at line 1 column 12"},
      {R"({"t":"note","id":1,"t":"note"})", "duplicate field `t` at line 1 column 22"},
      // A tag that does not lead: the variant is read from the buffered members, without position.
      {R"({"id":"1","t":"note"})", "invalid type: string \"1\", expected i64"},
      {R"(["note",1,"x",2])", "trailing characters at line 1 column 15"},
      {R"(["note"])", "invalid length 0, expected struct Note with 2 elements at line 1 column 8"},
      {R"({"t":2})", "invalid value: integer `2`, expected variant index 0 <= i < 2 at line 1 column 6"},
      {R"({"t":-1})", "invalid type: integer `-1`, expected variant identifier at line 1 column 7"},
      {"{}", "missing field `t` at line 1 column 2"},
      {"[]", "missing field `t` at line 1 column 2"},
  });
  EXPECT_EQ(std::get<Note>(*json::read<Item>(R"({"t":"note","id":7,"text":"x"})")), (Note{7, "x"}));
}

}  // namespace
