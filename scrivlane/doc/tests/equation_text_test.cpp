#include <gtest/gtest.h>

#include "scrivlane/doc/equation_text.h"

namespace scrivlane_doc {
namespace {

MNode run(std::string text,
          std::optional<MSty> sty = std::nullopt,
          MScr scr = MScr::Roman,
          bool nor = false) {
  return MRun{std::move(text), {}, {}, {}, {}, nor, false, sty, scr};
}

TEST(Latex, Runs) {
  struct Case {
    MList nodes;
    std::string_view latex;
  };
  const Case cases[] = {
      {{}, ""},
      {{run("sin", MSty::Plain)}, "\\sin"},
      {{run("sin", MSty::Plain), run("x")}, "\\sin x"},
      {{run("abc", MSty::Plain)}, "\\mathrm{abc}"},
      {{run("12", MSty::Plain)}, "12"},
      {{run("x_1")}, "x\\_1"},
      {{run("v", MSty::Bold)}, "\\mathbf{v}"},
      {{run("R", std::nullopt, MScr::DoubleStruck)}, "\\mathbb{R}"},
      {{run("\xCE\xB1")}, "\\alpha"},
      {{run("\xCE\xB1"
            "x")},
       "\\alpha x"},
      {{run("\xE2\x88\x9A")}, "\xE2\x88\x9A"},
      {{run("a\\b~", std::nullopt, MScr::Roman, true)}, "\\text{a\\backslash{}b\\~}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latex);
    EXPECT_EQ(math_to_latex(c.nodes), c.latex);
  }
}

TEST(Latex, Structures) {
  MNode::Frac frac;
  frac.kind = MNode::Frac::Kind::Linear;
  frac.num = {run("a")};
  frac.den = {run("b")};
  EXPECT_EQ(math_to_latex({frac}), "{a}/{b}");
  MNode::Script pre;
  pre.kind = MNode::Script::Kind::Pre;
  pre.sub = {run("s")};
  pre.sup = {run("t")};
  pre.base = {run("b")};
  EXPECT_EQ(math_to_latex({pre}), "{}_{s}^{t}{b}");
  MNode::Nary integral;
  integral.chr = 0x222B;
  integral.lim_loc = MNode::Nary::LimLoc::SubSup;
  integral.sub = {run("0")};
  integral.sup = {run("1")};
  integral.e = {run("x")};
  EXPECT_EQ(math_to_latex({integral}), "\\int_{0}^{1} {x}");
  integral.chr = 0x2211;
  EXPECT_EQ(math_to_latex({integral}), "\\sum\\nolimits_{0}^{1} {x}");
  MNode::Delim delim;
  delim.sep = kNoMathChar;
  delim.elems = {{run("a")}, {run("b")}};
  EXPECT_EQ(math_to_latex({delim}), "\\left(a\\middle|b\\right)");
  MNode::Matrix m;
  m.rows = {{{run("a")}, {run("b")}}, {{run("c")}, {run("d")}}};
  EXPECT_EQ(math_to_latex({m}), "\\begin{matrix}a&b\\\\c&d\\end{matrix}");
  MNode::EqArr numbered;
  numbered.rows = {{run("E=mc"), run("#(1)")}};
  EXPECT_EQ(math_to_latex({numbered}), "E=mc\\#(1)");
  MNode::GroupChr brace;
  brace.chr = 0x23DF;
  brace.e = {run("x")};
  EXPECT_EQ(math_to_latex({brace}), "\\underbrace{x}");
  MNode::Acc acc;
  acc.chr = 0x304;
  acc.e = {run("x")};
  EXPECT_EQ(math_to_latex({acc}), "\\vec{x}");
  MNode::Lim lim;
  lim.e = {run("lim", MSty::Plain)};
  lim.lim = {run("n\xE2\x86\x92\xE2\x88\x9E")};
  EXPECT_EQ(math_to_latex({lim}), "\\lim _{n\\rightarrow \\infty }");
}

TEST(Latex, DepthLimitKeepsSyntax) {
  MNode n = run("x");
  for (int i = 0; i < 70; ++i) {
    MNode::Frac f;
    f.num = {n};
    n = f;
  }
  const std::string latex = math_to_latex({n});
  EXPECT_EQ(std::count(latex.begin(), latex.end(), '{'), std::count(latex.begin(), latex.end(), '}'));
  EXPECT_EQ(latex.find('x'), std::string::npos);
}

TEST(Keywords, Tables) {
  EXPECT_EQ(math_keywords().size(), 325u);
  EXPECT_EQ(math_function_names().size(), 38u);
  EXPECT_EQ(math_keyword_for(0x2264), "le");
  EXPECT_EQ(latex_delimiter(0x27E8), "\\langle ");
  EXPECT_EQ(latex_delimiter(kNoMathChar), ".");
  EXPECT_TRUE(is_linear_operator(')'));
  EXPECT_FALSE(is_linear_operator('('));
}

}  // namespace
}  // namespace scrivlane_doc
