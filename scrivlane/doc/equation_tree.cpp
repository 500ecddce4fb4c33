#include <algorithm>
#include <utility>

#include "scrivlane/doc/math.h"
#include "scrivlane/doc/math_children.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::size_t kNestLimit = 32;

bool run_equal_props(const MRun& a, const MRun& b) {
  const bool size_equal = (!a.size && !b.size) || (a.size && b.size && *a.size == *b.size);
  return a.font == b.font && size_equal && a.color == b.color && a.sty == b.sty && a.scr == b.scr &&
         a.nor == b.nor && a.lit == b.lit;
}

bool operator_char(char32_t c) {
  static constexpr std::pair<char32_t, char32_t> ranges[] = {
      {0x2190, 0x2199}, {0x219C, 0x219E}, {0x21A0, 0x21A0}, {0x21A2, 0x21A3}, {0x21A6, 0x21A6},
      {0x21A9, 0x21AD}, {0x21B0, 0x21B1}, {0x21B6, 0x21B7}, {0x21BA, 0x21C4}, {0x21C6, 0x21CC},
      {0x21D0, 0x21D5}, {0x21DA, 0x21DB}, {0x21DD, 0x21DD}, {0x2208, 0x2209}, {0x220B, 0x220C},
      {0x2212, 0x2214}, {0x2216, 0x2219}, {0x221D, 0x221D}, {0x2223, 0x222A}, {0x2234, 0x2238},
      {0x223A, 0x223C}, {0x2240, 0x2241}, {0x2243, 0x2245}, {0x2247, 0x2249}, {0x224D, 0x2257},
      {0x2259, 0x225A}, {0x225C, 0x2262}, {0x2264, 0x226B}, {0x226D, 0x2273}, {0x2276, 0x2277},
      {0x227A, 0x227D}, {0x2280, 0x228B}, {0x228E, 0x229B}, {0x229E, 0x22A3}, {0x22A5, 0x22A5},
      {0x22A8, 0x22AA}, {0x22AC, 0x22AF}, {0x22B2, 0x22B5}, {0x22B8, 0x22B8}, {0x22BB, 0x22BD},
      {0x22C4, 0x22C6}, {0x22C8, 0x22CC}, {0x22CE, 0x22D3}, {0x22D8, 0x22D9}, {0x22E0, 0x22E3},
      {0x22E6, 0x22ED}, {0x27F5, 0x27FA}, {0x27FC, 0x27FC}, {0x00B1, 0x00B1}, {0x00B7, 0x00B7},
      {0x00D7, 0x00D7}, {0x00F7, 0x00F7}, {0x2A3F, 0x2A3F}, {0x2A7D, 0x2A7E},
  };
  if (c < 0x80)
    return std::string_view("*+,-:;<=>").find(static_cast<char>(c)) != std::string_view::npos;
  return std::any_of(std::begin(ranges), std::end(ranges),
                     [&](auto r) { return c >= r.first && c <= r.second; });
}

bool stops_operand(const MNode& n) {
  const MRun* r = n.get_if<MRun>();
  if (!r || r->text.empty())
    return false;
  const char32_t c = utf8::decode_at(r->text, 0);
  return operator_char(c) || c == '&';
}

}  // namespace

bool is_linear_operator(char32_t c) {
  if (operator_char(c))
    return true;
  static constexpr char32_t extra[] = {' ',    '#',    '&',    ')',    '/',    '@',    ']',
                                       '}',    0x00A6, 0x2044, 0x2061, 0x2215, 0x2309, 0x230B,
                                       0x2502, 0x2524, 0x2592, 0x27E7, 0x27E9, 0x3009, 0x3017};
  return std::find(std::begin(extra), std::end(extra), c) != std::end(extra);
}

MNode MNode::map_children(MNode node, const std::function<MList(MList)>& f) {
  for_each_child_list(node, [&](MList& list) { list = f(std::move(list)); });
  return node;
}

MNode attach_script_basic(std::optional<MNode> base, bool upper, MList script) {
  if (base) {
    if (auto* s = base->get_if<MNode::Script>()) {
      if (s->kind == MNode::Script::Kind::Sub && upper) {
        s->kind = MNode::Script::Kind::SubSup;
        s->sup = std::move(script);
        return std::move(*base);
      }
      if (s->kind == MNode::Script::Kind::Sup && !upper) {
        s->kind = MNode::Script::Kind::SubSup;
        s->sub = std::move(script);
        return std::move(*base);
      }
    }
  }
  MNode::Script out;
  out.kind = upper ? MNode::Script::Kind::Sup : MNode::Script::Kind::Sub;
  if (base)
    out.base.push_back(std::move(*base));
  (upper ? out.sup : out.sub) = std::move(script);
  return out;
}

