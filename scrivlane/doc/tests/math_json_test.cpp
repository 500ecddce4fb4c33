#include <gtest/gtest.h>

#include "scrivlane/doc/math_json.h"
#include "scrivlane/doc/math_latex.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/tests/math_dump.h"

namespace scrivlane_doc {
namespace {

TEST(MathJson, NodesAreTaggedByT) {
  MNode::Delim open{'(', kNoMathChar, kNoMathChar, true, false, {{test::run("x")}}};
  EXPECT_EQ(
      json::write(MNode(open)),
      R"({"t":"delim","beg":"(","end":null,"sep":null,"grow":true,"shp_match":false,"elems":[[{"t":"run","text":"x"}]]})");
  auto run = json::read<MNode>(R"({"t":"run","text":"x","color":[255,0,1]})");
  ASSERT_TRUE(run) << run.error().text();
  ASSERT_TRUE(run->get_if<MRun>());
  EXPECT_EQ(run->get_if<MRun>()->color, (Rgb{255, 0, 1}));
  auto frac = json::read<MNode>(R"({"num":[{"t":"run","text":"a"}],"t":"frac","kind":"skewed","den":[]})");
  ASSERT_TRUE(frac) << frac.error().text();
  EXPECT_EQ(test::dump({*frac}), "skewed('a';)");
}

TEST(MathJson, EquationsRoundTrip) {
  MNode::BorderBox box;
  box.hide = {true, false, true, false};
  box.strike = {false, true, false, false};
  box.e = {test::run("z")};
  Math math;
  math.nodes = parse_latex_math(
      "\\sum_{i=1}^{n} \\frac{a_i}{\\sqrt[3]{b}} + \\begin{bmatrix}1&2\\\\3\\end{bmatrix} + "
      "\\overbrace{x}^{k} "
      "\\left|y\\right. + \\hat{q} + \\phantom{p} \\mathbb{R} \\text{ if } "
      "\\begin{array}{lr}u&v\\end{array}");
  math.nodes.push_back(box);
  math.nodes.push_back(MNode::Func{{test::run("sin")}, {test::run("x")}});
  math.nodes.push_back(MNode::Bar{false, {}});
  math.nodes.push_back(MNode::Boxed{{}});
  math.nodes.push_back(MNode::GroupChr{0x23DF, false, {}});
  math.nodes.push_back(MNode::EqArr{{{test::run("a")}, {}}});
  math.jc = 3;
  math.omml = "<m:oMath/>";
  const std::string text = json::write(math);
  auto back = json::read<Math>(text);
  ASSERT_TRUE(back) << back.error().text();
  EXPECT_EQ(*back, math);
  EXPECT_NE(text.find(R"("jc":"right")"), std::string::npos);
  EXPECT_NE(text.find(R"("col_jc":["left","right"])"), std::string::npos);
  EXPECT_NE(text.find(R"("hide":[true,false,true,false])"), std::string::npos);
}

TEST(MathJson, PositionsAndBadInput) {
  auto pos = json::read<MathPos>(R"({"path":[[0,1]],"off":0})");
  ASSERT_TRUE(pos) << pos.error().text();
  EXPECT_EQ(*pos, (MathPos{{{0, 1}}, 0}));
  EXPECT_EQ(json::write(MathPos{{}, 3}), R"({"path":[],"off":3})");
  for (const char* bad :
       {R"({"t":"nope"})", R"({"t":"acc","chr":"ab"})", R"({"t":"borderBox","hide":[true]})",
        R"({"t":"run","text":"x","color":[1,2,300]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(json::read<MNode>(bad));
  }
  EXPECT_FALSE(json::read<Math>(R"({"nodes":[],"jc":"middle"})"));
  // Deeply nested equations stop at the reader's nesting limit instead of overflowing the stack.
  std::string deep;
  for (int i = 0; i < 5000; ++i)
    deep += R"({"t":"boxed","e":[)";
  auto too_deep = json::read<MNode>(deep);
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error().message(), "recursion limit exceeded");
}

TEST(MathJson, EquationSettings) {
  EXPECT_EQ(json::write(MathProps{}),
            R"({"brkBin":"before","brkBinSub":"minusMinus","wrapIndent":72.0,"wrapRight":false})");
  const MathProps all{BrkBin::Repeat, BrkBinSub::PlusMinus, 12.5f, true};
  EXPECT_EQ(json::read<MathProps>(json::write(all)), all);
  struct Case {
    std::string_view json;
    std::optional<MathProps> props;
    std::string_view error_starts;
  };
  const Case cases[] = {
      {"{}", MathProps{}, ""},
      {R"({"wrapRight":true,"brkBin":"after","other":[1]})",
       MathProps{BrkBin::After, BrkBinSub::MinusMinus, 72, true}, ""},
      {R"(["repeat","minusPlus"])", MathProps{BrkBin::Repeat, BrkBinSub::MinusPlus, 72, false}, ""},
      {"[]", MathProps{}, ""},
      {R"({"brkBinSub":"--"})", std::nullopt,
       "unknown variant `--`, expected one of `minusMinus`, `minusPlus`, `plusMinus`"},
      {R"({"brkBin":"before","brkBin":"after"})", std::nullopt, "duplicate field `brkBin`"},
      {R"({"wrapIndent":null})", std::nullopt, "invalid type: null"},
      {R"(["before","minusMinus",1,false,5])", std::nullopt, "trailing characters"},
      {"7", std::nullopt, "invalid type: integer `7`, expected struct MathProps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    const auto got = json::read<MathProps>(c.json);
    if (c.props) {
      ASSERT_TRUE(got) << got.error().text();
      EXPECT_EQ(*got, *c.props);
    } else {
      ASSERT_FALSE(got);
      EXPECT_TRUE(got.error().text().starts_with(c.error_starts)) << got.error().text();
    }
  }
}

}  // namespace
}  // namespace scrivlane_doc

namespace scrivlane_doc {
namespace {

// Each node kind read from text and from a buffered copy (as an equation object holds it), with the keys it
// needs, its defaults and the exact failures.
TEST(MathJson, NodeKindsReadByTheirRules) {
  struct Case {
    std::string_view json, error;       // error empty: read
    std::string_view value_error = {};  // from the buffered copy when it differs
  };
  const Case cases[] = {
      {R"({"text":"x","t":"run"})", ""},
      {R"({"t":0,"text":"x"})", ""},
      {R"({"t":16})", "invalid value: integer `16`, expected variant index 0 <= i < 16"},
      {R"({"t":"Run","text":"x"})",
       "unknown variant `Run`, expected one of `run`, `frac`, `script`, `rad`, `nary`, "
       "`delim`, `func`, `lim`, `acc`, `bar`, `borderBox`, `boxed`, `groupChr`, `eqArr`, "
       "`matrix`, `phant`"},
      {R"({"t":"run"})", "missing field `text`"},
      {R"({"t":"run","text":"x","text":"y"})", "duplicate field `text`"},
      {R"({"t":"run","text":"x","sty":null,"other":[1]})", ""},
      {R"({"t":"run","text":"x","scr":null})", "expected value",
       "invalid type: null, expected string or map"},
      {R"({"t":"run","text":"x","brk":256})", "invalid value: integer `256`, expected u8"},
      {R"({"t":"run","text":"x","color":"#ff0000"})", ""},
      {R"({"t":"frac","num":[],"den":[]})", ""},
      {R"({"t":"frac","num":[]})", "missing field `den`"},
      {R"({"t":"script","base":[]})", "missing field `kind`"},
      {R"({"t":"rad","e":[]})", ""},
      {R"({"t":"nary","chr":"\u2211","e":[]})", ""},
      {R"({"t":"nary","chr":"ab","e":[]})", "invalid value: string \"ab\", expected a character"},
      {R"({"t":"acc","chr":7,"e":[]})", "invalid type: integer `7`, expected a character"},
      {R"({"t":"delim","elems":[]})", ""},
      {R"({"t":"lim","e":[],"lim":[]})", "missing field `upper`"},
      {R"({"t":"borderBox","e":[]})", ""},
      {R"({"t":"borderBox","hide":[true,true,true],"e":[]})",
       "invalid length 3, expected an array of length 4"},
      {R"({"t":"matrix","rows":[[[],[]],[[]]],"col_jc":[{"left":null}]})", ""},
      {R"({"t":"matrix","rows":[],"col_jc":["middle"]})",
       "unknown variant `middle`, expected one of `center`, `left`, `right`"},
      {R"({"t":"phant","e":null})", "invalid type: null, expected a sequence"},
      {R"(["bar",true,[]])", ""},
      {R"(["bar",true])", "invalid length 1, expected struct variant MNode::Bar with 2 elements"},
      {R"(["run"])", "invalid length 0, expected struct MRun with 9 elements"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    auto text = json::read<MNode>(c.json);
    auto value = json::from_buffered<MNode>(*json::parse_buffered(c.json));
    if (c.error.empty()) {
      EXPECT_TRUE(text) << text.error().text();
      EXPECT_TRUE(value) << value.error().text();
      if (text && value)
        EXPECT_EQ(*text, *value);
    } else {
      ASSERT_FALSE(text);
      EXPECT_EQ(text.error().message(), c.error);
      ASSERT_FALSE(value);
      EXPECT_EQ(value.error().message(), c.value_error.empty() ? c.error : c.value_error);
    }
  }
  auto delim = json::read<MNode>(R"({"t":"delim","elems":[]})");
  EXPECT_EQ(json::write(*delim),
            R"({"t":"delim","beg":null,"end":null,"sep":null,"grow":true,"shp_match":false,"elems":[]})");
  auto phant = json::read<MNode>(R"({"t":"phant","e":[]})");
  EXPECT_EQ(json::write(*phant),
            R"({"t":"phant","show":true,"zero_wid":false,"zero_asc":false,"zero_desc":false,"e":[]})");
  EXPECT_EQ(json::write(Math{}), "{}");
  EXPECT_EQ(json::write(Math{{}, "", 0, true}), R"({"linear":true})");
  EXPECT_FALSE(json::read<Math>(R"([[],"",0,false,1])"));
}

// Every equation the readers accept saves and reopens: deep nesting that the readers take in
// must not write a JSON form past the JSON reader's depth limit.
TEST(MathJson, DeepEquationsTheReadersAcceptSaveAndReopen) {
  auto repeat = [](std::string_view part, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += part;
    return out;
  };
  struct Case {
    std::string name;
    MList nodes;
  };
  const Case cases[] = {
      {"42 brackets, linear", parse_linear_math(repeat("(", 42) + "x" + repeat(")", 42))},
      {"63 nested fractions, LaTeX", parse_latex_math(repeat("\\frac{", 63) + "x" + repeat("}{y}", 63))},
      {"32 nested matrices, LaTeX",
       parse_latex_math(repeat("\\begin{matrix}", 32) + "x" + repeat("\\end{matrix}", 32))},
      {"64 brackets, LaTeX", parse_latex_math(repeat("\\left(", 64) + "x" + repeat("\\right)", 64))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_LE(math_json_depth(c.nodes), kMathJsonDepthLimit);
    Math math;
    math.nodes = c.nodes;
    auto back = json::read<Math>(json::write(math));
    ASSERT_TRUE(back) << back.error().text();
    EXPECT_EQ(*back, math);
  }
  // What no longer nests is kept as linear text: nothing is lost.
  EXPECT_NE(math_to_linear(cases[0].nodes).find('x'), std::string::npos);
  // Ordinary nesting is left as it is.
  const MList shallow = parse_linear_math(repeat("(", 10) + "x" + repeat(")", 10));
  MList fitted = shallow;
  fit_math_json_depth(fitted);
  EXPECT_EQ(fitted, shallow);
}

}  // namespace
}  // namespace scrivlane_doc
