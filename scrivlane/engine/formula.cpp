#include "scrivlane/engine/formula.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "scrivlane/doc/number_notation.h"
#include "scrivlane/doc/resolve.h"
#include "scrivlane/engine/text_util.h"

// GCC 12 takes the string of an inactive alternative in a moved token variant for
// uninitialised; the tokens are always built whole.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace scrivlane_engine {
namespace {

using Expr = FormulaExpr;
constexpr std::size_t kMaxFormulaBytes = 512;
constexpr std::size_t kMaxNesting = 32;
constexpr std::uint64_t kMaxLookups = 100'000;
constexpr std::uint32_t kMaxGridColumns = 63;

template <class T>
FormulaBox box(T node) {
  return std::make_unique<Expr>(Expr{std::move(node)});
}

const FormulaToken* peek(const FormulaParser& p) {
  return p.position < p.tokens.size() ? &p.tokens[p.position] : nullptr;
}

bool next_is_punct(const FormulaParser& p, char c) {
  const FormulaToken* t = peek(p);
  if (!t)
    return false;
  const auto* punct = std::get_if<FormulaToken::Punct>(&t->kind);
  return punct && punct->c == c;
}

void leave_nesting(FormulaParser& p) {
  if (p.depth > 0)
    --p.depth;
}

std::unexpected<CmdError> syntax(std::string_view detail) {
  return std::unexpected(formula_syntax_error(detail));
}

// A binary level: `operand`, then any number of (one of `ops`, operand), left-associative.
template <class Next>
CmdResult<FormulaBox> left_assoc(FormulaParser& p, std::string_view ops, Next next) {
  auto left = next(p);
  if (!left)
    return left;
  for (;;) {
    const FormulaToken* t = peek(p);
    const auto* punct = t ? std::get_if<FormulaToken::Punct>(&t->kind) : nullptr;
    if (!punct || ops.find(punct->c) == std::string_view::npos)
      return left;
    ++p.position;
    auto right = next(p);
    if (!right)
      return right;
    left = box(Expr::Arith{std::move(*left), std::move(*right), punct->c});
  }
}

}  // namespace

CmdError formula_syntax_error(std::string_view detail) {
  return CmdError::message(fmt::format("syntax error: {}", detail));
}

CmdResult<> enter_nesting(FormulaParser& p) {
  ++p.depth;
  if (p.depth > kMaxNesting)
    return syntax("the formula is nested too deeply");
  return {};
}

CmdResult<FormulaBox> parse_comparison(FormulaParser& p) {
  auto left = parse_additive(p);
  if (!left)
    return left;
  const FormulaToken* t = peek(p);
  const auto* cmp = t ? std::get_if<FormulaToken::CmpOp>(&t->kind) : nullptr;
  if (!cmp)
    return left;
  ++p.position;
  auto right = parse_additive(p);
  if (!right)
    return right;
  return box(Expr::Compare{cmp->op, std::move(*left), std::move(*right)});
}

CmdResult<FormulaBox> parse_additive(FormulaParser& p) {
  return left_assoc(p, "+-", parse_multiplicative);
}
CmdResult<FormulaBox> parse_multiplicative(FormulaParser& p) {
  return left_assoc(p, "*/", parse_power);
}

CmdResult<FormulaBox> parse_power(FormulaParser& p) {
  auto base = parse_unary(p);
  if (!base || !next_is_punct(p, '^'))
    return base;
  ++p.position;
  if (auto ok = enter_nesting(p); !ok)
    return std::unexpected(ok.error());
  auto exponent = parse_power(p);
  if (!exponent)
    return exponent;
  leave_nesting(p);
  return box(Expr::Arith{std::move(*base), std::move(*exponent), '^'});
}

CmdResult<FormulaBox> parse_unary(FormulaParser& p) {
  const bool plus = next_is_punct(p, '+');
  if (!plus && !next_is_punct(p, '-'))
    return parse_primary(p);
  ++p.position;
  if (auto ok = enter_nesting(p); !ok)
    return std::unexpected(ok.error());
  auto operand = parse_unary(p);
  if (!operand)
    return operand;
  leave_nesting(p);
  if (plus)
    return operand;
  return box(Expr::Neg{std::move(*operand)});
}