MNode attach_script(std::optional<MNode> base, bool upper, MList script) {
  if (base)
    if (auto* n = base->get_if<MNode::Nary>(); n && n->e.empty()) {
      if (upper) {
        n->sup = std::move(script);
        n->sup_hide = false;
      } else {
        n->sub = std::move(script);
        n->sub_hide = false;
      }
      return std::move(*base);
    }
  return attach_script_basic(std::move(base), upper, std::move(script));
}

bool math_nests_too_deep(const MNode& node) {
  std::vector<std::pair<const MNode*, std::size_t>> stack{{&node, 1}};
  while (!stack.empty()) {
    auto [n, level] = stack.back();
    stack.pop_back();
    if (level >= kNestLimit)
      return true;
    for_each_child_list(*n, [&](const MList& list) {
      for (const MNode& child : list)
        stack.emplace_back(&child, level + 1);
    });
  }
  return false;
}

MList absorb_nary_operands(MList nodes, std::size_t depth) {
  MList out;
  for (std::size_t i = 0; i < nodes.size();) {
    MNode::Nary* nary = nodes[i].get_if<MNode::Nary>();
    if (!nary || !nary->e.empty() || depth > 31) {
      out.push_back(std::move(nodes[i++]));
      continue;
    }
    MNode head = std::move(nodes[i++]);
    MList body;
    while (i < nodes.size() && !stops_operand(nodes[i]))
      body.push_back(std::move(nodes[i++]));
    body = merge_math_runs(absorb_nary_operands(std::move(body), depth + 1));
    if (std::any_of(body.begin(), body.end(), [](const MNode& n) { return math_nests_too_deep(n); })) {
      out.push_back(std::move(head));
      for (MNode& n : body)
        out.push_back(std::move(n));
    } else {
      head.get_if<MNode::Nary>()->e = std::move(body);
      out.push_back(std::move(head));
    }
  }
  return out;
}

MNode build_math_array(MList nodes, bool matrix) {
  std::vector<std::vector<MList>> rows{{MList{}}};
  for (MNode& n : nodes) {
    const MRun* r = n.get_if<MRun>();
    if (r && r->text == "@") {
      rows.push_back({MList{}});
    } else if (r && r->text == "&" && matrix) {
      rows.back().emplace_back();
    } else {
      rows.back().back().push_back(std::move(n));
    }
  }
  if (matrix)
    return MNode::Matrix{std::move(rows), {}};
  MNode::EqArr arr;
  for (auto& row : rows) {
    MList joined;
    for (auto& cell : row)
      for (MNode& n : cell)
        joined.push_back(std::move(n));
    arr.rows.push_back(std::move(joined));
  }
  return arr;
}

MList merge_math_runs(MList nodes) {
  MList out;
  for (MNode& n : nodes) {
    MRun* run = n.get_if<MRun>();
    if (!run) {
      out.push_back(MNode::map_children(std::move(n), merge_math_runs));
      continue;
    }
    MRun* last = out.empty() ? nullptr : out.back().get_if<MRun>();
    if (last && !run->brk && run_equal_props(*last, *run)) {
      last->text += run->text;
      continue;
    }
    out.push_back(std::move(n));
  }
  return out;
}

MList strip_math_placeholders(MList nodes) {
  MList kept;
  for (MNode& n : nodes) {
    if (const MRun* r = n.get_if<MRun>()) {
      bool only_squares = !r->text.empty();
      for (std::size_t i = 0; i < r->text.size(); i += 3)
        only_squares = only_squares && r->text.compare(i, 3, "\xE2\xAC\x9A") == 0;
      if (r->text.empty() || r->text == " " || only_squares)
        continue;
      kept.push_back(std::move(n));
      continue;
    }
    kept.push_back(MNode::map_children(std::move(n), strip_math_placeholders));
  }
  return merge_math_runs(std::move(kept));
}

MList join_math_cells(std::vector<MList> cells) {
  MList out;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0)
      out.push_back(MRun{"&", {}, {}, {}, {}, false, false, {}, MScr::Roman});
    for (MNode& n : cells[i])
      out.push_back(std::move(n));
  }
  return merge_math_runs(std::move(out));
}

MList restyle_math_nodes(MList nodes, std::optional<MSty> style, MScr script, bool normal) {
  for (MNode& n : nodes) {
    if (MRun* r = n.get_if<MRun>()) {
      if (style)
        r->sty = style;
      if (script != MScr::Roman)
        r->scr = script;
      r->nor = r->nor || normal;
      continue;
    }
    n = MNode::map_children(std::move(n),
                            [&](MList l) { return restyle_math_nodes(std::move(l), style, script, normal); });
  }
  return nodes;
}

MList restyle_math_runs(MList nodes, std::optional<MSty> style, MScr script, bool normal) {
  return restyle_math_nodes(std::move(nodes), style, script, normal);
}

}  // namespace scrivlane_doc
