// Internally tagged unions: the tag anywhere, the buffered members, and where failures stand.

#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "lib/json/tests/records.h"
#include "lib/json/tests/test_util.h"

using namespace fixture;

TEST(ReadUnion, TagAnywhereAndBothForms) {
  for (const auto* text :
       {R"({"t":"pinned","message":9})", R"({"message":9,"t":"pinned"})", R"(["pinned",9,null])",
        R"({"t":"pinned","message":9,"who":null,"x":[{"t":1}]})"}) {
    SCOPED_TRACE(text);
    auto live = json::read<Live>(text);
    ASSERT_TRUE(live) << live.error().text();
    ASSERT_TRUE(std::holds_alternative<Pinned>(*live));
    EXPECT_EQ(std::get<Pinned>(*live).message, 9);
    EXPECT_FALSE(std::get<Pinned>(*live).who);
  }
  auto message = json::read<Live>(R"(["message",1,2,[3,"x"],[],"b",5])");
  ASSERT_TRUE(message) << message.error().text();
  EXPECT_EQ(std::get<Message>(*message).author.name, "x");
  EXPECT_TRUE(std::holds_alternative<SpacesChanged>(*json::read<Live>(R"({"t":"spaces-changed","x":1})")));
  EXPECT_TRUE(std::holds_alternative<SpacesChanged>(*json::read<Live>(R"(["spaces-changed"])")));
}

TEST(ReadUnion, Failures) {
  expect_text_cases<Live>({
      {"{}", "missing field `t` at line 1 column 2"},
      {"[]", "missing field `t` at line 1 column 2"},
      {R"({"message":9})", "missing field `t` at line 1 column 13"},
      {R"({"t":1})", "invalid type: integer `1`, expected variant identifier at line 1 column 6"},
      {R"({"t":null})", "invalid type: null, expected variant identifier at line 1 column 9"},
      {R"([1])", "invalid type: integer `1`, expected variant identifier at line 1 column 2"},
      {R"("x")", "invalid type: string \"x\", expected internally tagged enum Live at line 1 column 3"},
      {"5", "invalid type: integer `5`, expected internally tagged enum Live at line 1 column 1"},
      {"x", "expected value at line 1 column 1"},
      {R"({"t":"pinned","t":"pinned"})", "duplicate field `t` at line 1 column 17"},
      {R"({"t":"Typing"})",
       "unknown variant `Typing`, expected one of `message`, `message-deleted`, `pinned`, `spaces-changed` "
       "at line 1 "
       "column 13"},
      {R"({"t":"pinned ","message":9})",
       "unknown variant `pinned `, expected one of `message`, `message-deleted`, `pinned`, `spaces-changed` "
       "at line 1 "
       "column 14"},
      {R"({"t":"pinned","message":9,})", "trailing comma at line 1 column 27"},
      {R"({"t":"pinned" "message":9})", "expected `,` or `}` at line 1 column 15"},
      {R"(["pinned" 9])", "expected `,` or `]` at line 1 column 11"},
      {R"(["pinned",9 null])", "expected `,` or `]` at line 1 column 13"},
      {R"({"t":"pinned","message":9} 1)", "trailing characters at line 1 column 28"},
      // The variant is read from the buffered members: its failures carry no position here.
      {R"(["message-deleted"])",
       "invalid length 0, expected struct variant Live::MessageDeleted with 1 element"},
      {R"(["message-deleted",42,43])", "invalid length 2, expected 1 element in sequence"},
      {R"(["spaces-changed",1])", "invalid length 1, expected 0 elements in sequence"},
      {R"(["pinned",9])", "invalid length 1, expected struct variant Live::Pinned with 2 elements"},
      {R"(["message",1,2,[3,"x"]])",
       "invalid length 4, expected struct variant Live::Message with 6 elements"},
      {R"({"t":"pinned"})", "missing field `message`"},
      {R"({"t":"pinned","message":9,"message":9})", "duplicate field `message`"},
      {R"({"t":"pinned","message":"9"})", "invalid type: string \"9\", expected i64"},
      {R"({"t":"message","thread":1,"id":2,"author":[3,"x"],"body":"b","at":5,"mentions":null})",
       "invalid type: null, expected a sequence"},
      {R"({"t":"pinned","message":5.0})", "invalid type: floating point `5.0`, expected i64"},
      {R"({"t":"pinned","message":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64"},
  });
}

TEST(ReadUnion, FailureInsideARecordTakesTheRecordsPosition) {
  expect_text_cases<Envelope>({
      {R"({"n":1,"event":{"t":"pinned"}})", "missing field `message` at line 1 column 30"},
      {R"({"event":{"t":"pinned"},"n":1})", "missing field `message` at line 1 column 23"},
      {R"({"event":{"t":"pinned"}  ,"n":1})", "missing field `message` at line 1 column 25"},
      {R"({"event":{"t":"x"},"n":1})",
       "unknown variant `x`, expected one of `message`, `message-deleted`, `pinned`, "
       "`spaces-changed` at line 1 column 17"},
      {R"([1,["pinned",1,null]])", ""},
      {R"([1,["pinned"]])",
       "invalid length 0, expected struct variant Live::Pinned with 2 elements at line 1 column 14"},
  });
}

TEST(ReadUnion, WithoutVariants) {
  const json::Union<Live> none("None", "t");
  json::Reader r(R"({"t":"x"})");
  Live out;
  ASSERT_FALSE(none.read(r, out));
  EXPECT_EQ(r.error().text(), "unknown variant `x`, there are no variants at line 1 column 8");
}

