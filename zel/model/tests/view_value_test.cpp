#include <gtest/gtest.h>

#include <map>

#include "lib/json/json.h"
#include "zel/model/view_value.h"

namespace {

using core_views_ui::Binding;
using core_views_ui::parse_binding;
using core_views_ui::Value;

constexpr std::string_view kUuid = "123e4567-e89b-12d3-a456-426614174000";

TEST(ParseBinding, ReadsEachFormAndKeepsItsTextAsKey) {
  struct Case {
    std::string text;
    Binding expected;
  };
  const Case cases[] = {
      {"metric:cpu.load/15m", {Binding::Metric{"cpu.load", "15m"}}},
      {"metric:a_b-c/015h", {Binding::Metric{"a_b-c", "015h"}}},
      {"metric:x/0m", {Binding::Metric{"x", "0m"}}},
      {"team:Ab-9_z.members.count", {Binding::Object{"team", "Ab-9_z", "members.count"}}},
      {"team:x", {Binding::Object{"team", "x", std::nullopt}}},
      {std::string(kUuid), {Binding::Asset{std::string(kUuid), std::nullopt}}},
      {std::string(kUuid) + ".size", {Binding::Asset{std::string(kUuid), "size"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto binding = parse_binding(c.text);
    ASSERT_TRUE(binding) << binding.error();
    EXPECT_EQ(*binding, c.expected);
    EXPECT_EQ(binding->key(), c.text);
  }
}

TEST(ParseBinding, RefusesWithTheFirstFailedCheck) {
  struct Case {
    std::string text;
    std::string message;
  };
  const std::string upper = "123E4567-E89B-12D3-A456-426614174000";
  const Case cases[] = {
      {"metric:cpu", "metric binding @metric:cpu has no window"},
      {"metric:/15m", "metric name in @metric:/15m is not a name"},
      {"metric:CPU/15m", "metric name in @metric:CPU/15m is not a name"},
      {"metric:c/15", "window in @metric:c/15 is not like 15m, 24h or 7d"},
      {"metric:c/m", "window in @metric:c/m is not like 15m, 24h or 7d"},
      {"metric:c/15s", "window in @metric:c/15s is not like 15m, 24h or 7d"},
      {"metric:c/15mm", "window in @metric:c/15mm is not like 15m, 24h or 7d"},
      {"metric:c/1h30m", "window in @metric:c/1h30m is not like 15m, 24h or 7d"},
      {"metric:c/15M", "window in @metric:c/15M is not like 15m, 24h or 7d"},
      {"metric:c/15m/x", "window in @metric:c/15m/x is not like 15m, 24h or 7d"},
      {"metric:c/", "window in @metric:c/ is not like 15m, 24h or 7d"},
      {":x", "kind in @:x is not a kind"},
      {"Team:x", "kind in @Team:x is not a kind"},
      {"team:", "id in @team: is not an id"},
      {"team:a:b", "id in @team:a:b is not an id"},
      {"team:x.", "field in @team:x. is not a field name"},
      {"team:x.Name", "field in @team:x.Name is not a field name"},
      {upper, "@" + upper + " does not name an asset id"},
      {"{" + std::string(kUuid) + "}", "@{" + std::string(kUuid) + "} does not name an asset id"},
      {"123e4567e89b12d3a456426614174000", "@123e4567e89b12d3a456426614174000 does not name an asset id"},
      {"metric", "@metric does not name an asset id"},
      {std::string(kUuid) + ".Size", "field in @" + std::string(kUuid) + ".Size is not a field name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto binding = parse_binding(c.text);
    ASSERT_FALSE(binding);
    EXPECT_EQ(binding.error(), c.message);
  }
}

std::expected<Value, std::string> value_of(std::string_view text) {
  auto tree = json::parse(text);
  if (!tree)
    return std::unexpected(tree.error().text());
  return Value::from_json(*tree);
}

TEST(ViewValueFromJson, RefusesObjectsThatAreNoBinding) {
  for (std::string_view text :
       {R"({"@":1})", R"({"@":"team:x","b":1})", "{}", R"({"a":"team:x"})", R"([1,[{"x":1}]])"}) {
    SCOPED_TRACE(text);
    auto value = value_of(text);
    ASSERT_FALSE(value);
    EXPECT_EQ(value.error(), "a value is a literal or a binding, not an object");
  }
  auto third = value_of(R"([1,2,{"@":"nope"}])");
  ASSERT_FALSE(third);
  EXPECT_EQ(third.error(), "@nope does not name an asset id");
}

TEST(ViewValueFromJson, KeepsLiteralsAndRoundTrips) {
  auto value = value_of(R"([null,true,7,-7,2.5,"@team:x",{"@":"team:x.name"}])");
  ASSERT_TRUE(value) << value.error();
  const auto& list = std::get<Value::List>(value->v);
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[2], Value{Value::Number{std::uint64_t{7}}});
  EXPECT_EQ(list[3], Value{Value::Number{std::int64_t{-7}}});
  EXPECT_EQ(list[5], Value{std::string("@team:x")});
  EXPECT_TRUE(std::holds_alternative<Binding>(list[6].v));
  EXPECT_EQ(Value::from_json(value->to_json()).value(), *value);
}

struct Fact {
  Value value;
};

TEST(ViewValueText, ShowsLiteralsAndLooksBindingsUp) {
  std::map<std::string, Fact> facts;
  facts["metric:cpu/15m"] = Fact{Value{Value::Number{std::uint64_t{42}}}};
  facts["a:x"] = Fact{Value{Binding{Binding::Object{"b", "y", std::nullopt}}}};
  facts["b:y"] = Fact{Value{Binding{Binding::Object{"a", "x", std::nullopt}}}};
  struct Case {
    std::string_view json;
    std::string_view shown;
  };
  const Case cases[] = {
      {"null", "none"},
      {R"([1,"a",[true,null]])", "1, a, true, none"},
      {"[]", ""},
      {"7", "7"},
      {"-7", "-7"},
      {"2.50", "2.5"},
      {"2.0", "2.0"},
      {"1e21", "1e+21"},
      {"1e15", "1000000000000000.0"},
      {"1e16", "1e+16"},
      {"0.00001", "0.00001"},
      {"0.000001", "1e-6"},
      {"1.5e-7", "1.5e-7"},
      {"-0.25", "-0.25"},
      {"0.0", "0.0"},
      {R"({"@":"metric:cpu/15m"})", "42"},
      {R"({"@":"metric:mem/15m"})", ""},
      {R"({"@":"a:x"})", ""},  // facts that bind each other in a cycle show nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto value = value_of(c.json);
    ASSERT_TRUE(value) << value.error();
    EXPECT_EQ(value->text_in(facts), c.shown);
  }
}

}  // namespace
