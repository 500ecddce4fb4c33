#include <gtest/gtest.h>

#include <set>
#include <span>

#include "lib/json/json.h"
#include "zel/model/node.h"

namespace {

using namespace zel_model;
using core_views_ui::Binding;

std::expected<Node, json::Error> read_node(std::string_view text) {
  auto buffered = json::parse_buffered(text);
  if (!buffered)
    return std::unexpected(buffered.error());
  return json::from_buffered<Node>(*buffered);
}

std::string failure_of(std::string_view text) {
  auto node = read_node(text);
  return node ? std::string("read") : node.error().text();
}

ViewValue num(std::uint64_t n) {
  return ViewValue{ViewValue::Number{n}};
}
ViewValue text(std::string s) {
  return ViewValue{std::move(s)};
}
ViewValue null() {
  return ViewValue{ViewValue::Null{}};
}
ViewValue metric(std::string name, std::string window) {
  return ViewValue{Binding{Binding::Metric{std::move(name), std::move(window)}}};
}

struct Reading {
  std::string_view json;
  Node expected;
};

// Reads each node of a table; gives the kinds read, so a table can show that it covers them all.
std::set<std::size_t> expect_reads(std::span<const Reading> cases) {
  std::set<std::size_t> kinds;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto node = read_node(c.json);
    EXPECT_TRUE(node) << node.error().text();
    if (!node)
      continue;
    EXPECT_TRUE(*node == c.expected);
    kinds.insert(node->index());
  }
  return kinds;
}

TEST(ReadNode, ReadsEveryKind) {
  const Reading cases[] = {
      {R"({"kind":"Text","body":"Hi"})", Node::Text{"Hi"}},
      {R"({"kind":"Heading","text":"Title"})", Node::Heading{"Title", 1, std::nullopt}},
      {R"({"kind":"Heading","text":"T","level":255,"tag":{"@":"metric:cpu/15m"}})",
       Node::Heading{"T", 255, metric("cpu", "15m")}},
      {R"({"kind":"List","items":[]})", Node::List{{}, false}},
      {R"({"kind":"Table","columns":["a","b"],"rows":[[1],[1,"x",null]]})",
       Node::Table{{"a", "b"}, {{num(1)}, {num(1), text("x"), null()}}}},
      {R"({"kind":"Kv","pairs":[["CPU",3]]})", Node::Kv{{{"CPU", num(3)}}}},
      {R"({"kind":"Status","label":"up","state":null})", Node::Status{"up", null()}},
      {R"({"kind":"Chart","chart":{"bar":{}},"series":[{"label":"s","data":[1]},["t",2]]})",
       Node::Chart{ChartStyle::Bar, {{"s", ViewValue{ViewValue::List{num(1)}}}, {"t", num(2)}}}},
      {R"({"kind":"Asset","target":null})", Node::Asset{null()}},
      {R"({"kind":"Effect","verb":"remove","target":"x"})",
       Node::Effect{EffectVerb::Remove, text("x"), "", ""}},
      {R"({"kind":"Diff","before":"a","after":"b"})", Node::Diff{"a", "b"}},
      {R"({"kind":"Approval","subject":"s","actions":["yes","no"]})", Node::Approval{"s", {"yes", "no"}}},
      {R"({"kind":"Field","name":"n","label":"l"})", Node::Field{"n", "l", FieldKind::Text}},
      {R"({"kind":"Field","name":"n","label":"l","input":{"secret":{}}})",
       Node::Field{"n", "l", FieldKind::Secret}},
      {R"({"kind":"Choice","name":"n","label":"l","options":[["a","A"]]})",
       Node::Choice{"n", "l", {{"a", "A"}}}},
      {R"({"kind":"Action","name":"n","label":"l","args":{"b":1,"a":2,"b":3}})",
       Node::Action{"n", "l", {{"a", num(2)}, {"b", num(3)}}, false}},
      {R"({"kind":"Progress","stages":[["build","done"]]})", Node::Progress{{{"build", text("done")}}}},
      {R"({"kind":"Stack","children":[]})", Node::Stack{{}}},
      {R"({"kind":"Details","summary":"s","children":["c"],"open":true})", Node::Details{"s", {"c"}, true}},
      {R"({"kind":"Columns","children":["a","b"]})", Node::Columns{{"a", "b"}}},
      {R"({"kind":"Stats","pairs":[["n",1]]})", Node::Stats{{{"n", num(1)}}}},
      {R"({"kind":"Panel","title":"t","children":[]})", Node::Panel{"t", {}}},
      {R"({"kind":"Toolbar","children":["x"]})", Node::Toolbar{{"x"}}},
      {R"({"kind":"Dialog","label":"l","title":"t","children":[],"values":{"z":"1","a":"2"}})",
       Node::Dialog{"l", "t", {}, false, {{"a", "2"}, {"z", "1"}}}},
      {R"({"kind":"Notice","body":"b","children":[]})", Node::Notice{"b", {}}},
      {R"({"kind":"Widget","title":"t","shape":"donut","items":[]})",
       Node::Widget{"t", "", ChartKind::Donut, {}, ""}},
      {R"({"kind":"Views","views":[["v",["a","b"]]]})", Node::Views{{{"v", {"a", "b"}}}}},
      {R"({"kind":"Criteria","groups":[]})", Node::Criteria{{}}},
      {R"({"kind":"Rows","columns":[],"rows":[{"cells":[]},[[1],"s",["open"]]]})",
       Node::Rows{{}, {{{}, std::nullopt, {}}, {{num(1)}, text("s"), {"open"}}}}},
  };
  EXPECT_EQ(expect_reads(cases).size(), std::variant_size_v<Node::variant>);
}

