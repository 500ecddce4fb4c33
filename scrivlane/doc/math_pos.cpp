#include "scrivlane/doc/math_pos.h"

#include <algorithm>

#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

template <class Node>
auto* arg_of(Node& node, std::size_t slot) {
  using List = std::conditional_t<std::is_const_v<Node>, const MList, MList>;
  List* out = nullptr;
  std::visit(
      [&](auto& k) {
        using K = std::decay_t<decltype(k)>;
        auto pick = [&](std::initializer_list<List*> lists) {
          if (slot < lists.size())
            out = *(lists.begin() + slot);
        };
        if constexpr (std::is_same_v<K, MNode::Frac>) {
          pick({&k.num, &k.den});
        } else if constexpr (std::is_same_v<K, MNode::Script>) {
          pick({&k.base, &k.sub, &k.sup});
        } else if constexpr (std::is_same_v<K, MNode::Rad>) {
          pick({&k.deg, &k.e});
        } else if constexpr (std::is_same_v<K, MNode::Nary>) {
          pick({&k.sub, &k.sup, &k.e});
        } else if constexpr (std::is_same_v<K, MNode::Delim>) {
          if (slot < k.elems.size())
            out = &k.elems[slot];
        } else if constexpr (std::is_same_v<K, MNode::Func>) {
          pick({&k.name, &k.e});
        } else if constexpr (std::is_same_v<K, MNode::Lim>) {
          pick({&k.e, &k.lim});
        } else if constexpr (std::is_same_v<K, MNode::EqArr>) {
          if (slot < k.rows.size())
            out = &k.rows[slot];
        } else if constexpr (std::is_same_v<K, MNode::Matrix>) {
          std::size_t left = slot;
          for (auto& row : k.rows) {
            if (left < row.size()) {
              out = &row[left];
              return;
            }
            left -= row.size();
          }
        } else if constexpr (!std::is_same_v<K, MRun>) {
          pick({&k.e});
        }
      },
      node.kind);
  return out;
}

void walk_runs(const MList& list, const std::function<void(const MRun&)>& visit, std::size_t depth) {
  if (depth > kMathDepthLimit)
    return;
  for (const MNode& n : list) {
    if (const MRun* r = n.get_if<MRun>()) {
      visit(*r);
      continue;
    }
    const std::size_t slots = slot_count(n);
    for (std::size_t s = 0; s < slots; ++s)
      if (const MList* l = n.arg(s))
        walk_runs(*l, visit, depth + 1);
  }
}

}  // namespace

MRun MRun::plain(std::string text) {
  MRun run;
  run.text = std::move(text);
  return run;
}

const MList* MNode::arg(std::size_t slot) const {
  return arg_of(*this, slot);
}
MList* MNode::arg(std::size_t slot) {
  return arg_of(*this, slot);
}

std::size_t slot_count(const MNode& node) {
  return std::visit(
      [](const auto& k) -> std::size_t {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, MRun>) {
          return 0;
        } else if constexpr (std::is_same_v<K, MNode::Script> || std::is_same_v<K, MNode::Nary>) {
          return 3;
        } else if constexpr (std::is_same_v<K, MNode::Frac> || std::is_same_v<K, MNode::Rad> ||
                             std::is_same_v<K, MNode::Func> || std::is_same_v<K, MNode::Lim>) {
          return 2;
        } else if constexpr (std::is_same_v<K, MNode::Delim>) {
          return k.elems.size();
        } else if constexpr (std::is_same_v<K, MNode::EqArr>) {
          return k.rows.size();
        } else if constexpr (std::is_same_v<K, MNode::Matrix>) {
          std::size_t cells = 0;
          for (const auto& row : k.rows)
            cells += row.size();
          return cells;
        } else {
          return 1;
        }
      },
      node.kind);
}

std::vector<std::size_t> visible_slots(const MNode& node) {
  using Slots = std::vector<std::size_t>;
  auto upto = [](std::size_t n) {
    Slots s(n);
    for (std::size_t i = 0; i < n; ++i)
      s[i] = i;
    return s;
  };
  return std::visit(
      [&](const auto& k) -> Slots {
        using K = std::decay_t<decltype(k)>;
        if constexpr (std::is_same_v<K, MRun>) {
          return {};
        } else if constexpr (std::is_same_v<K, MNode::Script>) {
          switch (k.kind) {
            case MNode::Script::Kind::Sup:
              return {0, 2};
            case MNode::Script::Kind::Sub:
              return {0, 1};
            case MNode::Script::Kind::SubSup:
              return {0, 1, 2};
            case MNode::Script::Kind::Pre:
              return {1, 2, 0};
          }
          return {};
        } else if constexpr (std::is_same_v<K, MNode::Rad>) {
          return k.deg_hide ? Slots{1} : Slots{0, 1};
        } else if constexpr (std::is_same_v<K, MNode::Nary>) {
          Slots s;
          if (!k.sub_hide)
            s.push_back(0);
          if (!k.sup_hide)
            s.push_back(1);
          s.push_back(2);
          return s;
        } else {
          return upto(slot_count(node));
        }
      },
      node.kind);
}

std::size_t char_count(std::string_view text) {
  std::size_t n = 0;
  for (unsigned char c : text)
    n += !utf8::is_continuation(c);
  return n;
}

std::size_t char_byte_offset(std::string_view text, std::size_t n) {
  std::size_t off = 0;
  for (std::size_t i = 0; i < n && off < text.size(); ++i) {
    std::size_t len = 0;
    utf8::decode(text, off, len);
    off += len;
  }
  return std::min(off, text.size());
}

