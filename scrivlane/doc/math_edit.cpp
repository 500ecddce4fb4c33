#include "scrivlane/doc/math_edit.h"

#include <algorithm>

#include "scrivlane/doc/math_linear.h"
#include "scrivlane/doc/math_symbols.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

// The element that holds unit `unit` of a list, with the unit at which it starts.
struct Hit {
  std::size_t index = 0, start = 0;
};

std::optional<Hit> element_at(const MList& list, std::size_t unit) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::size_t len = node_units(list[i]);
    if (unit < start + len)
      return Hit{i, start};
    start += len;
  }
  return std::nullopt;
}

bool is_empty_structure(const MNode& node) {
  if (node.get_if<MRun>())
    return false;
  for (std::size_t slot : visible_slots(node))
    if (const MList* l = node.arg(slot); l && !l->empty())
      return false;
  return true;
}

bool typable(const MNode* node, bool normal_text) {
  const MRun* r = node ? node->get_if<MRun>() : nullptr;
  return r && r->nor == normal_text && !r->lit;
}

MRun typed_run(std::string_view text, bool normal_text) {
  MRun r = MRun::plain(std::string(text));
  r.nor = normal_text;
  if (normal_text)
    r.sty = MSty::Plain;
  return r;
}

void erase_char(MRun& run, std::size_t index) {
  const std::size_t from = char_byte_offset(run.text, index);
  const std::size_t to = char_byte_offset(run.text, index + 1);
  run.text.erase(from, to - from);
}

MathPath parent_of(const MathPath& path) {
  return MathPath(path.begin(), path.end() - 1);
}

MathPos into(MathPath path, std::size_t index, std::size_t slot, std::size_t off) {
  path.emplace_back(index, slot);
  return {std::move(path), off};
}

std::optional<std::size_t> slot_after(const std::vector<std::size_t>& slots, std::size_t slot) {
  auto at = std::find(slots.begin(), slots.end(), slot);
  if (at == slots.end() || at + 1 == slots.end())
    return std::nullopt;
  return *(at + 1);
}

MathPos finish(MList& nodes, const MathPos& caret) {
  normalize_math(nodes, 0);
  return MathPos::clamp(nodes, caret);
}

}  // namespace

MathPos math_insert_text(MList& nodes, const MathPos& pos, std::string_view text, bool normal_text) {
  const MathPos p = MathPos::clamp(nodes, pos);
  const std::size_t count = char_count(text);
  MList* list = math_list_at(nodes, p.path);
  if (count == 0 || !list)
    return p;
  std::size_t start = 0;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const std::size_t len = node_units((*list)[i]);
    if (p.off > start && p.off < start + len) {
      if (typable(&(*list)[i], normal_text)) {
        MRun& r = *(*list)[i].get_if<MRun>();
        r.text.insert(char_byte_offset(r.text, p.off - start), text);
      } else {
        const std::size_t at = split_at_unit(*list, p.off);
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), typed_run(text, normal_text));
      }
      return {p.path, p.off + count};
    }
    if (p.off <= start)
      break;
    start += len;
  }
  const std::size_t at = split_at_unit(*list, p.off);
  MNode* before = at > 0 ? &(*list)[at - 1] : nullptr;
  MNode* after = at < list->size() ? &(*list)[at] : nullptr;
  if (typable(before, normal_text)) {
    before->get_if<MRun>()->text += text;
  } else if (typable(after, normal_text)) {
    after->get_if<MRun>()->text.insert(0, text);
  } else {
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), typed_run(text, normal_text));
  }
  return {p.path, p.off + count};
}

std::optional<MathPath> first_empty_slot(const MNode& node, std::size_t depth) {
  if (depth > kMathDepthLimit)
    return std::nullopt;
  for (std::size_t slot : visible_slots(node)) {
    const MList* list = node.arg(slot);
    if (!list)
      return std::nullopt;
    if (list->empty())
      return MathPath{{0, slot}};
    for (std::size_t j = 0; j < list->size(); ++j) {
      if (std::optional<MathPath> inner = first_empty_slot((*list)[j], depth + 1)) {
        MathPath out{{0, slot}, {j, inner->front().second}};
        out.insert(out.end(), inner->begin() + 1, inner->end());
        return out;
      }
    }
  }
  return std::nullopt;
}

MathPos math_insert_nodes(MList& nodes, const MathPos& pos, MList inserted) {
  const MathPos p = MathPos::clamp(nodes, pos);
  MList* list = math_list_at(nodes, p.path);
  if (!list)
    return p;
  const std::size_t units = count_units(inserted);
  const std::size_t count = inserted.size();
  const std::size_t at = split_at_unit(*list, p.off);
  list->insert(list->begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(inserted.begin()),
               std::make_move_iterator(inserted.end()));
  for (std::size_t k = 0; k < count; ++k) {
    if (std::optional<MathPath> rel = first_empty_slot((*list)[at + k], 0)) {
      MathPos caret{p.path, 0};
      caret.path.emplace_back(at + k, rel->front().second);
      caret.path.insert(caret.path.end(), rel->begin() + 1, rel->end());
      return caret;
    }
  }
  return finish(nodes, {p.path, p.off + units});
}