TEST(ReadNode, TagMayStandAnywhereAndAsAnIndex) {
  const Node hi = Node::Text{"Hi"};
  const Reading cases[] = {
      {R"({"kind":"Text","body":"Hi"})", hi},
      {R"({"body":"Hi","kind":"Text"})", hi},
      {R"({"kind":0,"body":"Hi"})", hi},
      {R"(["Text","Hi"])", hi},
      {R"([0,"Hi"])", hi},
      {R"({"kind":26,"columns":[],"rows":[]})", Node::Rows{}},
  };
  expect_reads(cases);
}

TEST(ReadNode, ArrayFormsLeaveTrailingDefaultsOff) {
  const Reading cases[] = {
      {R"(["Heading","Title",2])", Node::Heading{"Title", 2, std::nullopt}},
      {R"(["Field","n","l"])", Node::Field{"n", "l", FieldKind::Text}},
      {R"(["Effect","change",1])", Node::Effect{EffectVerb::Change, num(1), "", ""}},
      {R"(["Widget","t","u","bars",[]])", Node::Widget{"t", "u", ChartKind::Bars, {}, ""}},
  };
  expect_reads(cases);
}

constexpr std::string_view kAllKinds =
    "one of `Text`, `Heading`, `List`, `Table`, `Kv`, `Status`, `Chart`, `Asset`, `Effect`, "
    "`Diff`, `Approval`, `Field`, `Choice`, `Action`, `Progress`, `Stack`, `Details`, `Columns`, "
    "`Stats`, `Panel`, `Toolbar`, `Dialog`, `Notice`, `Widget`, `Views`, `Criteria`, `Rows`";