std::size_t node_units(const MNode& node) {
  const MRun* run = node.get_if<MRun>();
  return run ? char_count(run->text) : 1;
}

std::size_t units_before(const MList& list, std::size_t index) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < index && i < list.size(); ++i)
    units += node_units(list[i]);
  return units;
}

std::size_t count_units(const MList& list) {
  return units_before(list, list.size());
}

const MList* math_list_at(const MList& nodes, const MathPath& path) {
  const MList* list = &nodes;
  for (auto [index, slot] : path) {
    if (index >= list->size())
      return nullptr;
    list = (*list)[index].arg(slot);
    if (!list)
      return nullptr;
  }
  return list;
}

MList* math_list_at(MList& nodes, const MathPath& path) {
  return const_cast<MList*>(math_list_at(static_cast<const MList&>(nodes), path));
}

MathPos MathPos::clamp(const MList& nodes, const MathPos& pos) {
  MathPos out;
  const MList* list = &nodes;
  for (std::size_t i = 0; i < pos.path.size() && i < kMathDepthLimit; ++i) {
    auto [index, slot] = pos.path[i];
    const MList* next = index < list->size() ? (*list)[index].arg(slot) : nullptr;
    if (!next) {
      out.off = units_before(*list, index);
      return out;
    }
    out.path.push_back(pos.path[i]);
    list = next;
  }
  out.off = std::min(pos.off, count_units(*list));
  return out;
}

std::size_t split_at_unit(MList& list, std::size_t k) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (k == start)
      return i;
    MRun* run = list[i].get_if<MRun>();
    const std::size_t len = run ? char_count(run->text) : 1;
    if (run && k > start && k < start + len) {
      const std::size_t cut = char_byte_offset(run->text, k - start);
      MRun tail = *run;
      tail.text = run->text.substr(cut);
      run->text.resize(cut);
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(i) + 1, MNode(std::move(tail)));
      return i + 1;
    }
    start += len;
  }
  return list.size();
}

MList take_node_contents(MNode node) {
  MList out;
  for (std::size_t slot : visible_slots(node))
    if (MList* l = node.arg(slot))
      for (MNode& n : *l)
        out.push_back(std::move(n));
  return out;
}

void collect_slots(const MList& list, const MathPath& path, std::vector<MathPath>& out, std::size_t depth) {
  if (depth > kMathDepthLimit || out.size() > 10000)
    return;
  out.push_back(path);
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t slot : visible_slots(list[i])) {
      const MList* l = list[i].arg(slot);
      if (!l)
        continue;
      MathPath next = path;
      next.emplace_back(i, slot);
      collect_slots(*l, next, out, depth + 1);
    }
  }
}

bool math_runs_match(const MRun& a, const MRun& b) {
  return a.sty == b.sty && a.scr == b.scr && a.nor == b.nor && a.lit == b.lit && a.size == b.size &&
         a.color == b.color && a.font == b.font;
}

void normalize_math(MList& list, std::size_t depth) {
  if (depth > kMathDepthLimit)
    return;
  MList out;
  out.reserve(list.size());
  for (MNode& n : list) {
    if (MRun* run = n.get_if<MRun>()) {
      if (run->text.empty())
        continue;
      MRun* last = out.empty() ? nullptr : out.back().get_if<MRun>();
      if (last && !run->brk && math_runs_match(*last, *run)) {
        last->text += run->text;
        continue;
      }
    }
    out.push_back(std::move(n));
  }
  for (MNode& n : out) {
    const std::size_t slots = slot_count(n);
    for (std::size_t s = 0; s < slots; ++s)
      if (MList* l = n.arg(s))
        normalize_math(*l, depth + 1);
  }
  list = std::move(out);
}

MathPos math_line_edge(const MList& nodes, const MathPos& pos, bool end) {
  MathPos p = MathPos::clamp(nodes, pos);
  const MList* list = math_list_at(nodes, p.path);
  const std::size_t edge = end ? count_units(*list) : 0;
  if (p.off != edge || p.path.empty())
    return {p.path, edge};
  return {{}, end ? count_units(nodes) : 0};
}

std::optional<MathPos> math_move_left(const MList& nodes, const MathPos& pos) {
  MathPos p = MathPos::clamp(nodes, pos);
  const MList* list = math_list_at(nodes, p.path);
  if (p.off > 0) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
      const MNode& n = (*list)[i];
      const MRun* run = n.get_if<MRun>();
      const std::size_t len = run ? char_count(run->text) : 1;
      if (p.off <= start + len) {
        if (!run && p.off == start + 1) {
          const auto slots = visible_slots(n);
          if (!slots.empty()) {
            MathPos in = p;
            in.path.emplace_back(i, slots.back());
            in.off = count_units(*n.arg(slots.back()));
            return in;
          }
        }
        break;
      }
      start += len;
    }
    return MathPos{p.path, p.off - 1};
  }
  if (p.path.empty())
    return std::nullopt;
  auto [index, slot] = p.path.back();
  MathPath outer(p.path.begin(), p.path.end() - 1);
  const MList* holder = math_list_at(nodes, outer);
  const MNode& node = (*holder)[index];
  const auto slots = visible_slots(node);
  auto at = std::find(slots.begin(), slots.end(), slot);
  if (at != slots.end() && at != slots.begin()) {
    const std::size_t prev = *(at - 1);
    MathPos out{outer, count_units(*node.arg(prev))};
    out.path.emplace_back(index, prev);
    return out;
  }
  return MathPos{outer, units_before(*holder, index)};
}

void for_each_math_run(const MList& list, const std::function<void(const MRun&)>& visit, std::size_t depth) {
  walk_runs(list, visit, depth);
}

}  // namespace scrivlane_doc