CmdResult<FormulaBox> parse_primary(FormulaParser& p) {
  const FormulaToken* t = peek(p);
  if (!t)
    return syntax("the formula ends too soon");
  if (const auto* n = std::get_if<FormulaToken::Number>(&t->kind)) {
    ++p.position;
    return box(Expr::Number{n->value});
  }
  if (const auto* punct = std::get_if<FormulaToken::Punct>(&t->kind)) {
    if (punct->c != '(')
      return syntax(fmt::format("`{}` is in the wrong place", punct->c));
    ++p.position;
    if (auto ok = enter_nesting(p); !ok)
      return std::unexpected(ok.error());
    auto inner = parse_comparison(p);
    if (!inner)
      return inner;
    if (!next_is_punct(p, ')'))
      return syntax("a `(` is missing its `)`");
    ++p.position;
    leave_nesting(p);
    return inner;
  }
  if (const auto* cmp = std::get_if<FormulaToken::CmpOp>(&t->kind))
    return syntax(fmt::format("`{}` is in the wrong place", cmp->op));

  const std::string name = std::get<FormulaToken::Ident>(t->kind).text;
  ++p.position;
  if (next_is_punct(p, '(')) {
    ++p.position;
    if (auto ok = enter_nesting(p); !ok)
      return std::unexpected(ok.error());
    Expr::FunctionCall call{name, {}};
    if (next_is_punct(p, ')')) {
      ++p.position;
    } else {
      for (;;) {
        auto arg = parse_comparison(p);
        if (!arg)
          return arg;
        call.args.push_back(std::move(*arg));
        if (next_is_punct(p, ',')) {
          ++p.position;
        } else if (next_is_punct(p, ')')) {
          ++p.position;
          break;
        } else {
          return syntax(fmt::format("`{}` needs `,` or `)` between its arguments", name));
        }
      }
    }
    leave_nesting(p);
    return box(std::move(call));
  }
  static constexpr std::string_view kDirections[] = {"ABOVE", "LEFT", "RIGHT", "BELOW"};
  for (std::uint8_t k = 0; k < 4; ++k)
    if (name == kDirections[k])
      return box(Expr::Direction{k});
  if (name == "TRUE" || name == "FALSE")
    return box(Expr::FunctionCall{name, {}});
  const auto cell = parse_cell_ref(name);
  if (!cell)
    return syntax(fmt::format("`{}` isn't a cell reference or a function", name));
  if (!next_is_punct(p, ':'))
    return box(Expr::CellRef{name, cell->first, cell->second});
  ++p.position;
  const FormulaToken* end = peek(p);
  const auto* end_ident = end ? std::get_if<FormulaToken::Ident>(&end->kind) : nullptr;
  if (!end_ident)
    return syntax("a range ends with a cell reference, such as B4");
  ++p.position;
  const auto last = parse_cell_ref(end_ident->text);
  if (!last)
    return syntax(fmt::format("`{}` isn't a cell reference", end_ident->text));
  return box(Expr::Range{std::min(cell->first, last->first), std::min(cell->second, last->second),
                         std::max(cell->first, last->first), std::max(cell->second, last->second)});
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_cell_ref(std::string_view text) {
  std::size_t i = 0;
  std::uint64_t col = 0, row = 0;
  auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  for (; i < text.size() && is_letter(text[i]); ++i) {
    col = col * 26 + static_cast<std::uint64_t>((text[i] | 0x20) - 'a' + 1);
    if (col > kMaxGridColumns)
      return std::nullopt;
  }
  if (i == 0 || i == text.size())
    return std::nullopt;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
    row = row * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (row > 32767)
      return std::nullopt;
  }
  if (row < 1 || col < 1)
    return std::nullopt;
  return std::pair{static_cast<std::uint32_t>(row - 1), static_cast<std::uint32_t>(col - 1)};
}

