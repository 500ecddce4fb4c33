#include <gtest/gtest.h>

#include "scrivlane/doc/math_pos.h"
#include "scrivlane/doc/math_symbols.h"
#include "scrivlane/doc/tests/math_dump.h"

namespace scrivlane_doc {
namespace {

using test::dump;
using test::frac;
using test::run;
using Kind = MNode::Script::Kind;

TEST(MathSlots, VisibleSlotsInCaretOrder) {
  MNode::Rad hidden{{run("3")}, true, {run("x")}};
  MNode::Nary bare;
  bare.sub_hide = bare.sup_hide = true;
  MNode::Matrix m{{{{}, {}}, {{}, {}, {run("z")}}}, {}};
  struct C {
    MNode node;
    std::vector<std::size_t> slots;
  };
  const C cases[] = {
      {frac({}, {}), {0, 1}},
      {MNode::Script{Kind::Sup, {}, {}, {}}, {0, 2}},
      {MNode::Script{Kind::Sub, {}, {}, {}}, {0, 1}},
      {MNode::Script{Kind::SubSup, {}, {}, {}}, {0, 1, 2}},
      {MNode::Script{Kind::Pre, {}, {}, {}}, {1, 2, 0}},
      {hidden, {1}},
      {bare, {2}},
      {m, {0, 1, 2, 3, 4}},
      {MNode::Boxed{}, {0}},
      {run("x"), {}},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(test::dump_node(c.node));
    EXPECT_EQ(visible_slots(c.node), c.slots);
  }
  const MNode matrix = m;
  EXPECT_EQ(matrix.arg(4), &matrix.get_if<MNode::Matrix>()->rows[1][2]);
  EXPECT_EQ(matrix.arg(2), &matrix.get_if<MNode::Matrix>()->rows[1][0]);
  EXPECT_EQ(matrix.arg(5), nullptr);
  EXPECT_EQ(frac({}, {}).arg(2), nullptr);
}

TEST(MathUnits, CountsCharactersAndNodes) {
  EXPECT_EQ(count_units({run("x\u00B2")}), 2u);
  EXPECT_EQ(count_units({run("x\u00B2"), frac({}, {})}), 3u);
  EXPECT_EQ(char_byte_offset("x\u00B2y", 2), 3u);
  EXPECT_EQ(char_byte_offset("ab", 9), 2u);
}

TEST(MathPosClamp, StaleStepsAndOffsets) {
  const MList two_runs{run("ab"), run("c")};
  const MList one_frac{frac({run("x")}, {run("yz")})};
  struct C {
    const MList* nodes;
    MathPos in, out;
  };
  const C cases[] = {
      {&two_runs, {{{5, 0}}, 3}, {{}, 3}},
      {&one_frac, {{{0, 2}}, 0}, {{}, 0}},
      {&two_runs, {{}, 99}, {{}, 3}},
      {&one_frac, {{{0, 1}}, 7}, {{{0, 1}}, 2}},
      {&one_frac, {{{0, 1}, {0, 0}}, 1}, {{{0, 1}}, 0}},
  };
  for (const C& c : cases)
    EXPECT_EQ(MathPos::clamp(*c.nodes, c.in), c.out);
  // A path longer than the walk limit never fails.
  MathPos long_path;
  long_path.path.assign(500, {0, 0});
  EXPECT_TRUE(MathPos::clamp(one_frac, long_path).path.size() <= 1);
}

TEST(MathSplit, SplitsRunsAtUnits) {
  struct C {
    std::size_t at, index;
    const char* tree;
  };
  const C cases[] = {{1, 1, "'x' 'y'"}, {0, 0, "'xy'"}, {2, 1, "'xy'"}};
  for (const C& c : cases) {
    MList l{run("xy")};
    EXPECT_EQ(split_at_unit(l, c.at), c.index);
    EXPECT_EQ(dump(l), c.tree);
  }
  MRun bold = MRun::plain("a\u00B2b");
  bold.sty = MSty::Bold;
  MList l{bold};
  EXPECT_EQ(split_at_unit(l, 2), 1u);
  EXPECT_EQ(dump(l), "'a\u00B2'b 'b'b");
}

TEST(MathNormalize, MergesEqualRunsAndKeepsBreaks) {
  MRun bold = MRun::plain("c");
  bold.sty = MSty::Bold;
  MRun broken = MRun::plain("d");
  broken.brk = 0;
  MList l{run("a"), run(""), run("b"), bold, run("x"), broken, frac({run("p"), run("q")}, {})};
  normalize_math(l, 0);
  EXPECT_EQ(dump(l), "'ab' 'c'b 'x' 'd' frac('pq';)");
}

TEST(MathWalk, TakeContentsAndCollectSlots) {
  EXPECT_EQ(dump(take_node_contents(frac({run("a")}, {run("b")}))), "'a' 'b'");
  EXPECT_EQ(dump(take_node_contents(MNode::Script{Kind::Pre, {run("B")}, {run("s")}, {run("S")}})),
            "'s' 'S' 'B'");
  std::vector<MathPath> slots;
  collect_slots({frac({}, {})}, {}, slots, 0);
  EXPECT_EQ(slots, (std::vector<MathPath>{{}, {{0, 0}}, {{0, 1}}}));
}

TEST(MathCaret, MoveLeftAndLineEdges) {
  const MList f{frac({run("ab")}, {run("cd")})};
  struct C {
    MathPos from;
    std::optional<MathPos> to;
  };
  const C left[] = {
      {{{}, 1}, MathPos{{{0, 1}}, 2}}, {{{{0, 1}}, 0}, MathPos{{{0, 0}}, 2}},
      {{{{0, 0}}, 0}, MathPos{{}, 0}}, {{{{0, 0}}, 2}, MathPos{{{0, 0}}, 1}},
      {{{}, 0}, std::nullopt},
  };
  for (const C& c : left)
    EXPECT_EQ(math_move_left(f, c.from), c.to);
  const MList pre{MNode::Script{Kind::Pre, {run("B")}, {run("s")}, {run("S")}}};
  EXPECT_EQ(math_move_left(pre, {{}, 1}), (MathPos{{{0, 0}}, 1}));

  const MathPos mid{{{0, 0}}, 1};
  const MathPos end_of_num = math_line_edge(f, mid, true);
  EXPECT_EQ(end_of_num, (MathPos{{{0, 0}}, 2}));
  EXPECT_EQ(math_line_edge(f, end_of_num, true), (MathPos{{}, 1}));
  EXPECT_EQ(math_line_edge(f, mid, false), (MathPos{{{0, 0}}, 0}));
  EXPECT_EQ(math_line_edge(f, {{{0, 0}}, 0}, false), (MathPos{{}, 0}));
}

TEST(MathRuns, VisitorStopsBelowTheDepthLimit) {
  MList deep{run("\\")};
  for (int i = 0; i < 70; ++i)
    deep = {MNode::Boxed{std::move(deep)}};
  std::size_t seen = 0;
  for_each_math_run(
      deep, [&](const MRun&) { ++seen; }, 0);
  EXPECT_EQ(seen, 0u);
  EXPECT_FALSE(math_has_backslash(0, deep[0]));
  MList shallow{MNode::Boxed{{run("a\\b")}}};
  for_each_math_run(
      shallow, [&](const MRun&) { ++seen; }, 0);
  EXPECT_EQ(seen, 1u);
  EXPECT_TRUE(math_has_backslash(0, shallow[0]));
}

TEST(MathSymbols, NamesAndStyledLetters) {
  struct C {
    const char* name;
    std::optional<char32_t> ch;
  };
  const C names[] = {{"alpha", 0x03B1},         {"Alpha", 0x0391},
                     {"ALPHA", std::nullopt},   {"le", 0x2264},
                     {"leq", 0x2264},           {"doubleR", 0x211D},
                     {"double7", 0x1D7DF},      {"doubleRx", std::nullopt},
                     {"double", std::nullopt},  {"doubleRR", std::nullopt},
                     {"scriptB", 0x212C},       {"script7", std::nullopt},
                     {"frakturZ", 0x2128},      {"fraktur7", std::nullopt},
                     {"fraktur", std::nullopt}, {"", std::nullopt}};
  for (const C& c : names) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(math_symbol_by_name(c.name), c.ch);
  }
  struct S {
    char32_t in;
    bool bold, italic;
    MScr scr;
    char32_t out;
  };
  const S styled[] = {
      {'A', false, false, MScr::Roman, 'A'},
      {'h', false, true, MScr::Roman, 0x210E},
      {'h', true, true, MScr::Roman, 0x1D489},
      {'B', false, false, MScr::Script, 0x212C},
      {'B', true, false, MScr::Script, 0x1D4D1},
      {'7', true, false, MScr::Roman, 0x1D7D5},
      {'7', false, false, MScr::Script, '7'},
      {0x03B1, true, false, MScr::Roman, 0x1D6C2},
      {0x03B1, true, false, MScr::Fraktur, 0x03B1},
      {0x2202, false, true, MScr::Roman, 0x1D715},
      {'R', false, false, MScr::DoubleStruck, 0x211D},
      {'a', true, true, MScr::SansSerif, 0x1D656},
      {'z', false, false, MScr::Monospace, 0x1D6A3},
      {0x0391, false, true, MScr::Roman, 0x1D6E2},
      {'+', true, true, MScr::Roman, '+'},
  };
  for (const S& s : styled) {
    SCOPED_TRACE(static_cast<int>(s.in));
    EXPECT_EQ(math_styled_char(s.in, s.bold, s.italic, s.scr), s.out);
  }
  EXPECT_FALSE(has_non_alnum_char("abc123"));
  EXPECT_TRUE(has_non_alnum_char("a-b"));
  EXPECT_TRUE(has_non_alnum_char("\u00E9"));
  EXPECT_FALSE(has_non_alnum_char(""));
}

TEST(MathSymbols, EmptySlotsAndRunStyles) {
  const MList nodes{frac({run("x")}, {})};
  EXPECT_EQ(filter_empty_slots(nodes, {{{0, 1}}, {{0, 0}}, {{5, 0}}, {}}), (std::vector<MathPath>{{{0, 1}}}));
  MRun r = MRun::plain("x");
  r.scr = MScr::Script;
  r.sty = MSty::Bold;
  const MList styled = apply_math_run_style({MNode::Boxed{{r}}}, {MSty::Plain, MScr::Roman, false});
  EXPECT_EQ(dump(styled), "boxed('x'pr1)");
  EXPECT_EQ(dump(apply_math_run_style({r}, {std::nullopt, MScr::Fraktur, false})), "'x'br2");
  MNode::Delim open{'(', kNoMathChar, kNoMathChar, true, false, {{}}};
  EXPECT_TRUE(math_has_backslash(0, open));
  EXPECT_FALSE(math_has_backslash(0, MNode::Delim{kNoMathChar, kNoMathChar, kNoMathChar, true, false, {{}}}));
}

}  // namespace
}  // namespace scrivlane_doc
