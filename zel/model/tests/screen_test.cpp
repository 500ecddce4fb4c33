#include "zel/model/screen.h"

#include <gtest/gtest.h>

#include "zel/model/tests/reading.h"

namespace zel_model {
namespace {

using testing::expect_refusals;
using testing::failure_of;

std::string screen_with(std::string_view facts) {
  return std::string(R"({"root":{"shown":"pending","id":"a"},"facts":)") + std::string(facts) + "}";
}

TEST(ReadScreen, ReadsItsRootFactsAndProblems) {
  auto screen = json::read<Screen>(
      R"({"problems":["stale"],"root":{"shown":"node","id":"n","node":{"kind":"Text","body":"x"},
      "children":[["pending","c"]]},"facts":{"b":{"value":1,"read_at":"t1"},"a":["x","t2","alarm"]}})");
  ASSERT_TRUE(screen) << screen.error().text();
  const auto* node = std::get_if<Shown::Node>(&screen->root);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->id, "n");
  ASSERT_EQ(node->children.size(), 1u);
  EXPECT_EQ(std::get<Shown::Pending>(node->children[0]).id, "c");
  ASSERT_EQ(screen->facts.size(), 2u);
  EXPECT_EQ(screen->facts.begin()->first, "a");
  EXPECT_EQ(screen->facts.at("a").tone, Tone::Alarm);
  EXPECT_EQ(screen->facts.at("b").tone, std::nullopt);
  EXPECT_EQ(screen->problems, std::vector<std::string>{"stale"});
}

TEST(ReadScreen, OrdersFactsByteWiseAndKeepsTheLaterOfTwo) {
  auto screen = json::read<Screen>(screen_with(
      R"({"b":{"value":1,"read_at":"1"},"a":{"value":2,"read_at":"2"},"B":{"value":3,"read_at":"3"},
          "ab":{"value":4,"read_at":"4"},"b":{"value":5,"read_at":"5"}})"));
  ASSERT_TRUE(screen) << screen.error().text();
  std::vector<std::string> names;
  for (const auto& [name, fact] : screen->facts)
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "ab", "b"}));
  EXPECT_EQ(screen->facts.at("b").read_at, "5");
}

TEST(ReadScreen, ReadsShortFormsAndEmptyFacts) {
  for (std::string_view text :
       {R"([{"shown":"pending","id":"a"},{}])", R"({"root":["pending","a"],"facts":{}})"}) {
    SCOPED_TRACE(text);
    auto screen = json::read<Screen>(text);
    ASSERT_TRUE(screen) << screen.error().text();
    EXPECT_TRUE(screen->facts.empty());
    EXPECT_TRUE(screen->problems.empty());
    EXPECT_EQ(screen->root, Shown(Shown::Pending{"a"}));
  }
}

TEST(ReadFact, ReadsLiteralsBindingsAndTones) {
  struct Case {
    std::string_view text;
    ScreenValue value;
    std::optional<Tone> tone;
  };
  const Case cases[] = {
      {R"({"value":null,"read_at":"t"})", ScreenValue{}, std::nullopt},
      {R"({"value":"x","read_at":"t","tone":null})", ScreenValue{std::string("x")}, std::nullopt},
      {R"({"value":true,"read_at":"t","tone":{"off":null}})", ScreenValue{true}, Tone::Off},
      {R"(["x","t"])", ScreenValue{std::string("x")}, std::nullopt},
      {R"(["x","t","done"])", ScreenValue{std::string("x")}, Tone::Done},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto fact = json::read<Fact>(c.text);
    ASSERT_TRUE(fact) << fact.error().text();
    EXPECT_EQ(fact->value, c.value);
    EXPECT_EQ(fact->tone, c.tone);
  }
  auto bound = json::read<Fact>(R"({"value":{"@":"metric:cpu/15m"},"read_at":"t"})");
  ASSERT_TRUE(bound) << bound.error().text();
  EXPECT_TRUE(std::holds_alternative<core_views_ui::Binding>(bound->value.v));
}