CmdResult<std::vector<FormulaToken>> tokenize_formula(std::string_view raw) {
  if (raw.size() > kMaxFormulaBytes)
    return syntax(fmt::format("the formula is longer than {} characters", kMaxFormulaBytes));
  std::string_view t = text::trim(raw);
  if (t.starts_with('='))
    t.remove_prefix(1);
  std::vector<FormulaToken> out;
  const std::u32string cps = text::decode(t);
  auto ascii_letter = [](char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto ascii_digit = [](char32_t c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < cps.size();) {
    const char32_t c = cps[i];
    if (text::is_white_space(c)) {
      ++i;
    } else if (ascii_digit(c) || c == '.') {
      std::string number;
      while (i < cps.size() && (ascii_digit(cps[i]) || cps[i] == '.'))
        number.push_back(static_cast<char>(cps[i++]));
      char* end = nullptr;
      const double v = std::strtod(number.c_str(), &end);
      if (end != number.c_str() + number.size())
        return syntax(fmt::format("`{}` isn't a number", number));
      out.push_back({FormulaToken::Number{v}});
    } else if (ascii_letter(c)) {
      std::string ident;
      while (i < cps.size() && (ascii_letter(cps[i]) || ascii_digit(cps[i])))
        ident.push_back(static_cast<char>(cps[i] >= 'a' ? cps[i] - 32 : cps[i])), ++i;
      out.push_back({FormulaToken::Ident{std::move(ident)}});
    } else if (std::u32string_view(U"()*+,-/:^").find(c) != std::u32string_view::npos) {
      out.push_back({FormulaToken::Punct{static_cast<char>(c)}});
      ++i;
    } else if (c == '<' || c == '>' || c == '=') {
      std::string op(1, static_cast<char>(c));
      if (i + 1 < cps.size() && c != '=' && (cps[i + 1] == '=' || (c == '<' && cps[i + 1] == '>')))
        op.push_back(static_cast<char>(cps[++i]));
      ++i;
      out.push_back({FormulaToken::CmpOp{std::move(op)}});
    } else {
      return syntax(fmt::format("`{}` isn't part of a formula", text::encode(std::u32string(1, c))));
    }
  }
  return out;
}

std::string describe(const FormulaExpr& e) {
  return std::visit(
      [](const auto& n) -> std::string {
        using T = std::decay_t<decltype(n)>;
        if constexpr (std::is_same_v<T, Expr::Number>)
          return fmt::format("{}", n.value);
        else if constexpr (std::is_same_v<T, Expr::CellRef>)
          return fmt::format("{}({},{})", n.text, n.row, n.col);
        else if constexpr (std::is_same_v<T, Expr::Range>)
          return fmt::format("Range({}:{}-{}:{})", n.first_row, n.first_col, n.last_row, n.last_col);
        else if constexpr (std::is_same_v<T, Expr::Direction>)
          return fmt::format("Direction({})", n.kind);
        else if constexpr (std::is_same_v<T, Expr::Neg>)
          return "Neg(" + describe(*n.operand) + ")";
        else if constexpr (std::is_same_v<T, Expr::Arith>)
          return fmt::format("Arith({}, {}, {})", n.op, describe(*n.left), describe(*n.right));
        else if constexpr (std::is_same_v<T, Expr::Compare>)
          return fmt::format("Compare({}, {}, {})", n.op, describe(*n.left), describe(*n.right));
        else {
          std::string out = n.name + "(";
          for (std::size_t i = 0; i < n.args.size(); ++i)
            out += (i ? ", " : "") + describe(*n.args[i]);
          return out + ")";
        }
      },
      e.node);
}

// Cell values.

std::string blocks_plain_text(const scrivlane_doc::BlockList& blocks) {
  std::string out;
  bool first = true;
  for (const auto& b : blocks)
    b->for_each_paragraph([&](const scrivlane_doc::Paragraph& p) {
      if (!first)
        out += '\n';
      first = false;
      out += p.plain_text();
    });
  return out;
}

std::optional<std::string> para_lang(const scrivlane_doc::StyleSheet& sheet,
                                     const scrivlane_doc::Paragraph& p) {
  for (const scrivlane_doc::Run& run : p.runs) {
    if (run.len == 0)
      continue;
    return scrivlane_doc::resolve_char_props(sheet, p.props.style, nullptr, run.props).lang;
  }
  return std::nullopt;
}

std::optional<double> formula_cell_number(const FormulaContext& ctx, const scrivlane_doc::Cell& cell) {
  std::optional<std::string> lang = ctx.default_lang;
  bool decided = false;
  for (const auto& b : cell.blocks)
    b->for_each_paragraph([&](const scrivlane_doc::Paragraph& p) {
      if (decided || text::trim(p.plain_text()).empty())
        return;
      decided = true;
      if (auto own = para_lang(*ctx.doc.styles, p))
        lang = std::move(own);
    });
  return is_numeric_text(blocks_plain_text(cell.blocks), lang);
}

CmdResult<std::optional<double>> formula_cell_value(FormulaContext& ctx,
                                                    std::size_t row,
                                                    std::size_t column) {
  if (ctx.lookups < std::numeric_limits<std::uint64_t>::max())
    ++ctx.lookups;
  if (ctx.lookups > kMaxLookups)
    return std::unexpected(CmdError::message("Formula too complex"));
  if (row >= ctx.table.rows.size())
    return std::nullopt;
  const scrivlane_doc::Row& r = ctx.table.rows[row];
  std::size_t at = std::min<std::uint32_t>(r.props.gridBefore, kMaxGridColumns);
  if (column < at)
    return std::nullopt;
  for (const scrivlane_doc::Cell& cell : r.cells) {
    const std::size_t span = std::clamp<std::uint32_t>(cell.props.span, 1, kMaxGridColumns);
    if (column < at + span)
      return formula_cell_number(ctx, cell);
    at += span;
  }
  return std::nullopt;
}

std::optional<double> is_numeric_text(std::string_view raw, std::optional<std::string_view> lang) {
  std::string_view t = text::trim(raw);
  bool parenthesised = false;
  if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
    parenthesised = true;
    t = text::trim(t.substr(1, t.size() - 2));
  }
  if (auto v = scrivlane_doc::parse_local_number(t, lang))
    return parenthesised ? std::copysign(*v, -1.0) : *v;
  // Otherwise a plain decimal number, possibly in exponent form, among currency signs and commas.
  std::string plain;
  for (char32_t c : text::decode(t)) {
    if (text::is_white_space(c) || c == '$' || c == '%' || c == ',' || c == 0xA3 || c == 0xA5 || c == 0x9F3 ||
        c == 0x20AC)
      continue;
    const bool allowed = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
    if (!allowed)
      return std::nullopt;
    plain.push_back(static_cast<char>(c));
  }
  if (plain.empty())
    return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(plain.c_str(), &end);
  if (end != plain.c_str() + plain.size() || !std::isfinite(v))
    return std::nullopt;
  return parenthesised ? -v : v;
}