MathPos math_delete_backward(MList& nodes, const MathPos& pos) {
  const MathPos p = MathPos::clamp(nodes, pos);
  MList* list = math_list_at(nodes, p.path);
  if (!list)
    return p;
  if (p.off > 0) {
    const std::optional<Hit> hit = element_at(*list, p.off - 1);
    if (!hit)
      return p;
    MNode& node = (*list)[hit->index];
    if (MRun* r = node.get_if<MRun>()) {
      erase_char(*r, p.off - 1 - hit->start);
      return finish(nodes, {p.path, p.off - 1});
    }
    if (is_empty_structure(node)) {
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(hit->index));
      return finish(nodes, {p.path, p.off - 1});
    }
    const std::size_t last = visible_slots(node).back();
    return into(p.path, hit->index, last, count_units(*node.arg(last)));
  }
  if (p.path.empty())
    return p;
  const MathPath outer = parent_of(p.path);
  MList* holder = math_list_at(nodes, outer);
  const auto [index, slot] = p.path.back();
  MNode& s = (*holder)[index];
  const std::vector<std::size_t> slots = visible_slots(s);
  const bool content = !is_empty_structure(s);
  if (content && (slots.empty() || slot != slots.front())) {
    auto at = std::find(slots.begin(), slots.end(), slot);
    if (at != slots.end()) {
      const std::size_t prev = *(at - 1);
      return into(outer, index, prev, count_units(*s.arg(prev)));
    }
    return {outer, units_before(*holder, index)};
  }
  const std::size_t start = units_before(*holder, index);
  MList contents = take_node_contents(std::move(s));
  holder->erase(holder->begin() + static_cast<std::ptrdiff_t>(index));
  holder->insert(holder->begin() + static_cast<std::ptrdiff_t>(index),
                 std::make_move_iterator(contents.begin()), std::make_move_iterator(contents.end()));
  return finish(nodes, {outer, start});
}

MathPos math_delete_forward(MList& nodes, const MathPos& pos) {
  const MathPos p = MathPos::clamp(nodes, pos);
  MList* list = math_list_at(nodes, p.path);
  if (!list)
    return p;
  if (std::optional<Hit> hit = element_at(*list, p.off)) {
    MNode& node = (*list)[hit->index];
    if (MRun* r = node.get_if<MRun>()) {
      erase_char(*r, p.off - hit->start);
      return finish(nodes, p);
    }
    if (is_empty_structure(node)) {
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(hit->index));
      return finish(nodes, p);
    }
    return into(p.path, hit->index, visible_slots(node).front(), 0);
  }
  if (p.path.empty())
    return p;
  const MathPath outer = parent_of(p.path);
  MList* holder = math_list_at(nodes, outer);
  const auto [index, slot] = p.path.back();
  const std::size_t start = units_before(*holder, index);
  if (is_empty_structure((*holder)[index])) {
    holder->erase(holder->begin() + static_cast<std::ptrdiff_t>(index));
    return finish(nodes, {outer, start});
  }
  if (std::optional<std::size_t> next = slot_after(visible_slots((*holder)[index]), slot))
    return into(outer, index, *next, 0);
  return {outer, start + 1};
}

std::optional<MathPos> math_move_right(const MList& nodes, const MathPos& pos) {
  const MathPos p = MathPos::clamp(nodes, pos);
  const MList* list = math_list_at(nodes, p.path);
  if (p.off < count_units(*list)) {
    const std::optional<Hit> hit = element_at(*list, p.off);
    const MNode& node = (*list)[hit->index];
    if (hit->start == p.off && !node.get_if<MRun>()) {
      const auto slots = visible_slots(node);
      if (!slots.empty())
        return into(p.path, hit->index, slots.front(), 0);
    }
    return MathPos{p.path, p.off + 1};
  }
  if (p.path.empty())
    return std::nullopt;
  const MathPath outer = parent_of(p.path);
  const MList* holder = math_list_at(nodes, outer);
  const auto [index, slot] = p.path.back();
  if (std::optional<std::size_t> next = slot_after(visible_slots((*holder)[index]), slot))
    return into(outer, index, *next, 0);
  return MathPos{outer, units_before(*holder, index) + 1};
}

