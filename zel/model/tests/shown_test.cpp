#include <gtest/gtest.h>

#include "lib/json/json.h"
#include "zel/model/screen.h"
#include "zel/model/shown.h"

namespace {

using namespace zel_model;

template <class T>
std::expected<T, json::Error> from_copy(std::string_view text) {
  auto buffered = json::parse_buffered(text);
  if (!buffered)
    return std::unexpected(buffered.error());
  return json::from_buffered<T>(*buffered);
}

template <class T>
std::string copy_failure(std::string_view text) {
  auto read = from_copy<T>(text);
  return read ? std::string("read") : read.error().text();
}

constexpr std::string_view kText = R"({"kind":"Text","body":"Hi"})";

std::string node_with(std::string_view more) {
  return fmt::format(R"({{"shown":"node","id":"a","node":{}{}}})", kText, more);
}

TEST(ReadShown, ReadsEachKindInEitherForm) {
  const Shown pending = Shown::Pending{"a"};
  const Shown bare = Shown::Node{"a", Node::Text{"Hi"}, {}, {}, {}, std::nullopt};
  struct Case {
    std::string json;
    Shown expected;
  };
  const Case cases[] = {
      {R"({"shown": "pending", "id": "a"})", pending},
      {R"({"id": "a", "shown": "pending"})", pending},
      {R"(["pending", "a"])", pending},
      {R"({"shown": 1, "id": "a"})", pending},
      {R"({"shown":"rejected","id":"a","reason":"no"})", Shown::Rejected{"a", "no"}},
      {node_with(""), bare},
      {node_with(R"(,"plot":null,"children":[],"x":{"deep":[1]})"), bare},
      {fmt::format(R"(["node","a",{}])", kText), bare},
      {fmt::format(R"([0,"a",{},[],[],[],null])", kText), bare},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto shown = from_copy<Shown>(c.json);
    ASSERT_TRUE(shown) << shown.error().text();
    EXPECT_TRUE(*shown == c.expected);
  }
}

TEST(ReadShown, ReadsWhatTheServerPreparedForTheNode) {
  auto shown = from_copy<Shown>(node_with(R"(,
      "children": [["pending","b"], {"shown":"node","id":"c","node":["Diff","x","y"],
                                     "diff":[{"op":"added","text":"+1"},["changed","same"]]}],
      "prose": [{"block":"paragraph","runs":[{"text":"x","style":"underline"}]},
                ["quote",[["q","italic","https://x"]]],
                {"block":2,"marker":"1.","ordered":true,"runs":[]},
                {"block":"code","language":"c","text":"int"},
                {"block":"blank","x":1}, ["blank"]],
      "plot": {"xs":["a","b"],"ys":[[1,null,2.5]]})"));
  ASSERT_TRUE(shown) << shown.error().text();
  const auto& node = std::get<Shown::Node>(*shown);
  ASSERT_EQ(node.children.size(), 2u);
  EXPECT_TRUE(node.children[0] == Shown(Shown::Pending{"b"}));
  const auto& diff = std::get<Shown::Node>(node.children[1]);
  EXPECT_TRUE(diff.node == Node(Node::Diff{"x", "y"}));
  EXPECT_EQ(diff.diff, (std::vector<DiffLine>{{"added", "+1"}, {"changed", "same"}}));
  const std::vector<Prose> prose = {
      Prose::Paragraph{{{"x", "underline", std::nullopt}}},
      Prose::Quote{{{"q", "italic", "https://x"}}},
      Prose::Item{"1.", true, {}},
      Prose::Code{"c", "int"},
      Prose::Blank{},
      Prose::Blank{},
  };
  EXPECT_TRUE(node.prose == prose);
  ASSERT_TRUE(node.plot);
  EXPECT_EQ(node.plot->xs, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(node.plot->ys, (std::vector<std::vector<std::optional<double>>>{{1.0, std::nullopt, 2.5}}));
}

TEST(ReadShown, RefusesBrokenNodes) {
  struct Case {
    std::string json;
    std::string_view message;
  };
  const Case cases[] = {
      {R"({"shown": "node", "id": "a"})", "missing field `node`"},
      {R"({"id": "a"})", "missing field `shown`"},
      {R"([])", "missing field `shown`"},
      {R"({"shown": "Node", "id": "a"})",
       "unknown variant `Node`, expected one of `node`, `pending`, `rejected`"},
      {R"({"shown": 3, "id": "a"})", "invalid value: integer `3`, expected variant index 0 <= i < 3"},
      {R"({"shown": true, "id": "a"})", "invalid type: boolean `true`, expected variant identifier"},
      {R"({"shown":"pending","shown":"pending","id":"a"})", "duplicate field `shown`"},
      {R"("pending")", "invalid type: string \"pending\", expected internally tagged enum Shown"},
      {node_with(R"(,"children":null)"), "invalid type: null, expected a sequence"},
      {R"({"shown": "rejected", "id": "a", "extra": 1})", "missing field `reason`"},
      {R"(["pending"])", "invalid length 0, expected struct variant Shown::Pending with 1 element"},
      {R"(["pending","a","b"])", "invalid length 2, expected 1 element in sequence"},
      {R"(["node","a"])", "invalid length 1, expected struct variant Shown::Node with 6 elements"},
      {node_with(R"(,"id":"b")"), "duplicate field `id`"},
      {node_with(R"(,"prose":[{"block":"blank"},{"runs":[]}])"), "missing field `block`"},
      {node_with(R"(,"prose":[7])"), "invalid type: integer `7`, expected internally tagged enum Prose"},
      {node_with(R"(,"prose":[{"block":"note"}])"),
       "unknown variant `note`, expected one of `paragraph`, `quote`, `item`, `code`, `blank`"},
      {node_with(R"(,"prose":[{"block":5}])"),
       "invalid value: integer `5`, expected variant index 0 <= i < 5"},
      {node_with(R"(,"prose":[["blank",1]])"), "invalid length 1, expected 0 elements in sequence"},
      {node_with(R"(,"prose":[{"block":2,"marker":"1.","runs":[]}])"), "missing field `ordered`"},
      {node_with(R"(,"prose":[["code","c"]])"),
       "invalid length 1, expected struct variant Prose::Code with 2 elements"},
      {node_with(R"(,"prose":[["paragraph",[{"text":"x"}]]])"), "missing field `style`"},
      {node_with(R"(,"prose":[["paragraph",["x"]]])"), "invalid type: string \"x\", expected struct Run"},
      {node_with(R"(,"diff":[["added"]])"), "invalid length 1, expected struct DiffLine with 2 elements"},
      {node_with(R"(,"plot":{"xs":[],"ys":[["1"]]})"), "invalid type: string \"1\", expected f64"},
      {node_with(R"(,"plot":{"xs":[]})"), "missing field `ys`"},
      {node_with(R"(,"plot":[[],[],1])"), "invalid length 3, expected 2 elements in sequence"},
      {R"({"shown":"node","id":"a","children":[{"shown":"node","id":"b","node":{"kind":"Text"}}],"node":{"kind":"Text","body":""}})",
       "missing field `body`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(copy_failure<Shown>(c.json), c.message);
  }
}

// A card as an automated sender posts it: the tree, its facts and a problem.
constexpr std::string_view kCard = R"({
  "root": {"shown": "node", "id": "top", "node": {"kind": "Panel", "title": "Build", "children": ["s", "w"]},
           "children": [
             {"shown": "node", "id": "s", "node": ["Status", "CPU", {"@": "metric:cpu/15m"}]},
             {"id": "w", "shown": "pending"}
           ]},
  "facts": {"metric:cpu/15m": {"value": 93, "read_at": "12:00", "tone": "alarm"},
            "b": {"value": null, "read_at": "t"}, "a": ["x", "t", {"done": null}]},
  "problems": ["one source did not answer"],
  "unknown": {"skipped": [1, 2]}
})";

void expect_card(const Screen& screen) {
  const auto& top = std::get<Shown::Node>(screen.root);
  EXPECT_TRUE(top.node == Node(Node::Panel{"Build", {"s", "w"}}));
  ASSERT_EQ(top.children.size(), 2u);
  const auto& status = std::get<Node::Status>(std::get<Shown::Node>(top.children[0]).node);
  EXPECT_EQ(status.state.text_in(screen.facts), "93");
  EXPECT_TRUE(std::holds_alternative<Shown::Pending>(top.children[1]));
  std::vector<std::string> names;
  for (const auto& [name, fact] : screen.facts)
    names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "metric:cpu/15m"}));
  EXPECT_EQ(screen.facts.at("metric:cpu/15m").tone, Tone::Alarm);
  EXPECT_EQ(screen.facts.at("a").tone, Tone::Done);
  EXPECT_FALSE(screen.facts.at("b").tone);
  EXPECT_EQ(screen.problems, (std::vector<std::string>{"one source did not answer"}));
}