// Evaluation.

namespace {

struct Evaluator {
  FormulaContext& ctx;
  std::size_t row, column;

  CmdResult<double> cell(std::size_t r, std::size_t c, std::string_view name) {
    auto v = formula_cell_value(ctx, r, c);
    if (!v)
      return std::unexpected(v.error());
    if (*v)
      return **v;
    // An empty or missing cell counts as 0; a cell with other text is an error.
    const std::string text = cell_text(r, c);
    if (text::trim(text).empty())
      return 0.0;
    return std::unexpected(CmdError::message(fmt::format("{} doesn't hold a number", name)));
  }

  std::string cell_text(std::size_t r, std::size_t c) const {
    if (r >= ctx.table.rows.size())
      return {};
    const auto& row_ = ctx.table.rows[r];
    std::size_t at = std::min<std::uint32_t>(row_.props.gridBefore, kMaxGridColumns);
    for (const auto& cell : row_.cells) {
      const std::size_t span = std::clamp<std::uint32_t>(cell.props.span, 1, kMaxGridColumns);
      if (c >= at && c < at + span)
        return blocks_plain_text(cell.blocks);
      at += span;
    }
    return {};
  }

  // The numbers an argument stands for: a range or a direction gives its cells' numbers.
  CmdResult<> collect(const Expr& e, std::vector<double>& out) {
    auto add_cell = [&](std::size_t r, std::size_t c) -> CmdResult<> {
      auto v = formula_cell_value(ctx, r, c);
      if (!v)
        return std::unexpected(v.error());
      if (*v)
        out.push_back(**v);
      return {};
    };
    if (const auto* range = std::get_if<Expr::Range>(&e.node)) {
      for (std::size_t r = range->first_row; r <= range->last_row; ++r)
        for (std::size_t c = range->first_col; c <= range->last_col; ++c)
          if (auto ok = add_cell(r, c); !ok)
            return ok;
      return {};
    }
    if (const auto* dir = std::get_if<Expr::Direction>(&e.node)) {
      const std::size_t columns = kMaxGridColumns;
      switch (dir->kind) {
        case 0:
          for (std::size_t r = 0; r < row; ++r)
            if (auto ok = add_cell(r, column); !ok)
              return ok;
          break;
        case 1:
          for (std::size_t c = 0; c < column; ++c)
            if (auto ok = add_cell(row, c); !ok)
              return ok;
          break;
        case 2:
          for (std::size_t c = column + 1; c < columns; ++c)
            if (auto ok = add_cell(row, c); !ok)
              return ok;
          break;
        default:
          for (std::size_t r = row + 1; r < ctx.table.rows.size(); ++r)
            if (auto ok = add_cell(r, column); !ok)
              return ok;
      }
      return {};
    }
    auto v = eval(e);
    if (!v)
      return std::unexpected(v.error());
    out.push_back(*v);
    return {};
  }