TEST(ReadNode, RefusesBrokenFrames) {
  struct Case {
    std::string_view json;
    std::string message;
  };
  const Case cases[] = {
      {R"({"kind":"text","body":"Hi"})", fmt::format("unknown variant `text`, expected {}", kAllKinds)},
      {R"({"kind":"Sparkle","oops":1,"kind":2})",
       fmt::format("unknown variant `Sparkle`, expected {}", kAllKinds)},
      {"null", "invalid type: null, expected internally tagged enum Node"},
      {R"("Text")", "invalid type: string \"Text\", expected internally tagged enum Node"},
      {"12", "invalid type: integer `12`, expected internally tagged enum Node"},
      {R"({"body":"Hi"})", "missing field `kind`"},
      {"[]", "missing field `kind`"},
      {R"({"kind":"Text","kind":"Text","body":"x"})", "duplicate field `kind`"},
      {R"({"kind":27})", "invalid value: integer `27`, expected variant index 0 <= i < 27"},
      {R"({"kind":-1})", "invalid type: integer `-1`, expected variant identifier"},
      {R"({"kind":1.5})", "invalid type: floating point `1.5`, expected variant identifier"},
      {R"({"kind":{"Text":null}})", "invalid type: map, expected variant identifier"},
      {R"({"kind":"Text","body":"x","id":"a"})", "unknown field `id`, expected `body`"},
      {R"({"kind":"Heading","text":"T","level":256})", "invalid value: integer `256`, expected u8"},
      {R"({"kind":"Heading","text":"T","level":-1})", "invalid value: integer `-1`, expected u8"},
      {R"({"kind":"Heading","text":"T","level":2.0})", "invalid type: floating point `2.0`, expected u8"},
      {R"(["Heading"])", "invalid length 0, expected struct variant Node::Heading with 3 elements"},
      {R"(["Text","a","b"])", "invalid length 2, expected 1 element in sequence"},
      {R"({"kind":"List","items":[],"ordered":null})", "invalid type: null, expected a boolean"},
      {R"({"kind":"Kv","pairs":[["CPU"]]})", "invalid length 1, expected a tuple of size 2"},
      {R"({"kind":"Kv","pairs":[["CPU",3,4]]})", "invalid length 3, expected 2 elements in sequence"},
      {R"({"kind":"Kv","pairs":[{"CPU":3}]})", "invalid type: map, expected a tuple of size 2"},
      {R"({"kind":"Chart","chart":"Bar","series":[]})", "unknown variant `Bar`, expected `line` or `bar`"},
      {R"({"kind":"Chart","chart":{"bar":1},"series":[]})", "invalid type: integer `1`, expected unit"},
      {R"({"kind":"Chart","chart":{},"series":[]})", "invalid value: map, expected map with a single key"},
      {R"({"kind":"Chart","chart":{"line":null,"bar":null},"series":[]})",
       "invalid value: map, expected map with a single key"},
      {R"({"kind":"Chart","chart":0,"series":[]})", "invalid type: integer `0`, expected string or map"},
      {R"({"kind":"Effect","verb":"create","target":1,"what":null})",
       "invalid type: null, expected a string"},
      {R"({"kind":"Asset","target":{"a":1}})", "a value is a literal or a binding, not an object"},
      {R"({"kind":"Asset","target":{"@":"nope"}})", "@nope does not name an asset id"},
      {R"({"kind":"Diff","before":"a"})", "missing field `after`"},
      {R"({"kind":"Table"})", "missing field `columns`"},
      {R"({"kind":"Rows","columns":[],"rows":[{"cells":[],"actions":null}]})",
       "invalid type: null, expected a sequence"},
      {R"({"kind":"Rows","columns":[],"rows":["r"]})", "invalid type: string \"r\", expected struct Row"},
      {R"({"kind":"Rows","columns":[],"rows":[{"cells":[],"x":1}]})",
       "unknown field `x`, expected one of `cells`, `sub`, `actions`"},
      {R"({"kind":"Field","name":"n","label":"l","input":"SECRET"})",
       "unknown variant `SECRET`, expected one of `text`, `number`, `secret`, `multiline`, `switch`"},
      {R"({"kind":"Field","name":"n","label":"l","input":null})",
       "invalid type: null, expected string or map"},
      {R"({"kind":"Field","name":"n","label":"l","x":1})",
       "unknown field `x`, expected one of `name`, `label`, `input`"},
      {R"({"kind":"Action","name":"n","label":"l","danger":null})", "invalid type: null, expected a boolean"},
      {R"({"kind":"Action","name":"n","label":"l","args":[]})", "invalid type: sequence, expected a map"},
      {R"({"kind":"Action","name":"n","label":"l","args":{"a":{"b":1}}})",
       "a value is a literal or a binding, not an object"},
      {R"({"kind":"Stack","children":[],"x":1})", "unknown field `x`, expected `children`"},
      {R"({"kind":"Panel","title":"t","children":[],"x":1})",
       "unknown field `x`, expected `title` or `children`"},
      {R"({"kind":"Details"})", "missing field `summary`"},
      {R"({"kind":"Choice","name":"n","name":"n"})", "duplicate field `name`"},
      {R"({"kind":"Choice","name":"n","label":"l","options":[["a"]]})",
       "invalid length 1, expected a tuple of size 2"},
      {R"({"kind":"Choice","name":"n","label":"l","options":[["a","b","c"]]})",
       "invalid length 3, expected 2 elements in sequence"},
      {R"({"kind":"Choice","name":"n","label":"l","options":[["a",1]]})",
       "invalid type: integer `1`, expected a string"},
      {R"({"kind":"Widget","title":"t","items":[]})", "missing field `shape`"},
      {R"({"kind":"Widget","title":"t","shape":"pie","items":[]})",
       "unknown variant `pie`, expected one of `bars`, `donut`, `line`, `value`, `rate`"},
      {R"(["Panel","t"])", "invalid length 1, expected struct variant Node::Panel with 2 elements"},
      {R"(["Widget","t"])", "invalid length 2, expected struct variant Node::Widget with 5 elements"},
      {R"(["Stack",[],[]])", "invalid length 2, expected 1 element in sequence"},
      {R"({"kind":"Views","views":[["v","a"]]})", "invalid type: string \"a\", expected a sequence"},
      {R"({"kind":"Dialog","label":"l","title":"t","children":[],"values":{"a":1}})",
       "invalid type: integer `1`, expected a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(failure_of(c.json), c.message);
  }
}

TEST(ReadNode, NullIsALiteralWhereAValueIsRequiredAndAbsentWhereOptional) {
  auto heading = read_node(R"({"kind":"Heading","text":"T","tag":null})");
  ASSERT_TRUE(heading);
  EXPECT_FALSE(std::get<Node::Heading>(*heading).tag.has_value());
  auto row = read_node(R"({"kind":"Rows","columns":[],"rows":[{"cells":[],"sub":null}]})");
  ASSERT_TRUE(row);
  EXPECT_FALSE(std::get<Node::Rows>(*row).rows.at(0).sub.has_value());
}

// The conversion sees a buffered value as a parsed tree does: a key given twice keeps its last value.
TEST(ReadNode, ValuesSeeRepeatedKeysMerged) {
  auto node = read_node(R"({"kind":"Asset","target":{"@":"nope","@":"team:a"}})");
  ASSERT_TRUE(node) << node.error().text();
  const ViewValue bound{Binding{Binding::Object{"team", "a", std::nullopt}}};
  EXPECT_TRUE(std::get<Node::Asset>(*node).target == bound);
}

}  // namespace
