#pragma once
// Table formulas such as =SUM(ABOVE) or =B2*(1+C2)/2: tokens, the syntax tree, the parser,
// and the evaluation against the table the formula stands in.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/engine/cmd_error.h"

namespace scrivlane_engine {

struct FormulaToken {
  struct Number {
    double value = 0;
    bool operator==(const Number&) const = default;
  };
  struct Ident {
    std::string text;
    bool operator==(const Ident&) const = default;
  };
  struct Punct {
    char c = 0;
    bool operator==(const Punct&) const = default;
  };
  struct CmpOp {
    std::string op;
    bool operator==(const CmpOp&) const = default;
  };
  std::variant<Number, Ident, Punct, CmpOp> kind;
  bool operator==(const FormulaToken&) const = default;
};

struct FormulaExpr;
using FormulaBox = std::unique_ptr<FormulaExpr>;

struct FormulaExpr {
  struct Number {
    double value = 0;
  };
  struct CellRef {
    std::string text;
    std::uint32_t row = 0, col = 0;
  };
  struct Range {
    std::uint32_t first_row = 0, first_col = 0, last_row = 0, last_col = 0;
  };
  struct Direction {
    std::uint8_t kind = 0;  // 0 ABOVE, 1 LEFT, 2 RIGHT, 3 BELOW
  };
  struct Neg {
    FormulaBox operand;
  };
  struct Arith {
    FormulaBox left, right;
    char op = '+';
  };
  struct Compare {
    std::string op;
    FormulaBox left, right;
  };
  struct FunctionCall {
    std::string name;
    std::vector<FormulaBox> args;
  };
  std::variant<Number, CellRef, Range, Direction, Neg, Arith, Compare, FunctionCall> node;
};

// The tree as text, for tests and messages: Arith(+, 1, Neg(2)), Range(0:0-3:1), SUM(ABOVE).
std::string describe(const FormulaExpr& e);

struct FormulaParser {
  const std::vector<FormulaToken>& tokens;
  std::size_t position = 0;
  std::size_t depth = 0;
};

CmdResult<FormulaBox> parse_comparison(FormulaParser& p);
CmdResult<FormulaBox> parse_additive(FormulaParser& p);
CmdResult<FormulaBox> parse_multiplicative(FormulaParser& p);
CmdResult<FormulaBox> parse_power(FormulaParser& p);
CmdResult<FormulaBox> parse_unary(FormulaParser& p);
CmdResult<FormulaBox> parse_primary(FormulaParser& p);
CmdResult<> enter_nesting(FormulaParser& p);

// "syntax error: {}".
CmdError formula_syntax_error(std::string_view detail);
// A cell reference such as B4 as a zero-based (row, column); columns A to BK, rows 1 to 32767.
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_cell_ref(std::string_view text);
// The formula's text as tokens (one leading "=" dropped).
CmdResult<std::vector<FormulaToken>> tokenize_formula(std::string_view text);

// Cell values.
struct FormulaContext {
  const scrivlane_doc::Table& table;
  const scrivlane_doc::Document& doc;
  std::optional<std::string> default_lang;
  std::uint64_t lookups = 0;
};
CmdResult<std::optional<double>> formula_cell_value(FormulaContext& ctx, std::size_t row, std::size_t column);
std::optional<double> formula_cell_number(const FormulaContext& ctx, const scrivlane_doc::Cell& cell);

// Evaluates a tree for the cell at (row, grid column) of the table.
CmdResult<double> evaluate_formula(const FormulaExpr& e,
                                   FormulaContext& ctx,
                                   std::size_t row,
                                   std::size_t column);
// The formula command's core: tokens, parse, evaluation, and its messages.
CmdResult<double> run_table_formula(std::string_view text,
                                    const scrivlane_doc::Table& table,
                                    const scrivlane_doc::Document& doc,
                                    std::size_t row,
                                    std::size_t column,
                                    std::optional<std::string> default_lang = std::nullopt);

// The number a text reads as in a language's notation (trimmed; enclosing parentheses make it
// negative); none for anything else.
std::optional<double> is_numeric_text(std::string_view text, std::optional<std::string_view> lang);
// The language in effect at a paragraph's first non-empty run.
std::optional<std::string> para_lang(const scrivlane_doc::StyleSheet& sheet,
                                     const scrivlane_doc::Paragraph& p);
// The paragraphs' texts of a block list joined with line feeds.
std::string blocks_plain_text(const scrivlane_doc::BlockList& blocks);

}  // namespace scrivlane_engine
