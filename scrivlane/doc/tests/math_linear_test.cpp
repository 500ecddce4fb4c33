#include <gtest/gtest.h>

#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/math_pos.h"
#include "scrivlane/doc/tests/math_dump.h"

namespace scrivlane_doc {
namespace {

using test::dump;
using test::run;

struct Case {
  const char* input;
  const char* tree;
  const char* written;  // what the writer gives back for the tree
};

// Inputs with their trees and written forms; every written form reads back as the same tree.
const Case kCases[] = {
    {"a+b/c", "'a+' frac('b';'c')", "a+b/c"},
    {"(a+b)/c", "frac('a+b';'c')", "(a+b)/c"},
    {"a b/c", "'a' frac('b';'c')", "ab/c"},
    {"x_1^2", "subsup('x';'1';'2')", "x_1^2"},
    {"x^2_1", "subsup('x';'1';'2')", "x_1^2"},
    {"12^2", "'1' sup('2';'2')", "12^2"},
    {"x^12", "sup('x';'12')", "x^12"},
    {"x^2y", "sup('x';'2y')", "x^2y"},
    {"x^-1", "sup('x';'-1')", "x^(-1)"},
    {"sin x", "func('sin'p;'x')", "sin\u2061x"},
    {"sin(x)", "func('sin'p;'x')", "sin\u2061x"},
    {"sin\u2592x", "func('sin'p;'x')", "sin\u2061x"},
    {"sinx", "'sinx'", "sinx"},
    {"lim_(n\u2192\u221E) a_n", "func(limlow('lim'p;'n\u2192\u221E');sub('a';'n'))",
     "lim\u252C(n\u2192\u221E)\u2061(a_n)"},
    {"\u2211_(i=1)^n\u2592a_i", "nary\u2211('i=1';'n';sub('a';'i'))", "\u2211_(i=1)^n\u2592(a_i)"},
    {"\u2211 x", "nary\u2211-sub-sup(;;) 'x'", "\u2211\u2592()x"},
    {"\u221A(3&x)", "root('3';'x')", "\u221A(3&x)"},
    {"\u221Bx", "root('3';'x')", "\u221A(3&x)"},
    {"\u221Ax", "sqrt('x')", "\u221Ax"},
    {"\u25A0(a&b@c&d)", "matrix('a'&'b';'c'&'d')", "\u25A0(a&b@c&d)"},
    {"\u2588(x=1@y=2)", "eqarr('x=1';'y=2')", "\u2588(x=1@y=2)"},
    {"|x|", "delim[||]('x')", "\u251C|x|\u2524"},
    {"a|b", "'a|b'", "a|b"},
    {"\u251C[a,b\u2524", "delim[[.]('a,b')", "\u251C[a,b\u2524"},
    {"E=mc^2#(1)", "eqarr('E=m' sup('c';'2') '#' delim[()]('1'))", "E=mc^2#(1)"},
    {"(a\u2502b)", "delim[()|]('a';'b')", "(a\u2502b)"},
    {"\u3016x\u3017", "delim[..]('x')", "\u3016x\u3017"},
    {"1\u20442", "skewed('1';'2')", "1\u20442"},
    {"1\u00A62", "nobar('1';'2')", "1\u00A62"},
    {"1\u22152", "linear('1';'2')", "1\u22152"},
    {"\u00AFx", "overbar('x')", "\u00AFx"},
    {"\u2581x", "underbar('x')", "\u2581x"},
    {"\u25A1x", "boxed('x')", "\u25A1x"},
    {"\u25ADx", "borderbox('x')", "\u25ADx"},
    {"\u27E1x", "phant('x')", "\u27E1x"},
    {"\u23DE(a+b)", "group\u23DEtop('a+b')", "\u23DE(a+b)"},
    {"a\u0302", "acc\u0302('a')", "a\u0302"},
    {"x\u252Cy", "limlow('x';'y')", "x\u252Cy"},
    {"_a^b\u2592X", "pre('a';'b';'X')", "_a^b\u2592X"},
    {"_a X", "pre('a';;) 'X'", "_a^()\u2592()X"},
    {"a/+", "frac('a';'+')", "a/(+)"},
    {")", "')'", ")"},
    {"", "", ""},
    {"  ", "", ""},
    {"\u2B1A/\u2B1A", "frac(;)", "()/()"},
};

TEST(LinearFormat, ReadsTreesAndWritesThemBack) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.input);
    const MList tree = parse_linear_math(c.input);
    EXPECT_EQ(dump(tree), c.tree);
    const std::string written = math_to_linear(tree);
    EXPECT_EQ(written, c.written);
    // The format has no way to keep a run before a fraction out of its numerator.
    if (std::string_view(c.input) != "a b/c") {
      EXPECT_EQ(dump(parse_linear_math(written)), dump(tree)) << written;
    }
  }
}

