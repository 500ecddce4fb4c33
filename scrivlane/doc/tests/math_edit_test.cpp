#include <gtest/gtest.h>

#include "scrivlane/doc/math_edit.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/tests/math_dump.h"

namespace scrivlane_doc {
namespace {

using test::dump;
using test::frac;
using test::run;
using Kind = MNode::Script::Kind;

struct Edit {
  const char* name;
  MList nodes;
  MathPos at;
  std::function<MathPos(MList&, const MathPos&)> op;
  const char* tree;
  MathPos caret;
};

MathPos type(MList& n, const MathPos& p) {
  return math_insert_text(n, p, "b", false);
}
MathPos type_normal(MList& n, const MathPos& p) {
  return math_insert_text(n, p, "b", true);
}
MathPos back(MList& n, const MathPos& p) {
  return math_delete_backward(n, p);
}
MathPos del(MList& n, const MathPos& p) {
  return math_delete_forward(n, p);
}
MathPos add_frac(MList& n, const MathPos& p) {
  return math_insert_nodes(n, p, {frac({}, {})});
}
MathPos add_run(MList& n, const MathPos& p) {
  return math_insert_nodes(n, p, {run("y")});
}

TEST(MathEdit, EditsAtTheCaret) {
  const MNode pre = MNode::Script{Kind::Pre, {run("B")}, {run("s")}, {run("S")}};
  const Edit cases[] = {
      {"type into a run", {run("ac")}, {{}, 1}, type, "'abc'", {{}, 2}},
      {"type normal text", {run("ac")}, {{}, 1}, type_normal, "'a' 'b'pn 'c'", {{}, 2}},
      {"type after a fraction", {frac({}, {}), run("x")}, {{}, 1}, type, "frac(;) 'bx'", {{}, 2}},
      {"type before a fraction", {run("x"), frac({}, {})}, {{}, 1}, type, "'xb' frac(;)", {{}, 2}},
      {"type into empty", {}, {{}, 0}, type, "'b'", {{}, 1}},
      {"insert a fraction", {run("x")}, {{}, 1}, add_frac, "'x' frac(;)", {{{1, 0}}, 0}},
      {"insert a run", {run("x")}, {{}, 1}, add_run, "'xy'", {{}, 2}},
      {"backspace empty fraction", {run("x"), frac({}, {})}, {{}, 2}, back, "'x'", {{}, 1}},
      {"backspace filled fraction",
       {frac({run("a")}, {run("cd")})},
       {{}, 1},
       back,
       "frac('a';'cd')",
       {{{0, 1}}, 2}},
      {"backspace unwraps", {run("x"), frac({run("a")}, {run("b")})}, {{{1, 0}}, 0}, back, "'xab'", {{}, 1}},
      {"backspace a character", {run("x\u00B2y")}, {{}, 2}, back, "'xy'", {{}, 1}},
      {"backspace in pre base", {pre}, {{{0, 0}}, 0}, back, "pre('s';'S';'B')", {{{0, 2}}, 1}},
      {"backspace at the start", {run("x")}, {{}, 0}, back, "'x'", {{}, 0}},
      {"delete to denominator",
       {frac({run("a")}, {run("b")})},
       {{{0, 0}}, 1},
       del,
       "frac('a';'b')",
       {{{0, 1}}, 0}},
      {"delete past fraction", {frac({run("a")}, {run("b")})}, {{{0, 1}}, 1}, del, "frac('a';'b')", {{}, 1}},
      {"delete empty fraction", {run("x"), frac({}, {})}, {{{1, 0}}, 0}, del, "'x'", {{}, 1}},
      {"delete enters", {frac({run("a")}, {})}, {{}, 0}, del, "frac('a';)", {{{0, 0}}, 0}},
      {"delete a character", {run("ab"), run("c")}, {{}, 1}, del, "'ac'", {{}, 1}},
  };
  for (const Edit& c : cases) {
    SCOPED_TRACE(c.name);
    MList nodes = c.nodes;
    const MathPos caret = c.op(nodes, c.at);
    EXPECT_EQ(dump(nodes), c.tree);
    EXPECT_EQ(caret, c.caret);
  }
}

TEST(MathEdit, MovesRightAndVertically) {
  const MList f{frac({run("ab")}, {run("cdefg")})};
  EXPECT_EQ(math_move_right(f, {{}, 0}), (MathPos{{{0, 0}}, 0}));
  EXPECT_EQ(math_move_right(f, {{{0, 0}}, 2}), (MathPos{{{0, 1}}, 0}));
  EXPECT_EQ(math_move_right(f, {{{0, 1}}, 5}), (MathPos{{}, 1}));
  EXPECT_EQ(math_move_right(f, {{}, 1}), std::nullopt);
  EXPECT_EQ(math_move_vertical(f, {{{0, 1}}, 5}, true), (MathPos{{{0, 0}}, 2}));
  EXPECT_EQ(math_move_vertical(f, {{}, 0}, true), std::nullopt);

  // A fraction in the base of a superscript.
  const MList s{MNode::Script{Kind::Sup, {frac({run("a")}, {run("b")})}, {}, {run("22")}}};
  const MathPos num{{{0, 0}, {0, 0}}, 1};
  EXPECT_EQ(math_move_vertical(s, num, false), (MathPos{{{0, 0}, {0, 1}}, 1}));
  EXPECT_EQ(math_move_vertical(s, num, true), (MathPos{{{0, 2}}, 2}));

  const MList m{MNode::Matrix{{{{run("a")}, {run("b")}, {run("c")}}, {{run("d")}}, {}}, {}}};
  EXPECT_EQ(math_move_vertical(m, {{{0, 2}}, 1}, false), (MathPos{{{0, 3}}, 1}));
  EXPECT_EQ(math_move_vertical(m, {{{0, 3}}, 0}, true), (MathPos{{{0, 0}}, 0}));
  EXPECT_EQ(math_move_vertical(m, {{{0, 3}}, 0}, false), std::nullopt);
}

TEST(MathEdit, PlaceholdersWrapAround) {
  // Placeholders A (numerator), B (denominator), C (the sup of a script).
  const MList nodes{frac({}, {}), MNode::Script{Kind::Sup, {run("x")}, {}, {}}};
  const MathPath a{{0, 0}}, b{{0, 1}}, c{{1, 2}};
  EXPECT_EQ(next_placeholder(nodes, b, false), c);
  EXPECT_EQ(next_placeholder(nodes, b, true), a);
  EXPECT_EQ(next_placeholder(nodes, c, false), a);
  EXPECT_EQ(next_placeholder({run("x")}, {}, false), std::nullopt);
}

TEST(MathEdit, CommandNamesAndNumberedEquations) {
  struct C {
    const char* text;
    std::optional<std::size_t> caret;
    const char* after;
  };
  const C cases[] = {{"x\\alpha", 2, "'x\u03B1'"},
                     {"\\alpha1x", std::nullopt, "'\\alpha1x'"},
                     {"\\a-b", std::nullopt, "'\\a-b'"},
                     {"\\", std::nullopt, "'\\'"}};
  for (const C& c : cases) {
    SCOPED_TRACE(c.text);
    MList nodes{run(c.text)};
    const std::size_t end = count_units(nodes);
    const auto caret = math_autocorrect_command(nodes, {{}, end});
    EXPECT_EQ(caret ? std::optional<std::size_t>(caret->off) : std::nullopt, c.caret);
    EXPECT_EQ(dump(nodes), c.after);
  }
  MRun normal = MRun::plain("x\\alpha");
  normal.nor = true;
  MList nor_nodes{normal};
  EXPECT_EQ(math_autocorrect_command(nor_nodes, {{}, 7}), std::nullopt);

  MList numbered{run("E=mc#1")};
  EXPECT_TRUE(wrap_numbered_equation(numbered));
  EXPECT_EQ(dump(numbered), "eqarr('E=mc#1')");
  EXPECT_FALSE(wrap_numbered_equation(numbered));
  MRun nor_mark = MRun::plain("#");
  nor_mark.nor = true;
  MList not_numbered{run("x"), nor_mark, frac({run("#")}, {})};
  EXPECT_FALSE(wrap_numbered_equation(not_numbered));
}

TEST(MathContext, ListsTheActionsAroundTheCaret) {
  MList nodes{MNode::Delim{
      '(', ')', kNoMathChar, true, false, {{MNode::Frac{MNode::Frac::Kind::Skewed, {run("a")}, {}}}}}};
  const MathPos caret{{{0, 0}, {0, 0}}, 0};
  std::vector<std::string> ids;
  for (const MathContextOp& op : math_context_ops(nodes, caret))
    ids.push_back(op.id + "@" + std::to_string(op.level));
  EXPECT_EQ(ids, (std::vector<std::string>{"frac.bar@1", "frac.linear@1", "frac.noBar@1", "remove@1",
                                           "delim.addSeparator@0", "delim.toggleGrow@0", "remove@0"}));
  EXPECT_TRUE(math_context_ops(nodes, {{}, 0}).empty());

  MNode::Nary sum, integral;
  sum.chr = 0x2211;
  EXPECT_EQ(math_context_ops({sum}, {{{0, 2}}, 0})[0].id, "nary.limitsSide");
  EXPECT_EQ(math_context_ops({integral}, {{{0, 2}}, 0})[0].id, "nary.limitsUnder");
  EXPECT_EQ(math_context_ops({integral}, {{{0, 2}}, 0})[0].label, "Change Limit Location to Under-Over");
}

struct Act {
  const char* name;
  MList nodes;
  MathPos at;
  std::size_t level;
  const char* id;
  const char* tree;  // nullptr: the action does not apply
  MathPos caret;
};

TEST(MathContext, CarriesOutActions) {
  std::vector<std::vector<MList>> wide(2, std::vector<MList>(64));
  MNode::EqArr thousand;
  thousand.rows.assign(1000, MList{});
  const Act cases[] = {
      {"remove fraction", {frac({run("a")}, {run("b")})}, {{{0, 1}}, 1}, 0, "remove", "'ab'", {{}, 0}},
      {"remove hidden degree",
       {MNode::Rad{{run("3")}, true, {run("x")}}},
       {{{0, 1}}, 0},
       0,
       "remove",
       "'x'",
       {{}, 0}},
      {"hide degree",
       {MNode::Rad{{run("3")}, false, {run("x")}}},
       {{{0, 0}}, 1},
       0,
       "rad.toggleDegree",
       "sqrt('x')",
       {{{0, 1}}, 0}},
      {"show degree",
       {MNode::Rad{{}, true, {run("x")}}},
       {{{0, 1}}, 1},
       0,
       "rad.toggleDegree",
       "root(;'x')",
       {{{0, 0}}, 0}},
      {"skew", {frac({run("a")}, {})}, {{{0, 0}}, 1}, 0, "frac.skewed", "skewed('a';)", {{{0, 0}}, 1}},
      {"separator",
       {MNode::Delim{'(', ')', kNoMathChar, true, false, {{run("a")}}}},
       {{{0, 0}}, 0},
       0,
       "delim.addSeparator",
       "delim[()|]('a';)",
       {{{0, 1}}, 0}},
      {"delete lone argument",
       {MNode::Delim{'(', ')', kNoMathChar, true, false, {{run("a")}}}},
       {{{0, 0}}, 0},
       0,
       "delim.deleteArgument",
       nullptr,
       {}},
      {"full matrix", {MNode::Matrix{wide, {}}}, {{{0, 3}}, 0}, 0, "matrix.colAfter", "", {{{0, 3}}, 0}},
      {"one column",
       {MNode::Matrix{{{{run("a")}}, {{run("b")}}}, {}}},
       {{{0, 1}}, 1},
       0,
       "matrix.deleteCol",
       "matrix('a';'b')",
       {{{0, 1}}, 0}},
      {"row below",
       {MNode::Matrix{{{{run("a")}, {run("b")}}}, {}}},
       {{{0, 1}}, 0},
       0,
       "matrix.rowBelow",
       "matrix('a'&'b';&)",
       {{{0, 3}}, 0}},
      {"column before",
       {MNode::Matrix{{{{run("a")}, {run("b")}}, {{run("c")}}}, {}}},
       {{{0, 1}}, 0},
       0,
       "matrix.colBefore",
       "matrix('a'&&'b';'c'&)",
       {{{0, 1}}, 0}},
      {"thousand rows", {thousand}, {{{0, 5}}, 0}, 0, "eqarr.rowAbove", "", {{{0, 5}}, 0}},
      {"group flip",
       {MNode::GroupChr{0x23DE, true, {run("x")}}},
       {{{0, 0}}, 0},
       0,
       "group.flip",
       "group\u23DFbot('x')",
       {{{0, 0}}, 0}},
      {"wrong kind", {frac({}, {})}, {{{0, 0}}, 0}, 0, "bar.flip", nullptr, {}},
      {"level too deep", {frac({}, {})}, {{{0, 0}}, 0}, 1, "remove", nullptr, {}},
      {"add sup",
       {MNode::Script{Kind::Sub, {run("x")}, {run("i")}, {}}},
       {{{0, 0}}, 1},
       0,
       "script.addSup",
       "subsup('x';'i';)",
       {{{0, 2}}, 0}},
      {"hide lower",
       {MNode::Nary{0x2211, {}, false, false, false, {run("i")}, {run("n")}, {run("a")}}},
       {{{0, 0}}, 1},
       0,
       "nary.toggleLower",
       "nary\u2211-sub(;'n';'a')",
       {{{0, 2}}, 0}},
  };
  for (const Act& c : cases) {
    SCOPED_TRACE(c.name);
    MList nodes = c.nodes;
    const auto caret = apply_math_context_op(nodes, c.at, c.level, c.id);
    if (!c.tree) {
      EXPECT_EQ(caret, std::nullopt);
      EXPECT_EQ(nodes, c.nodes);
      continue;
    }
    ASSERT_TRUE(caret);
    if (*c.tree)
      EXPECT_EQ(dump(nodes), c.tree);
    else
      EXPECT_EQ(nodes, c.nodes);
    EXPECT_EQ(*caret, c.caret);
  }
}

}  // namespace
}  // namespace scrivlane_doc