namespace {

std::optional<std::size_t> vertical_target(const MNode& node, std::size_t s, bool up) {
  using Kind = MNode::Script::Kind;
  using Slot = std::optional<std::size_t>;
  if (node.get_if<MNode::Frac>())
    return up ? (s == 1 ? Slot(0) : Slot()) : (s == 0 ? Slot(1) : Slot());
  if (const auto* k = node.get_if<MNode::Script>()) {
    if (k->kind == Kind::Sub)
      return !up && s == 0 ? Slot(1) : Slot();
    if (up)
      return s == 0 || s == 1 ? Slot(2) : Slot();
    if (k->kind == Kind::Sup)
      return std::nullopt;
    return s == 0 || s == 2 ? Slot(1) : Slot();
  }
  if (const auto* n = node.get_if<MNode::Nary>()) {
    if (up)
      return s == 0 && !n->sup_hide ? Slot(1) : Slot();
    return s == 1 && !n->sub_hide ? Slot(0) : Slot();
  }
  if (const auto* l = node.get_if<MNode::Lim>()) {
    const bool toward_lim = up == l->upper;
    return toward_lim ? (s == 0 ? Slot(1) : Slot()) : (s == 1 ? Slot(0) : Slot());
  }
  if (const auto* a = node.get_if<MNode::EqArr>()) {
    if (up)
      return s > 0 && s < a->rows.size() ? Slot(s - 1) : Slot();
    return s + 1 < a->rows.size() ? Slot(s + 1) : Slot();
  }
  if (const auto* m = node.get_if<MNode::Matrix>()) {
    std::size_t first = 0;
    for (std::size_t r = 0; r < m->rows.size(); ++r) {
      const std::size_t len = m->rows[r].size();
      if (s >= first + len) {
        first += len;
        continue;
      }
      const std::size_t col = s - first;
      if (up) {
        if (r == 0 || m->rows[r - 1].empty())
          return std::nullopt;
        return first - m->rows[r - 1].size() + std::min(col, m->rows[r - 1].size() - 1);
      }
      if (r + 1 >= m->rows.size() || m->rows[r + 1].empty())
        return std::nullopt;
      return first + len + std::min(col, m->rows[r + 1].size() - 1);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<MathPos> math_move_vertical(const MList& nodes, const MathPos& pos, bool up) {
  const MathPos p = MathPos::clamp(nodes, pos);
  for (std::size_t j = p.path.size(); j-- > 0;) {
    const MathPath outer(p.path.begin(), p.path.begin() + static_cast<std::ptrdiff_t>(j));
    const MList* holder = math_list_at(nodes, outer);
    const auto [index, slot] = p.path[j];
    const MNode& node = (*holder)[index];
    const std::optional<std::size_t> target = vertical_target(node, slot, up);
    if (!target)
      continue;
    const MList* list = node.arg(*target);
    if (!list)
      continue;
    const std::size_t len = count_units(*list);
    return into(outer, index, *target, j + 1 == p.path.size() ? std::min(p.off, len) : len);
  }
  return std::nullopt;
}

std::optional<MathPath> next_placeholder(const MList& nodes, const MathPath& caret, bool backwards) {
  std::vector<MathPath> all;
  collect_slots(nodes, {}, all, 0);
  const auto found = std::find(all.begin(), all.end(), caret);
  const std::size_t h = found == all.end() ? 0 : static_cast<std::size_t>(found - all.begin());
  std::vector<std::size_t> empty;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (const MList* l = math_list_at(nodes, all[i]); l && l->empty())
      empty.push_back(i);
  if (empty.empty())
    return std::nullopt;
  if (!backwards) {
    for (std::size_t i : empty)
      if (i > h)
        return all[i];
    return all[empty.front()];
  }
  for (auto it = empty.rbegin(); it != empty.rend(); ++it)
    if (*it < h)
      return all[*it];
  return all[empty.back()];
}

std::optional<MathPos> math_autocorrect_command(MList& nodes, const MathPos& pos) {
  const MathPos p = MathPos::clamp(nodes, pos);
  MList* list = math_list_at(nodes, p.path);
  if (!list || p.off == 0)
    return std::nullopt;
  const std::optional<Hit> hit = element_at(*list, p.off - 1);
  if (!hit)
    return std::nullopt;
  MRun* r = (*list)[hit->index].get_if<MRun>();
  if (!r || r->nor || r->lit)
    return std::nullopt;
  const std::size_t caret = char_byte_offset(r->text, p.off - hit->start);
  const std::size_t slash = r->text.rfind('\\', caret == 0 ? 0 : caret - 1);
  if (caret == 0 || slash == std::string::npos)
    return std::nullopt;
  const std::string name = r->text.substr(slash + 1, caret - slash - 1);
  if (name.empty() || has_non_alnum_char(name))
    return std::nullopt;
  const std::optional<char32_t> symbol = math_symbol_by_name(name);
  if (!symbol)
    return std::nullopt;
  std::string ch;
  utf8::append(ch, *symbol);
  r->text.replace(slash, caret - slash, ch);
  return MathPos{p.path, p.off - name.size()};
}

bool wrap_numbered_equation(MList& nodes) {
  if (!math_has_number_mark(nodes))
    return false;
  if (nodes.size() == 1 && nodes[0].get_if<MNode::EqArr>())
    return false;
  nodes = as_numbered_equation(std::move(nodes));
  return true;
}

}  // namespace scrivlane_doc
