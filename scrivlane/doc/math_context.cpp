#include <algorithm>

#include "scrivlane/doc/math_edit.h"

namespace scrivlane_doc {
namespace {

using Ops = std::vector<std::pair<std::string, std::string>>;

bool integral(char32_t c) {
  return (c >= 0x222B && c <= 0x2233) || c == 0x2A0C;
}

bool side_limits(const MNode::Nary& n) {
  using Loc = MNode::Nary::LimLoc;
  return integral(n.chr) ? n.lim_loc != Loc::UndOvr : n.lim_loc == Loc::SubSup;
}

Ops offered(const MNode& node) {
  Ops ops;
  auto add = [&](const char* id, const char* label) { ops.emplace_back(id, label); };
  if (const auto* f = node.get_if<MNode::Frac>()) {
    using K = MNode::Frac::Kind;
    if (f->kind != K::Bar)
      add("frac.bar", "Change to Stacked Fraction");
    if (f->kind != K::Skewed)
      add("frac.skewed", "Change to Skewed Fraction");
    if (f->kind != K::Linear)
      add("frac.linear", "Change to Linear Fraction");
    if (f->kind != K::NoBar)
      add("frac.noBar", "Remove Fraction Bar");
    add("remove", "Remove Fraction");
  } else if (const auto* s = node.get_if<MNode::Script>()) {
    using K = MNode::Script::Kind;
    if (s->kind == K::Sub)
      add("script.addSup", "Add Superscript");
    if (s->kind == K::SubSup) {
      add("script.removeSub", "Remove Subscript");
      add("script.removeSup", "Remove Superscript");
    }
    if (s->kind == K::Sup)
      add("script.addSub", "Add Subscript");
    add("remove", "Remove Scripts");
  } else if (const auto* r = node.get_if<MNode::Rad>()) {
    add("rad.toggleDegree", r->deg_hide ? "Show Degree" : "Hide Degree");
    add("remove", "Remove Radical");
  } else if (const auto* n = node.get_if<MNode::Nary>()) {
    if (side_limits(*n))
      add("nary.limitsUnder", "Change Limit Location to Under-Over");
    else
      add("nary.limitsSide", "Change Limit Location to Subscript-Superscript");
    add("nary.toggleLower", n->sub_hide ? "Show Lower Limit" : "Hide Lower Limit");
    add("nary.toggleUpper", n->sup_hide ? "Show Upper Limit" : "Hide Upper Limit");
    add("nary.toggleGrow", n->grow ? "Don't Grow with Argument" : "Grow with Argument");
    add("remove", "Remove Operator");
  } else if (const auto* d = node.get_if<MNode::Delim>()) {
    add("delim.addSeparator", "Insert Argument After");
    if (d->elems.size() > 1)
      add("delim.deleteArgument", "Delete Argument");
    add("delim.toggleGrow", d->grow ? "Don't Stretch Brackets" : "Stretch Brackets");
    add("remove", "Remove Brackets");
  } else if (node.get_if<MNode::Acc>()) {
    add("remove", "Remove Accent");
  } else if (const auto* b = node.get_if<MNode::Bar>()) {
    add("bar.flip", b->top ? "Change to Underbar" : "Change to Overbar");
    add("remove", "Remove Structure");
  } else if (const auto* g = node.get_if<MNode::GroupChr>()) {
    add("group.flip", g->top ? "Move Character Below" : "Move Character Above");
    add("remove", "Remove Structure");
  } else if (node.get_if<MNode::EqArr>()) {
    add("eqarr.rowAbove", "Insert Equation Before");
    add("eqarr.rowBelow", "Insert Equation After");
    add("eqarr.deleteRow", "Delete Equation");
    add("remove", "Remove Structure");
  } else if (node.get_if<MNode::Matrix>()) {
    add("matrix.rowAbove", "Insert Row Above");
    add("matrix.rowBelow", "Insert Row Below");
    add("matrix.colBefore", "Insert Column Before");
    add("matrix.colAfter", "Insert Column After");
    add("matrix.deleteRow", "Delete Row");
    add("matrix.deleteCol", "Delete Column");
    add("remove", "Remove Matrix");
  } else if (!node.get_if<MRun>()) {
    add("remove", "Remove Structure");
  }
  return ops;
}

constexpr std::size_t kMaxRows = 1000;
constexpr std::size_t kMaxCols = 64;

// The caret at the start of a slot of the structure.
struct Target {
  MathPath outer;
  std::size_t index;
  MathPos at(std::size_t slot) const {
    MathPos p{outer, 0};
    p.path.emplace_back(index, slot);
    return p;
  }
};

std::optional<MathPos> act_on_matrix(MNode::Matrix& m, std::string_view id, std::size_t c, const Target& t) {
  std::size_t w = 1, r = 0, k = 0, first = 0;
  for (const auto& row : m.rows)
    w = std::max(w, row.size());
  for (std::size_t i = 0; i < m.rows.size(); ++i) {
    if (c < first + m.rows[i].size()) {
      r = i;
      k = c - first;
      break;
    }
    first += m.rows[i].size();
  }
  const auto at = [](auto& v, std::size_t i) {
    return v.begin() + static_cast<std::ptrdiff_t>(std::min(v.size(), i));
  };
  if (id == "matrix.rowAbove" || id == "matrix.rowBelow") {
    if (m.rows.size() < kMaxRows) {
      const std::size_t place = std::min(m.rows.size(), id == "matrix.rowAbove" ? r : r + 1);
      m.rows.insert(at(m.rows, place), std::vector<MList>(w));
      r = place;
    }
  } else if (id == "matrix.colBefore") {
    if (w < kMaxCols)
      for (auto& row : m.rows)
        row.insert(at(row, k), MList{});
  } else if (id == "matrix.colAfter") {
    if (w <= kMaxCols - 1) {
      ++k;
      for (auto& row : m.rows)
        row.insert(at(row, k), MList{});
    }
  } else if (id == "matrix.deleteRow") {
    if (m.rows.size() >= 2) {
      m.rows.erase(at(m.rows, std::min(m.rows.size() - 1, r)));
      r = std::min(m.rows.size() - 1, r);
    }
  } else if (id == "matrix.deleteCol") {
    if (w > 1) {
      for (auto& row : m.rows)
        if (k < row.size())
          row.erase(row.begin() + static_cast<std::ptrdiff_t>(k));
      k = std::min(w - 2, k);
    }
  }
  std::size_t cell = k;
  for (std::size_t i = 0; i < std::min(m.rows.size(), r); ++i)
    cell += m.rows[i].size();
  return t.at(cell);
}

char32_t flipped_group_char(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> kPairs[] = {
      {0x23B4, 0x23B5}, {0x23DC, 0x23DD}, {0x23DE, 0x23DF}};
  for (auto [a, b] : kPairs) {
    if (c == a)
      return b;
    if (c == b)
      return a;
  }
  return c;
}

std::optional<MathPos> act(MNode& s,
                           std::string_view id,
                           std::size_t c,
                           const Target& t,
                           const MathPos& caret) {
  if (auto* f = s.get_if<MNode::Frac>()) {
    if (!id.starts_with("frac."))
      return std::nullopt;
    using K = MNode::Frac::Kind;
    f->kind = id == "frac.skewed"   ? K::Skewed
              : id == "frac.linear" ? K::Linear
              : id == "frac.noBar"  ? K::NoBar
                                    : K::Bar;
    return caret;
  }
  if (auto* sc = s.get_if<MNode::Script>()) {
    using K = MNode::Script::Kind;
    if (id == "script.addSup" || id == "script.addSub") {
      sc->kind = K::SubSup;
      return t.at(id == "script.addSup" ? 2 : 1);
    }
    if (id == "script.removeSub") {
      sc->kind = K::Sup;
      sc->sub.clear();
      return t.at(2);
    }
    if (id == "script.removeSup") {
      sc->kind = K::Sub;
      sc->sup.clear();
      return t.at(1);
    }
    return std::nullopt;
  }
  if (auto* r = s.get_if<MNode::Rad>()) {
    if (id != "rad.toggleDegree")
      return std::nullopt;
    r->deg_hide = !r->deg_hide;
    if (!r->deg_hide)
      return t.at(0);
    r->deg.clear();
    return t.at(1);
  }
  if (auto* n = s.get_if<MNode::Nary>()) {
    if (id == "nary.limitsSide" || id == "nary.limitsUnder") {
      n->lim_loc = id == "nary.limitsSide" ? MNode::Nary::LimLoc::SubSup : MNode::Nary::LimLoc::UndOvr;
      return caret;
    }
    if (id == "nary.toggleGrow") {
      n->grow = !n->grow;
      return caret;
    }
    if (id == "nary.toggleLower" || id == "nary.toggleUpper") {
      const bool lower = id == "nary.toggleLower";
      bool& hide = lower ? n->sub_hide : n->sup_hide;
      hide = !hide;
      if (!hide)
        return t.at(lower ? 0 : 1);
      (lower ? n->sub : n->sup).clear();
      return t.at(2);
    }
    return std::nullopt;
  }
  if (auto* d = s.get_if<MNode::Delim>()) {
    if (id == "delim.toggleGrow") {
      d->grow = !d->grow;
      return caret;
    }
    if (id == "delim.addSeparator") {
      const std::size_t place = std::min(d->elems.size(), c + 1);
      d->elems.insert(d->elems.begin() + static_cast<std::ptrdiff_t>(place), MList{});
      if (d->sep == kNoMathChar)
        d->sep = '|';
      return t.at(place);
    }
    if (id == "delim.deleteArgument" && d->elems.size() >= 2) {
      const std::size_t gone = std::min(d->elems.size() - 1, c);
      d->elems.erase(d->elems.begin() + static_cast<std::ptrdiff_t>(gone));
      return t.at(std::min(d->elems.size() - 1, gone));
    }
    return std::nullopt;
  }
  if (auto* b = s.get_if<MNode::Bar>()) {
    if (id != "bar.flip")
      return std::nullopt;
    b->top = !b->top;
    return caret;
  }
  if (auto* g = s.get_if<MNode::GroupChr>()) {
    if (id != "group.flip")
      return std::nullopt;
    g->top = !g->top;
    g->chr = flipped_group_char(g->chr);
    return caret;
  }
  if (auto* a = s.get_if<MNode::EqArr>()) {
    if (!id.starts_with("eqarr."))
      return std::nullopt;
    auto& rows = a->rows;
    if ((id == "eqarr.rowAbove" || id == "eqarr.rowBelow") && rows.size() < kMaxRows) {
      const std::size_t place = std::min(rows.size(), id == "eqarr.rowAbove" ? c : c + 1);
      rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(place), MList{});
      return t.at(place);
    }
    if (id == "eqarr.deleteRow" && rows.size() > 1) {
      const std::size_t gone = std::min(rows.size() - 1, c);
      rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(gone));
      return t.at(std::min(rows.size() - 1, gone));
    }
    return caret;
  }
  if (auto* m = s.get_if<MNode::Matrix>()) {
    if (!id.starts_with("matrix."))
      return std::nullopt;
    return act_on_matrix(*m, id, c, t);
  }
  return std::nullopt;
}

}  // namespace

