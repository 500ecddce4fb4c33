#include <gtest/gtest.h>

#include "scrivlane/doc/math_latex.h"
#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/tests/math_dump.h"

namespace scrivlane_doc {
namespace {

using test::dump;
using K = LatexToken::Kind;

std::string tokens(std::string_view text) {
  std::string out;
  for (const LatexToken& t : tokenize_latex(text)) {
    if (!out.empty())
      out += ' ';
    switch (t.kind) {
      case K::GroupOpen:
        out += '{';
        break;
      case K::GroupClose:
        out += '}';
        break;
      case K::Sup:
        out += '^';
        break;
      case K::Sub:
        out += '_';
        break;
      case K::Ampersand:
        out += '&';
        break;
      case K::RowBreak:
        out += "\\\\";
        break;
      case K::Char:
        out += test::chr(t.ch);
        break;
      case K::Command:
        out += "\\" + t.name;
        break;
    }
  }
  return out;
}

TEST(LatexTokens, ModesAndCommands) {
  struct C {
    const char* text;
    const char* tokens;
  };
  const C cases[] = {
      {"\\text{if  x}", "\\text { i f   x }"},
      {"a b", "a b"},
      {"\\text x", "\\text x"},
      {"\\text{a{b}c}", "\\text { a { b } c }"},
      {"a\\", "a"},
      {"\\\\", "\\\\"},
      {"\\{", "\\{"},
      {"\\text {a b} c d", "\\text { a   b } c d"},
      {"x~y", "x \u00A0 y"},
      {"\\, \\;", "\\, \\;"},
  };
  for (const C& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(tokens(c.text), c.tokens);
  }
}

struct Case {
  const char* latex;
  const char* tree;
};

// LaTeX inputs with their trees and their written linear forms.
TEST(LatexInput, Trees) {
  const Case cases[] = {
      {"\\frac12", "frac('1';'2')"},
      {"\\frac{a}", "frac('a';)"},
      {"x^2_1", "subsup('x';'1';'2')"},
      {"^2", "sup(;'2')"},
      {"\\sum_{i=1}^{n} i^2 = 1", "nary\u2211('i=1';'n';sup('i';'2')) '=1'"},
      {"\\sum\\limits_i x", "nary\u2211^-sup('i';;'x')"},
      {"\\left( x \\middle| y \\right.", "delim[(.|]('x';'y')"},
      {"\\sqrt[3]{x}", "root('3';'x')"},
      {"\\sqrt{x}", "sqrt('x')"},
      {"\\sin^2 x", "func(sup('sin'p;'2');'x')"},
      {"\\lim_{x\\to0} f", "func(limlow('lim'p;'x\u21920');'f')"},
      {"\\sin", "'sin'p"},
      {"\\operatorname*{argmax}_x", "limlow('argmax'p;'x')"},
      {"\\operatorname{sgn} x", "func('sgn'p;'x')"},
      {"\\begin{pmatrix}1&2\\\\3&4\\\\\\end{pmatrix}", "delim[()](matrix('1'&'2';'3'&'4'))"},
      {"\\begin{array}{|l|c|}a&b\\end{array}", "matrix('a'&'b'|lc)"},
      {"\\begin{align}a&=b\\\\c&=d\\end{align}", "eqarr('a&=b';'c&=d')"},
      {"\\begin{cases}1&x\\\\0&y\\end{cases}", "delim[{.](eqarr('1&x';'0&y'))"},
      {"\\genfrac{[}{]}{0pt}{}{a}{b}", "delim[[]](nobar('a';'b'))"},
      {"\\genfrac{}{}{1pt}{}{a}{b}", "frac('a';'b')"},
      {"\\genfrac{}{}{0}{}{a}{b}", "frac('a';'b')"},
      {"\\genfrac{}{}{0.0em}{}{a}{b}", "nobar('a';'b')"},
      {"\\binom{n}{k}", "delim[()](nobar('n';'k'))"},
      {"\\tag{3}", "eqarr('# (3)')"},
      {"\\#", "'#'l"},
      {"\\text{a\\ b}", "'a  b'pn"},
      {"\\text\\alpha", "''pn '\u03B1'"},
      {"\\foo", "'\\foo'"},
      {"\\begin{foo}x\\end{foo}", "eqarr('x')"},
      {"a&b", "'a&b'"},
      {"a\\\\b", "'ab'"},
      {"x#1", "eqarr('x#1')"},
      {"\\mathbf{x}+\\mathbb{R}", "'x'b '+' 'R'r3"},
      {"\\hat{x}\\vec v", "acc\u0302('x') acc\u20D7('v')"},
      {"\\overbrace{a+b}^{n}", "limup(group\u23DEtop('a+b');'n')"},
      {"\\underbrace{a}_{k}", "limlow(group\u23DFbot('a');'k')"},
      {"\\overline{x}\\underline{y}", "overbar('x') underbar('y')"},
      {"\\overset{!}{=}", "limup('=';'!')"},
      {"\\boxed{x}\\phantom{y}", "borderbox('x') phant('y')"},
      {"\\textbf{Hi}", "'Hi'bn"},
      {"\\alpha\\to\\infty", "'\u03B1\u2192\u221E'"},
      {"\\big( x \\bigr)", "'(x)'"},
      {"\\left\\{ x \\right\\}", "delim[{}]('x')"},
      {"a\\,b\\!c\\quad d", "'a\u2009bc\u2003d'"},
      {"\\int_0^1 f\\,dx", "nary\u222B('0';'1';'f\u2009dx')"},
      {"}", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latex);
    const MList tree = parse_latex_math(c.latex);
    EXPECT_EQ(dump(tree), c.tree);
  }
}

TEST(LatexInput, WrittenInTheLinearFormat) {
  const Case cases[] = {
      {"\\frac{a+b}{c}", "(a+b)/c"},
      {"\\sqrt[n]{x}", "\u221A(n&x)"},
      {"\\sum_{i=1}^{n} a_i", "\u2211_(i=1)^n\u2592(a_i)"},
      {"\\begin{matrix}a&b\\\\c&d\\end{matrix}", "\u25A0(a&b@c&d)"},
      {"\\left[x\\right]", "[x]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latex);
    const MList tree = parse_latex_math(c.latex);
    EXPECT_EQ(math_to_linear(tree), c.tree);
    EXPECT_EQ(dump(parse_linear_math(math_to_linear(tree))), dump(tree));
  }
}

std::size_t depth_of(const MList& list) {
  std::size_t deepest = 0;
  for (const MNode& n : list) {
    std::visit(
        [&](const auto& k) {
          using T = std::decay_t<decltype(k)>;
          if constexpr (!std::is_same_v<T, MRun>) {
            for (std::size_t s = 0;; ++s) {
              const MList* l = n.arg(s);
              if (!l)
                break;
              deepest = std::max(deepest, 1 + depth_of(*l));
            }
          }
        },
        n.kind);
  }
  return deepest;
}

TEST(LatexInput, LimitsNeverCrash) {
  // The content of the 32nd nested group is dropped with everything after it.
  std::string groups;
  for (int i = 0; i < 31; ++i)
    groups += "{a";
  groups += "{b}";
  for (int i = 0; i < 31; ++i)
    groups += "}";
  groups += "c";
  const MList kept = parse_latex_math(groups);
  EXPECT_EQ(math_to_linear(kept).find('b'), std::string::npos);
  EXPECT_EQ(math_to_linear(kept), std::string(31, 'a'));

  std::string fracs;
  for (int i = 0; i < 5000; ++i)
    fracs += "\\frac{";
  EXPECT_LE(depth_of(parse_latex_math(fracs)), 70u);
  std::string scripts = "x";
  for (int i = 0; i < 5000; ++i)
    scripts += "^x";
  EXPECT_LE(depth_of(parse_latex_math(scripts)), 40u);
  std::string sqrt_opts;
  for (int i = 0; i < 3000; ++i)
    sqrt_opts += "\\sqrt[";
  parse_latex_math(sqrt_opts);
  std::string lefts;
  for (int i = 0; i < 3000; ++i)
    lefts += "\\left(\\begin{matrix}";
  parse_latex_math(lefts);
  std::string huge(30000, 'x');
  const MList long_tree = parse_latex_math(huge);
  ASSERT_EQ(long_tree.size(), 1u);
  EXPECT_EQ(long_tree[0].get_if<MRun>()->text.size(), 20000u);
  for (const char* odd : {"\\", "\\left", "\\right)", "\\begin", "\\end{x}", "\\sqrt[", "}}}}", "&&&", "^_^_",
                          "\\genfrac", "\\operatorname*", "\\tag*", "\\overbrace", "\\text{", "\xC3"})
    parse_latex_math(odd);
}

}  // namespace
}  // namespace scrivlane_doc
