#include <gtest/gtest.h>

#include <string>

#include "scrivlane/engine/formula.h"

namespace scrivlane_engine {
namespace {

using scrivlane_doc::BlockList;
using scrivlane_doc::CharProps;
using scrivlane_doc::Document;
using scrivlane_doc::Paragraph;
using scrivlane_doc::Table;

CmdResult<std::string> parse(std::string_view text) {
  auto tokens = tokenize_formula(text);
  if (!tokens)
    return std::unexpected(tokens.error());
  FormulaParser p{*tokens};
  auto tree = parse_comparison(p);
  if (!tree)
    return std::unexpected(tree.error());
  std::string out = describe(**tree);
  if (p.position != tokens->size())
    out += " +leftover";
  return out;
}

std::string repeat(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

TEST(FormulaParser, BuildsTreesWithPrecedenceAndAssociativity) {
  struct Case {
    std::string text, tree;
  };
  const Case cases[] = {
      {"1+2*3", "Arith(+, 1, Arith(*, 2, 3))"},
      {"8/4/2", "Arith(/, Arith(/, 8, 4), 2)"},
      {"2^3^2", "Arith(^, 2, Arith(^, 3, 2))"},
      {"-2^2", "Arith(^, Neg(2), 2)"},
      {"2^-1", "Arith(^, 2, Neg(1))"},
      {"+5", "5"},
      {"--3", "Neg(Neg(3))"},
      {"=(1+2)*3", "Arith(*, Arith(+, 1, 2), 3)"},
      {"SUM()", "SUM()"},
      {"sum(above)", "SUM(Direction(0))"},
      {"b4:a1", "Range(0:0-3:1)"},
      {"A1:B4", "Range(0:0-3:1)"},
      {"BK1", "BK1(0,62)"},
      {"A32767", "A32767(32766,0)"},
      {"TRUE", "TRUE()"},
      {"LEFT", "Direction(1)"},
      {"ABOVE(1)", "ABOVE(1)"},
      {"1<2<3", "Compare(<, 1, 2) +leftover"},
      {"B2*(1+C2)/2", "Arith(/, Arith(*, B2(1,1), Arith(+, 1, C2(1,2))), 2)"},
      {"1 <> 2", "Compare(<>, 1, 2)"},
      {"IF(A1>=2, 1, 0)", "IF(Compare(>=, A1(0,0), 2), 1, 0)"},
      {repeat("(", 32) + "1" + repeat(")", 32), "1"},
      {repeat("-", 32) + "1", repeat("Neg(", 32) + "1" + repeat(")", 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto tree = parse(c.text);
    ASSERT_TRUE(tree) << tree.error().text;
    EXPECT_EQ(*tree, c.tree);
  }
}

TEST(FormulaParser, ReportsSyntaxErrors) {
  struct Case {
    std::string text, error;
  };
  std::string chain = "2";
  for (int i = 0; i < 33; ++i)
    chain += "^2";
  const Case cases[] = {
      {"", "the formula ends too soon"},
      {"(1", "a `(` is missing its `)`"},
      {"*2", "`*` is in the wrong place"},
      {"==1", "`=` is in the wrong place"},
      {"SUM(1,)", "`)` is in the wrong place"},
      {"SUM(1 2)", "`SUM` needs `,` or `)` between its arguments"},
      {"A1:", "a range ends with a cell reference, such as B4"},
      {"A1:5", "a range ends with a cell reference, such as B4"},
      {"A1:XYZ", "`XYZ` isn't a cell reference"},
      {"BL1", "`BL1` isn't a cell reference or a function"},
      {"A0", "`A0` isn't a cell reference or a function"},
      {"A32768", "`A32768` isn't a cell reference or a function"},
      {repeat("(", 33) + "1" + repeat(")", 33), "the formula is nested too deeply"},
      {repeat("-", 33) + "1", "the formula is nested too deeply"},
      {chain, "the formula is nested too deeply"},
      {"1.2.3", "`1.2.3` isn't a number"},
      {"1 # 2", "`#` isn't part of a formula"},
      {std::string(513, '1'), "the formula is longer than 512 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto tree = parse(c.text);
    ASSERT_FALSE(tree) << *tree;
    EXPECT_EQ(tree.error(), CmdError::message("syntax error: " + c.error));
  }
}

Paragraph text_para(std::string_view text, std::optional<std::string> lang = std::nullopt) {
  CharProps props;
  props.lang = std::move(lang);
  return Paragraph::with_text(text, props);
}

void set_cell(Table& t, std::size_t row, std::size_t cell, std::vector<Paragraph> paras) {
  std::vector<scrivlane_doc::BlockRef> blocks;
  for (Paragraph& p : paras)
    blocks.push_back(scrivlane_doc::make_block(std::move(p)));
  t.rows[row].cells[cell].blocks = BlockList(std::move(blocks));
}

// 3 x 3:        A      B       C
//   row 1:      1      2       (3)
//   row 2:      4      x       1.234,5 (German)
//   row 3:      -      -       -
Table sample_table() {
  Table t = Table::with_size(3, 3, 300);
  set_cell(t, 0, 0, {text_para("1")});
  set_cell(t, 0, 1, {text_para("2")});
  set_cell(t, 0, 2, {text_para("(3)")});
  set_cell(t, 1, 0, {text_para(" 4 ")});
  set_cell(t, 1, 1, {text_para("x")});
  set_cell(t, 1, 2, {text_para("1.234,5", "de-DE")});
  return t;
}

TEST(FormulaCells, ValuesByRowAndGridColumn) {
  const Document doc;
  Table t = sample_table();
  t.rows[2].props.gridBefore = 1;
  t.rows[2].cells.resize(1);
  t.rows[2].cells[0].props.span = 2;
  set_cell(t, 2, 0, {text_para("7")});
  FormulaContext ctx{t, doc, std::nullopt};
  struct Case {
    std::size_t row, col;
    std::optional<double> value;
  };
  const Case cases[] = {
      {0, 0, 1},
      {0, 2, -3},
      {1, 0, 4},
      {1, 1, std::nullopt},
      {1, 2, 1234.5},
      {2, 0, std::nullopt},  // skipped by gridBefore
      {2, 1, 7},
      {2, 2, 7},  // one cell spanning two columns
      {3, 0, std::nullopt},
      {0, 3, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.row << "," << c.col);
    auto v = formula_cell_value(ctx, c.row, c.col);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, c.value);
  }
  t.rows[2].cells[0].props.span = 0;  // counts as 1
  EXPECT_EQ(formula_cell_value(ctx, 2, 2).value(), std::nullopt);
}

TEST(FormulaCells, LanguageOfTheFirstNonBlankParagraphDecides) {
  Document doc;
  doc.styles.mut().defaultChr.lang.reset();  // no language from the document defaults
  Table t = Table::with_size(1, 1, 100);
  set_cell(t, 0, 0, {text_para("  "), text_para("1,5"), text_para(" ", "en-US")});
  const scrivlane_doc::Cell& cell = t.rows[0].cells[0];
  FormulaContext german{t, doc, std::string("de-DE")};
  EXPECT_EQ(formula_cell_number(german, cell), std::optional<double>(1.5));
  FormulaContext none{t, doc, std::nullopt};
  EXPECT_EQ(formula_cell_number(none, cell), std::optional<double>(15));
  // A language of the paragraph itself wins over the default.
  set_cell(t, 0, 0, {text_para("1,5", "en-GB")});
  EXPECT_EQ(formula_cell_number(german, t.rows[0].cells[0]), std::optional<double>(15));
}

TEST(FormulaCells, LookupLimitMakesTheFormulaTooComplex) {
  const Document doc;
  const Table t = sample_table();
  FormulaContext ctx{t, doc, std::nullopt};
  for (int i = 0; i < 100'000; ++i)
    ASSERT_TRUE(formula_cell_value(ctx, 0, 0));
  auto one_more = formula_cell_value(ctx, 0, 0);
  ASSERT_FALSE(one_more);
  EXPECT_EQ(one_more.error(), CmdError::message("Formula too complex"));
}

TEST(TableFormula, EvaluatesAgainstTheTable) {
  const Document doc;
  const Table t = sample_table();
  struct Case {
    std::string text;
    std::size_t row, col;
    std::variant<double, std::string> result;
  };
  const Case cases[] = {
      {"=SUM(ABOVE)", 2, 0, 5.0},
      {"=SUM(LEFT)", 0, 2, 3.0},
      {"=A1+B1*2", 2, 2, 5.0},
      {"=AVERAGE(A1:B1)", 2, 2, 1.5},
      {"=ROUND(10/3, 2)", 2, 2, 3.33},
      {"=IF(A2>A1, 10, 20)", 2, 2, 10.0},
      {"=MOD(7, 4)", 2, 2, 3.0},
      {"=C2/100", 2, 2, 12.345},
      {"=1/0", 2, 2, std::string("division by zero")},
      {"=B2+1", 2, 2, std::string("B2 doesn't hold a number")},
      {"=A1:B2", 2, 2,
       std::string("syntax error: a range or ABOVE/LEFT/RIGHT/BELOW needs a function, such as SUM")},
      {"=1 2", 2, 2, std::string("syntax error: unexpected text after the formula")},
      {"=10^400", 2, 2, std::string("the result is not a number")},
      {"=NOPE(1)", 2, 2, std::string("`NOPE` isn't a function")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto v = run_table_formula(c.text, t, doc, c.row, c.col);
    if (const double* want = std::get_if<double>(&c.result)) {
      ASSERT_TRUE(v) << v.error().text;
      EXPECT_NEAR(*v, *want, 1e-9);
    } else {
      ASSERT_FALSE(v) << *v;
      EXPECT_EQ(v.error().text, std::get<std::string>(c.result));
    }
  }
}

TEST(NumericText, ReadsLanguageNotation) {
  struct Case {
    std::string_view text;
    std::optional<std::string_view> lang;
    std::optional<double> value;
  };
  const Case cases[] = {
      {"12", std::nullopt, 12},
      {" 1,234.5 ", "en-US", 1234.5},
      {"1.234,5", "de", 1234.5},
      {"(42)", std::nullopt, -42},
      {"-7", std::nullopt, -7},
      {"abc", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"1.2.3", std::nullopt, std::nullopt},
      {"1,5", "fr_FR", 1.5},
      {"(1,234.50)", "en", -1234.5},
      {"(-5)", std::nullopt, -5},
      {"$ 99", std::nullopt, 99},
      {"12%", std::nullopt, 12},
      {"1.5E3", std::nullopt, 1500},
      {"N/A", std::nullopt, std::nullopt},
      {"1.5", "de-AT", 1.5},
      {"1.500", "de", 1500},
      {"1'234.5", "de-CH", 1234.5},
      {"1 234 K\u010D", "cs", 1234},
      {"1e400", std::nullopt, std::nullopt},
      {"1e", std::nullopt, std::nullopt},
      {"()", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(is_numeric_text(c.text, c.lang), c.value);
  }
}

}  // namespace
}  // namespace scrivlane_engine