  CmdResult<double> eval(const Expr& e) {
    return std::visit([&](const auto& n) -> CmdResult<double> { return eval_node(n); }, e.node);
  }

  CmdResult<double> eval_node(const Expr::Number& n) { return n.value; }
  CmdResult<double> eval_node(const Expr::CellRef& n) { return cell(n.row, n.col, n.text); }
  CmdResult<double> eval_node(const Expr::Range&) { return needs_function(); }
  CmdResult<double> eval_node(const Expr::Direction&) { return needs_function(); }
  CmdResult<double> eval_node(const Expr::Neg& n) {
    auto v = eval(*n.operand);
    if (!v)
      return v;
    return -*v;
  }
  CmdResult<double> eval_node(const Expr::Arith& n) {
    auto l = eval(*n.left);
    if (!l)
      return l;
    auto r = eval(*n.right);
    if (!r)
      return r;
    switch (n.op) {
      case '+':
        return *l + *r;
      case '-':
        return *l - *r;
      case '*':
        return *l * *r;
      case '/':
        if (*r == 0)
          return std::unexpected(CmdError::message("division by zero"));
        return *l / *r;
      default:
        return std::pow(*l, *r);
    }
  }
  CmdResult<double> eval_node(const Expr::Compare& n) {
    auto l = eval(*n.left);
    if (!l)
      return l;
    auto r = eval(*n.right);
    if (!r)
      return r;
    const std::string& op = n.op;
    const bool result = op == "<"    ? *l < *r
                        : op == "<=" ? *l <= *r
                        : op == ">"  ? *l > *r
                        : op == ">=" ? *l >= *r
                        : op == "<>" ? *l != *r
                                     : *l == *r;
    return result ? 1.0 : 0.0;
  }
  CmdResult<double> eval_node(const Expr::FunctionCall& n);