TEST(LinearFormat, OperandAndScriptArgumentForms) {
  struct W {
    MList nodes;
    const char* written;
  };
  MRun plain_ab = MRun::plain("ab");
  plain_ab.sty = MSty::Plain;
  MRun plain_sin = MRun::plain("sin");
  plain_sin.sty = MSty::Plain;
  MRun nor_mark = MRun::plain("#");
  nor_mark.nor = true;
  const W cases[] = {
      {{MNode::Script{MNode::Script::Kind::Sup, {run("x")}, {}, {run("2")}}, run("y")}, "x^2 y"},
      {{MNode::Script{MNode::Script::Kind::Sup, {run("x")}, {}, {run("2")}}, run("+")}, "x^2+"},
      {{MNode::Frac{MNode::Frac::Kind::Bar, {run("ab")}, {run("c")}}}, "ab/c"},
      {{MNode::Script{MNode::Script::Kind::Sup, {run("x")}, {}, {plain_ab}}}, "x^(ab)"},
      {{MNode::Script{MNode::Script::Kind::Sup, {run("x")}, {}, {plain_sin}}}, "x^sin"},
      {{MNode::EqArr{{{nor_mark}}}}, "\u2588(#)"},
      {{MNode::Delim{'|', '|', kNoMathChar, true, false, {{run("x")}}}}, "\u251C|x|\u2524"},
      {{MNode::Frac{MNode::Frac::Kind::Bar, {}, {}}}, "()/()"},
  };
  for (const W& w : cases) {
    SCOPED_TRACE(w.written);
    EXPECT_EQ(math_to_linear(w.nodes), w.written);
  }
}

TEST(LinearFormat, NumberMarkOnlyCountsTopLevelMathRuns) {
  MRun nor = MRun::plain("#");
  nor.nor = true;
  EXPECT_TRUE(math_has_number_mark({run("x#1")}));
  EXPECT_FALSE(math_has_number_mark({nor}));
  EXPECT_FALSE(math_has_number_mark({MNode::Frac{MNode::Frac::Kind::Bar, {run("#")}, {}}}));
}

std::size_t depth_of(const MList& list) {
  std::size_t deepest = 0;
  for (const MNode& n : list) {
    const std::size_t slots = slot_count(n);
    for (std::size_t s = 0; s < slots; ++s)
      deepest = std::max(deepest, 1 + depth_of(*n.arg(s)));
  }
  return deepest;
}

TEST(LinearFormat, HostileInputStaysBounded) {
  // Past the character limit the rest is ignored.
  const std::string long_text(20001, 'a');
  const MList long_tree = parse_linear_math(long_text);
  ASSERT_EQ(long_tree.size(), 1u);
  EXPECT_EQ(long_tree[0].get_if<MRun>()->text.size(), 20000u);

  // Brackets nested past the depth limit: the innermost part is the rest of the text as one run.
  const std::string deep = std::string(5000, '(') + "x" + std::string(5000, ')');
  const MList deep_tree = parse_linear_math(deep);
  EXPECT_LE(depth_of(deep_tree), 70u);
  EXPECT_FALSE(math_to_linear(deep_tree).empty());

  // Chains that would nest structures deeper than 32 levels keep their operators as text.
  for (const std::string& chain : {std::string(), std::string("x")}) {
    std::string text = chain;
    for (int i = 0; i < 3000; ++i)
      text += "^a";
    const MList tree = parse_linear_math(text);
    EXPECT_LE(depth_of(tree), 40u);
  }
  std::string fracs = "a";
  for (int i = 0; i < 6000; ++i)
    fracs += "/b";
  EXPECT_LE(depth_of(parse_linear_math(fracs)), 40u);

  // Many structures in one text: parse steps stay bounded and the whole text is kept.
  std::string wide;
  for (int i = 0; i < 2500; ++i)
    wide += "\u221A(\u2211_a^b\u2592\u251C|x|\u2524)";
  const MList wide_tree = parse_linear_math(wide);
  EXPECT_FALSE(wide_tree.empty());

  for (const char* odd :
       {"\u251C\u251C\u251C", "\u2524\u2524", "((((", "))))", "^^^^__", "\u2588(", "\u25A0(((", "|||||",
        "\u221A&&&", "\xFF\xFE\x80", "sin sin sin sin", "lim_lim_lim_"}) {
    SCOPED_TRACE(odd);
    const MList tree = parse_linear_math(odd);
    const std::string written = math_to_linear(tree);
    parse_linear_math(written);
  }
}

}  // namespace
}  // namespace scrivlane_doc