TEST(ReadUnion, BufferedMembersCountTowardTheNestingLimit) {
  const std::string head = R"({"t":"pinned","message":9,"x":)";
  const auto nested = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  EXPECT_TRUE(json::read<Live>(head + nested(126) + "}"));
  auto deep = json::read<Live>(head + nested(127) + "}");
  ASSERT_FALSE(deep);
  EXPECT_EQ(deep.error().text(),
            "recursion limit exceeded at line 1 column " + std::to_string(head.size() + 127));
}

TEST(ReadUnion, FromParsedAndBufferedValues) {
  expect_value_cases<Live>({
      {R"({"t":"pinned","message":9})", ""},
      {R"({"t":"pinned","t":"pinned","message":9})", ""},
      {R"({"message":1})", "missing field `t`"},
      {"[]", "missing field `t`"},
      {R"({"t":true})", "invalid type: boolean `true`, expected variant identifier"},
      {"5", "invalid type: integer `5`, expected internally tagged enum Live"},
      {R"({"t":"x"})",
       "unknown variant `x`, expected one of `message`, `message-deleted`, `pinned`, `spaces-changed`"},
      {"[7]", "invalid value: integer `7`, expected variant index 0 <= i < 4"},
      {R"(["pinned",9])", "invalid length 1, expected struct variant Live::Pinned with 2 elements"},
      {R"(["message-deleted",1,2])", "invalid length 2, expected fewer elements in array"},
  });
  expect_value_cases<Live>(
      {
          {R"({"t":"pinned","t":"pinned","message":9})", "duplicate field `t`"},
          {R"(["message-deleted",1,2])", "invalid length 2, expected 1 element in sequence"},
      },
      true);
  auto by_index = json::from_buffered<Live>(*json::parse_buffered("[1,42]"));
  ASSERT_TRUE(by_index) << by_index.error().text();
  EXPECT_EQ(std::get<Deleted>(*by_index).id, 42);
  // The tag member is not a member of the variant's record.
  auto refusing =
      json::from_value<std::vector<Live>>(*json::parse(R"([{"t":"spaces-changed"},["pinned",1,[2,"b"]]])"));
  ASSERT_TRUE(refusing) << refusing.error().text();
  EXPECT_EQ(std::get<Pinned>((*refusing)[1]).who->name, "b");
}

TEST(WriteUnion, TagFirstThenTheVariantsFields) {
  Live live = Pinned{9, Who{2, "b"}};
  EXPECT_EQ(json::write(live), R"({"t":"pinned","message":9,"who":{"id":2,"name":"b"}})");
  auto back = json::read<Live>(json::write(live));
  ASSERT_TRUE(back);
  EXPECT_EQ(std::get<Pinned>(*back).who->id, 2);
  EXPECT_EQ(json::write(Live{SpacesChanged{}}), R"({"t":"spaces-changed"})");
}

namespace {

// A union that holds itself, through a type derived from the variant.
struct Tree;
struct Leaf {
  std::string text;
};
struct Branch {
  std::vector<Tree> children;
};
struct Tree : std::variant<Leaf, Branch> {
  using variant::variant;
};

}  // namespace

template <>
const json::Record<Leaf>& json::describe() {
  static const auto r = json::Record<Leaf>("Leaf").required("text", &Leaf::text).refuse_unknown();
  return r;
}
template <>
const json::Record<Branch>& json::describe() {
  static const auto r = json::Record<Branch>("Branch").defaulted("children", &Branch::children);
  return r;
}
template <>
const json::Union<Tree>& json::describe() {
  static const auto u = json::Union<Tree>("Tree", "shown").variant<Leaf>("leaf").variant<Branch>("branch");
  return u;
}

TEST(ReadUnion, RecursiveUnionThroughADerivedVariant) {
  const std::string text =
      R"({"shown":"branch","children":[{"text":"a","shown":"leaf"},["branch",[["leaf","b"]]]]})";
  auto tree = json::read<Tree>(text);
  ASSERT_TRUE(tree) << tree.error().text();
  const auto& top = std::get<Branch>(*tree);
  ASSERT_EQ(top.children.size(), 2u);
  EXPECT_EQ(std::get<Leaf>(top.children[0]).text, "a");
  EXPECT_EQ(std::get<Leaf>(std::get<Branch>(top.children[1]).children[0]).text, "b");
  EXPECT_EQ(json::write(*tree),
            R"({"shown":"branch","children":[{"shown":"leaf","text":"a"},{"shown":"branch","children":[)"
            R"({"shown":"leaf","text":"b"}]}]})");
  // The tag is no unknown key of a record that refuses them; another key is.
  auto refused = json::read<Tree>(R"({"shown":"leaf","text":"a","x":1})");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "unknown field `x`, expected `text`");
  auto nested = json::read<Tree>(R"(["branch",[{"shown":"leaf"}]])");
  ASSERT_FALSE(nested);
  EXPECT_EQ(nested.error().text(), "missing field `text`");
}

TEST(ReadUnion, DeepRecursionStopsAtTheNestingLimit) {
  // Each branch is two levels: its object and its list of children.
  const auto nested = [](int branches) {
    std::string text;
    for (int i = 0; i < branches; ++i)
      text += R"({"shown":"branch","children":[)";
    text += R"(["leaf","x"])";
    for (int i = 0; i < branches; ++i)
      text += "]}";
    return text;
  };
  auto deepest = json::read<Tree>(nested(63));
  ASSERT_TRUE(deepest) << deepest.error().text();
  auto tree = json::parse(nested(63));
  ASSERT_TRUE(tree);
  EXPECT_TRUE(json::from_value<Tree>(*tree));
  auto too_deep = json::read<Tree>(nested(64));
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error().message(), "recursion limit exceeded");
  EXPECT_FALSE(json::read<Tree>(nested(100000)));
}