std::vector<MathContextOp> math_context_ops(const MList& nodes, const MathPos& pos) {
  const MathPos p = MathPos::clamp(nodes, pos);
  std::vector<MathContextOp> out;
  for (std::size_t level = p.path.size(); level-- > 0;) {
    const MathPath outer(p.path.begin(), p.path.begin() + static_cast<std::ptrdiff_t>(level));
    const MList* holder = math_list_at(nodes, outer);
    const std::size_t index = p.path[level].first;
    if (!holder || index >= holder->size())
      continue;
    for (auto& [id, label] : offered((*holder)[index]))
      out.push_back({id, level, label});
  }
  return out;
}

std::optional<MathPos> apply_math_context_op(MList& nodes,
                                             const MathPos& pos,
                                             std::size_t level,
                                             std::string_view id) {
  const MathPos p = MathPos::clamp(nodes, pos);
  if (level >= p.path.size())
    return std::nullopt;
  const Target t{MathPath(p.path.begin(), p.path.begin() + static_cast<std::ptrdiff_t>(level)),
                 p.path[level].first};
  MList* holder = math_list_at(nodes, t.outer);
  if (!holder || t.index >= holder->size())
    return std::nullopt;
  std::optional<MathPos> caret;
  if (id == "remove") {
    const std::size_t start = units_before(*holder, t.index);
    MList contents = take_node_contents(std::move((*holder)[t.index]));
    holder->erase(holder->begin() + static_cast<std::ptrdiff_t>(t.index));
    holder->insert(holder->begin() + static_cast<std::ptrdiff_t>(t.index),
                   std::make_move_iterator(contents.begin()), std::make_move_iterator(contents.end()));
    caret = MathPos{t.outer, start};
  } else {
    caret = act((*holder)[t.index], id, p.path[level].second, t, p);
  }
  if (!caret)
    return std::nullopt;
  normalize_math(nodes, 0);
  return MathPos::clamp(nodes, *caret);
}

}  // namespace scrivlane_doc
