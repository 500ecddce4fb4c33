#include <gtest/gtest.h>

#include "scrivlane/doc/math_buildup.h"
#include "scrivlane/doc/math_edit.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/tests/math_dump.h"

namespace scrivlane_doc {
namespace {

using test::dump;
using test::run;

struct Case {
  const char* name;
  MList before;  // the equation, caret at its end
  bool latex;
  const char* tree;  // after the call
  std::optional<std::size_t> caret;
};

MRun with(const char* text, void (*set)(MRun&)) {
  MRun r = MRun::plain(text);
  set(r);
  return r;
}

TEST(MathBuildUp, BuildsWhatIsCompleteBeforeTheCaret) {
  const MNode red = with("r", [](MRun& r) { r.color = Rgb{255, 0, 0}; });
  const MNode normal = with("t", [](MRun& r) { r.nor = true; });
  const MNode bold = with("b", [](MRun& r) { r.sty = MSty::Bold; });
  const MNode half = MNode::Frac{MNode::Frac::Kind::Bar, {run("1")}, {run("2")}};
  const Case cases[] = {
      {"fraction", {run("a/b")}, false, "frac('a';'b')", 1},
      {"no trigger", {run("ab")}, false, "'ab'", std::nullopt},
      {"open bracket", {run("(a+b")}, false, "'(a+b'", std::nullopt},
      {"closed bracket", {run("(a+b)")}, false, "delim[()]('a+b')", 1},
      {"command in a script", {run("x^\\alpha")}, false, "'x^\\alpha'", std::nullopt},
      {"lone command", {run("\\alpha")}, false, "'\\alpha'", std::nullopt},
      {"open brace", {run("\\frac{a}{b")}, true, "'\\frac{a}{b'", std::nullopt},
      {"latex fraction", {run("\\frac{a}{b}")}, true, "frac('a';'b')", 1},
      {"coloured run limits the span", {red, run("x^2")}, false, "'r' sup('x';'2')", 2},
      {"normal text limits the span", {normal, run("a/b")}, false, "'t'n frac('a';'b')", 2},
      {"bold run is re-read", {bold, run("/c")}, false, "frac('b';'c')", 1},
      {"fraction re-read with new text", {half, run("^3")}, false, "frac('1';sup('2';'3'))", 1},
      {"already built", {half}, false, "frac('1';'2')", std::nullopt},
      {"number mark", {run("x/y#1")}, false, "frac('x';'y') '#1'", 3},
      {"array limits the span",
       {MNode::EqArr{{{run("q")}}}, run("a/b")},
       false,
       "eqarr('q') frac('a';'b')",
       2},
      {"function name", {run("sinx")}, false, "'sinx'", std::nullopt},
      {"function applied", {run("sin x")}, false, "func('sin'p;'x')", 1},
      {"empty", {}, false, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MList nodes = c.before;
    const auto caret = math_build_up(nodes, {{}, count_units(nodes)}, c.latex);
    EXPECT_EQ(dump(nodes), c.tree);
    EXPECT_EQ(caret ? std::optional<std::size_t>(caret->off) : std::nullopt, c.caret);
  }
}

TEST(MathBuildUp, TypingCharacterByCharacter) {
  // What the equation commands do: insert what was typed, and build up once a space ends it.
  MList nodes;
  MathPos caret;
  for (const char* ch : {"a", "/", "b", " ", "+", "x", "^", "2", " ", "=", "c"}) {
    caret = math_insert_text(nodes, caret, ch, false);
    if (std::string_view(ch) != " ")
      continue;
    if (auto built = math_build_up(nodes, caret, false))
      caret = *built;
  }
  EXPECT_EQ(dump(nodes), "frac('a';'b') '+' sup('x';'2') '=c'");
  EXPECT_EQ(math_to_linear(nodes), "a/b+x^2=c");
  EXPECT_TRUE(caret.path.empty());
  EXPECT_EQ(caret.off, count_units(nodes));
}

TEST(MathBuildUp, InsideAStructureAndStaleCarets) {
  MList nodes{MNode::Frac{MNode::Frac::Kind::Bar, {run("a^2")}, {}}};
  const auto caret = math_build_up(nodes, {{{0, 0}}, 3}, false);
  ASSERT_TRUE(caret);
  EXPECT_EQ(*caret, (MathPos{{{0, 0}}, 1}));
  EXPECT_EQ(dump(nodes), "frac(sup('a';'2');)");
  MList split{run("a/b"), run("c")};
  // A stale caret is clamped to the end of the list its first broken step names.
  EXPECT_EQ(math_build_up(split, {{{7, 7}}, 99}, false), (MathPos{{}, 1}));
  EXPECT_EQ(dump(split), "frac('a';'bc')");
}

}  // namespace
}  // namespace scrivlane_doc