  std::unexpected<CmdError> needs_function() {
    return syntax("a range or ABOVE/LEFT/RIGHT/BELOW needs a function, such as SUM");
  }
};

CmdResult<double> Evaluator::eval_node(const Expr::FunctionCall& n) {
  const std::string& f = n.name;
  if (f == "TRUE" || f == "FALSE") {
    if (!n.args.empty())
      return std::unexpected(CmdError::message(fmt::format("`{}` takes no arguments", f)));
    return f == "TRUE" ? 1.0 : 0.0;
  }
  if (f == "DEFINED") {
    if (n.args.size() != 1)
      return std::unexpected(CmdError::message("`DEFINED` takes one argument"));
    std::vector<double> values;
    return collect(*n.args[0], values) ? 1.0 : 0.0;
  }
  std::vector<double> v;
  for (const FormulaBox& a : n.args)
    if (auto ok = collect(*a, v); !ok)
      return std::unexpected(ok.error());
  auto fixed = [&](std::size_t count) -> CmdResult<> {
    if (n.args.size() != count)
      return std::unexpected(
          CmdError::message(fmt::format("`{}` takes {} argument{}", f, count, count == 1 ? "" : "s")));
    return {};
  };
  auto some = [&]() -> CmdResult<> {
    if (v.empty())
      return std::unexpected(CmdError::message(fmt::format("`{}` needs at least one number", f)));
    return {};
  };
  if (f == "SUM")
    return [&] {
      double s = 0;
      for (double x : v)
        s += x;
      return s;
    }();
  if (f == "COUNT")
    return static_cast<double>(v.size());
  if (f == "PRODUCT") {
    if (auto ok = some(); !ok)
      return std::unexpected(ok.error());
    double s = 1;
    for (double x : v)
      s *= x;
    return s;
  }
  if (f == "AVERAGE" || f == "MIN" || f == "MAX") {
    if (auto ok = some(); !ok)
      return std::unexpected(ok.error());
    if (f == "MIN")
      return *std::min_element(v.begin(), v.end());
    if (f == "MAX")
      return *std::max_element(v.begin(), v.end());
    double s = 0;
    for (double x : v)
      s += x;
    return s / static_cast<double>(v.size());
  }
  if (f == "AND" || f == "OR") {
    if (auto ok = some(); !ok)
      return std::unexpected(ok.error());
    const bool all = std::all_of(v.begin(), v.end(), [](double x) { return x != 0; });
    const bool any = std::any_of(v.begin(), v.end(), [](double x) { return x != 0; });
    return (f == "AND" ? all : any) ? 1.0 : 0.0;
  }
  if (f == "ABS" || f == "INT" || f == "SIGN" || f == "NOT") {
    if (auto ok = fixed(1); !ok)
      return std::unexpected(ok.error());
    if (auto ok = some(); !ok)
      return std::unexpected(ok.error());
    const double x = v[0];
    if (f == "ABS")
      return std::fabs(x);
    if (f == "INT")
      return std::trunc(x);
    if (f == "NOT")
      return x == 0 ? 1.0 : 0.0;
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
  }
  if (f == "MOD" || f == "ROUND") {
    if (auto ok = fixed(2); !ok)
      return std::unexpected(ok.error());
    if (v.size() != 2)
      return std::unexpected(CmdError::message(fmt::format("`{}` takes 2 arguments", f)));
    if (f == "MOD") {
      if (v[1] == 0)
        return std::unexpected(CmdError::message("division by zero"));
      return std::fmod(v[0], v[1]);
    }
    const double scale = std::pow(10.0, std::trunc(v[1]));
    return std::round(v[0] * scale) / scale;
  }
  if (f == "IF") {
    if (auto ok = fixed(3); !ok)
      return std::unexpected(ok.error());
    auto c = eval(*n.args[0]);
    if (!c)
      return c;
    return eval(*n.args[*c != 0 ? 1 : 2]);
  }
  return std::unexpected(CmdError::message(fmt::format("`{}` isn't a function", f)));
}

}  // namespace

CmdResult<double> evaluate_formula(const FormulaExpr& e,
                                   FormulaContext& ctx,
                                   std::size_t row,
                                   std::size_t column) {
  Evaluator ev{ctx, row, column};
  return ev.eval(e);
}

CmdResult<double> run_table_formula(std::string_view text,
                                    const scrivlane_doc::Table& table,
                                    const scrivlane_doc::Document& doc,
                                    std::size_t row,
                                    std::size_t column,
                                    std::optional<std::string> default_lang) {
  auto tokens = tokenize_formula(text);
  if (!tokens)
    return std::unexpected(tokens.error());
  FormulaParser parser{*tokens};
  auto tree = parse_comparison(parser);
  if (!tree)
    return std::unexpected(tree.error());
  if (parser.position != tokens->size())
    return syntax("unexpected text after the formula");
  FormulaContext ctx{table, doc, std::move(default_lang)};
  auto value = evaluate_formula(**tree, ctx, row, column);
  if (!value)
    return value;
  if (!std::isfinite(*value))
    return std::unexpected(CmdError::message("the result is not a number"));
  return value;
}

}  // namespace scrivlane_engine