TEST(ReadWholeScreen, ReadsAWholeCardFromAMessageText) {
  auto screen = json::read<Screen>(kCard);
  ASSERT_TRUE(screen) << screen.error().text();
  expect_card(*screen);
}

TEST(ReadWholeScreen, ReadsTheSameCardFromABufferedCopy) {
  auto screen = from_copy<Screen>(kCard);
  ASSERT_TRUE(screen) << screen.error().text();
  expect_card(*screen);
  EXPECT_TRUE(*screen == json::read<Screen>(kCard).value());
}

TEST(ReadWholeScreen, ArrayFormNeedsRootAndFacts) {
  const std::string root(R"(["pending","r"])");
  auto both = from_copy<Screen>(fmt::format("[{},{{}}]", root));
  ASSERT_TRUE(both) << both.error().text();
  EXPECT_TRUE(both->facts.empty());
  EXPECT_TRUE(both->problems.empty());
  EXPECT_EQ(copy_failure<Screen>(fmt::format("[{}]", root)),
            "invalid length 1, expected struct Screen with 3 elements");
}

TEST(ReadWholeScreen, RefusesBrokenCardsDifferentlyByInput) {
  struct Case {
    std::string json;
    std::string_view from_text;
    std::string_view from_copy;
  };
  const std::string root(R"({"shown":"pending","id":"r"})");
  const auto with_facts = [&root](std::string_view facts) {
    return fmt::format(R"({{"root":{},"facts":{}}})", root, facts);
  };
  const Case cases[] = {
      // A message's root takes the kind's name only; inside a live event an index does too.
      {R"({"root":{"shown":1,"id":"a"},"facts":{}})",
       "invalid type: integer `1`, expected variant identifier at line 1 column 18", "read"},
      {fmt::format(R"({{"root":{}}})", root), "missing field `facts` at line 1 column 37",
       "missing field `facts`"},
      // A failure inside the buffered root takes the position where the root ended.
      {R"({"root":{"shown":"node","id":"a"},"facts":{}})", "missing field `node` at line 1 column 33",
       "missing field `node`"},
      {with_facts(R"({"x":{"value":3,"read_at":"t","note":"x"}})"),
       "unknown field `note`, expected one of `value`, `read_at`, `tone` at line 1 column 81",
       "unknown field `note`, expected one of `value`, `read_at`, `tone`"},
      {with_facts(R"({"x":{"value":3,"read_at":"t","tone":"Alarm"}})"),
       "unknown variant `Alarm`, expected one of `normal`, `done`, `attention`, `alarm`, `busy`, `off` at "
       "line 1 column 89",
       "unknown variant `Alarm`, expected one of `normal`, `done`, `attention`, `alarm`, `busy`, `off`"},
      {with_facts(R"({"x":{"value":3,"read_at":"t","tone":{"alarm":{}}}})"),
       "invalid type: map, expected unit at line 1 column 91", "read"},
      {with_facts(R"({"x":{"value":3,"read_at":"t","tone":{}}})"), "expected value at line 1 column 84",
       "invalid value: map, expected map with a single key"},
      {with_facts(R"({"x":{"value":3,"read_at":"t","tone":2}})"), "expected value at line 1 column 83",
       "invalid type: integer `2`, expected string or map"},
      {with_facts("[]"), "invalid type: sequence, expected a map at line 1 column 45",
       "invalid type: sequence, expected a map"},
      {with_facts(R"({"x":{"value":{"a":1},"read_at":"t"}})"),
       "a value is a literal or a binding, not an object at line 1 column 66",
       "a value is a literal or a binding, not an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto text = json::read<Screen>(c.json);
    EXPECT_EQ(text ? std::string("read") : text.error().text(), c.from_text);
    EXPECT_EQ(copy_failure<Screen>(c.json), c.from_copy);
  }
}

TEST(ReadWholeScreen, ALaterFactOfTheSameNameReplacesTheEarlier) {
  auto screen = json::read<Screen>(R"({"root":["pending","r"],"facts":{
      "b":{"value":1,"read_at":"t"},"a":{"value":2,"read_at":"t"},"b":{"value":3,"read_at":"t"}}})");
  ASSERT_TRUE(screen) << screen.error().text();
  ASSERT_EQ(screen->facts.size(), 2u);
  EXPECT_EQ(screen->facts.begin()->first, "a");
  EXPECT_EQ(screen->facts.at("b").value.text_in(screen->facts), "3");
}

}  // namespace