TEST(ReadScreenRecords, RefuseBrokenInput) {
  const std::string not_a_value = "a value is a literal or a binding, not an object";
  expect_refusals({
      {failure_of<Screen>, R"({"root":{"shown":"pending","id":"a"}})", "missing field `facts`"},
      {failure_of<Screen>, R"({})", "missing field `root`"},
      {failure_of<Screen>, R"({"root":{"shown":"pending","id":"a"},"facts":[]})",
       "invalid type: sequence, expected a map"},
      {failure_of<Screen>, R"([{"shown":"pending","id":"a"}])",
       "invalid length 1, expected struct Screen with 3 elements"},
      {failure_of<Screen>, R"("card")", "invalid type: string \"card\", expected struct Screen"},
      {failure_of<Screen>, R"({"root":{"shown":"Node","id":"a"},"facts":{}})",
       "unknown variant `Node`, expected one of `node`, `pending`, `rejected`"},
      {failure_of<Screen>, R"({"root":{"shown":1,"id":"a"},"facts":{}})",
       "invalid type: integer `1`, expected variant identifier"},
      {failure_of<Screen>, R"({"root":{"id":"a"},"facts":{}})", "missing field `shown`"},
      {failure_of<Screen>, R"({"root":{"shown":"node","id":"a"},"facts":{}})", "missing field `node`"},
      {failure_of<Screen>, screen_with(R"({"x":{"value":1,"read_at":"t","unit":"%"}})").c_str(),
       "unknown field `unit`, expected one of `value`, `read_at`, `tone`"},
      {failure_of<Fact>, R"({"value":1,"read_at":"t","unit":"%"})",
       "unknown field `unit`, expected one of `value`, `read_at`, `tone`"},
      {failure_of<Fact>, R"({"read_at":"t"})", "missing field `value`"},
      {failure_of<Fact>, R"({"value":1})", "missing field `read_at`"},
      {failure_of<Fact>, R"([1])", "invalid length 1, expected struct Fact with 3 elements"},
      {failure_of<Fact>, R"({"value":1,"read_at":"t","tone":"warning"})",
       "unknown variant `warning`, expected one of `normal`, `done`, `attention`, `alarm`, `busy`, `off`"},
      {failure_of<Fact>, R"({"value":1,"read_at":"t","tone":"Alarm"})",
       "unknown variant `Alarm`, expected one of `normal`, `done`, `attention`, `alarm`, `busy`, `off`"},
      {failure_of<Fact>, R"({"value":1,"read_at":"t","tone":3})", "expected value"},
      {failure_of<Fact>, R"({"value":1,"read_at":"t","tone":["off"]})", "expected value"},
      {failure_of<Fact>, R"({"value":1,"read_at":"t","tone":{}})", "expected value"},
      {failure_of<Fact>, R"({"value":1,"read_at":"t","tone":{"off":null,"done":null}})", "expected value"},
      {failure_of<Fact>, R"({"value":1,"read_at":"t","tone":{"off":1}})",
       "invalid type: integer `1`, expected unit"},
      {failure_of<Fact>, R"({"value":{"x":1},"read_at":"t"})", not_a_value},
      {failure_of<Fact>, R"({"value":{"@":"metric:cpu/15m","b":1},"read_at":"t"})", not_a_value},
      {failure_of<Fact>, R"({"value":{"@":5},"read_at":"t"})", not_a_value},
      {failure_of<Fact>, R"({"value":[1,[{"y":2}]],"read_at":"t"})", not_a_value},
  });
}

// A value that reads as JSON but not as a fact's value fails where every other record-level
// failure does: after the fact's closing bracket when that comes next, like a missing field.
TEST(ReadScreen, AValueThatDoesNotConvertIsPlacedLikeOtherRecordFailures) {
  struct Case {
    std::string_view json;
    std::string_view error;
  };
  const Case cases[] = {
      {R"({"read_at":"t","value":{"@":"metric:cpu"}})",
       "metric binding @metric:cpu has no window at line 1 column 42"},
      {R"({"value":{"@":"metric:cpu"} ,"read_at":"t"})",
       "metric binding @metric:cpu has no window at line 1 column 28"},
      {R"({"value":{"x":1} })", "a value is a literal or a binding, not an object at line 1 column 18"},
      {R"({"value":1})", "missing field `read_at` at line 1 column 11"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto fact = json::read<Fact>(c.json);
    ASSERT_FALSE(fact);
    EXPECT_EQ(fact.error().text(), c.error);
  }
}

TEST(ReadScreen, ReadsFromABufferedCopyAlike) {
  auto copy =
      json::parse_buffered(R"({"root":{"shown":1,"id":"a"},"facts":{"f":{"value":2,"read_at":"t"}}})");
  ASSERT_TRUE(copy);
  auto screen = json::from_buffered<Screen>(*copy);
  ASSERT_TRUE(screen) << screen.error().text();
  EXPECT_EQ(screen->root, Shown(Shown::Pending{"a"}));
  auto refused = json::from_buffered<Fact>(*json::parse_buffered(R"({"value":1,"read_at":"t","note":"x"})"));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().text(), "unknown field `note`, expected one of `value`, `read_at`, `tone`");
}

}  // namespace
}  // namespace zel_model
