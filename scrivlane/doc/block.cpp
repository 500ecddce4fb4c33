#include "scrivlane/doc/block.h"

#include <algorithm>
#include <limits>

namespace scrivlane_doc {
namespace {

// Chunks hold up to kMaxChunk handles; a full chunk splits in two.
constexpr std::size_t kMaxChunk = 64;
constexpr std::size_t kListDepthLimit = 16;

}  // namespace

BlockList::BlockList() = default;

BlockList::BlockList(std::initializer_list<BlockRef> blocks) : BlockList(std::vector<BlockRef>(blocks)) {}

BlockList::BlockList(std::vector<BlockRef> blocks) {
  Index& index = index_.mut();
  for (std::size_t i = 0; i < blocks.size(); i += kMaxChunk / 2) {
    Chunk chunk;
    const std::size_t end = std::min(blocks.size(), i + kMaxChunk / 2);
    chunk.items.assign(std::make_move_iterator(blocks.begin() + static_cast<std::ptrdiff_t>(i)),
                       std::make_move_iterator(blocks.begin() + static_cast<std::ptrdiff_t>(end)));
    index.slots.push_back(Slot{Shared<Chunk>(std::move(chunk)), static_cast<std::uint32_t>(end - i)});
  }
  index.size = blocks.size();
}

std::pair<std::size_t, std::size_t> BlockList::locate(std::size_t i) const {
  const auto& slots = index_->slots;
  for (std::size_t s = 0; s < slots.size(); ++s) {
    if (i < slots[s].n)
      return {s, i};
    i -= slots[s].n;
  }
  return {slots.size(), i};
}

const BlockRef& BlockList::operator[](std::size_t i) const {
  auto [s, k] = locate(i);
  return index_->slots[s].chunk->items[k];
}

BlockRef& BlockList::handle_mut(std::size_t i) {
  auto [s, k] = locate(i);
  return index_.mut().slots[s].chunk.mut().items[k];
}

Block& BlockList::block_mut(std::size_t i) {
  return handle_mut(i).mut();
}

void BlockList::insert(std::size_t i, BlockRef block) {
  Index& index = index_.mut();
  if (i > index.size)
    i = index.size;
  if (index.slots.empty()) {
    Chunk chunk;
    chunk.items.push_back(std::move(block));
    index.slots.push_back(Slot{Shared<Chunk>(std::move(chunk)), 1});
    index.size = 1;
    return;
  }
  std::size_t s = 0, k = i;
  while (s + 1 < index.slots.size() && k > index.slots[s].n)
    k -= index.slots[s++].n;
  if (k > index.slots[s].n)
    k = index.slots[s].n;
  auto& items = index.slots[s].chunk.mut().items;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(k), std::move(block));
  ++index.slots[s].n;
  ++index.size;
  if (items.size() > kMaxChunk) {
    Chunk upper;
    const std::size_t half = items.size() / 2;
    upper.items.assign(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(half)),
                       std::make_move_iterator(items.end()));
    items.resize(half);
    index.slots[s].n = static_cast<std::uint32_t>(half);
    const auto upper_n = static_cast<std::uint32_t>(upper.items.size());
    index.slots.insert(index.slots.begin() + static_cast<std::ptrdiff_t>(s) + 1,
                       Slot{Shared<Chunk>(std::move(upper)), upper_n});
  }
}

BlockRef BlockList::erase(std::size_t i) {
  Index& index = index_.mut();
  auto [s, k] = locate(i);
  auto& items = index.slots[s].chunk.mut().items;
  BlockRef removed = std::move(items[k]);
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
  --index.slots[s].n;
  --index.size;
  if (items.empty())
    index.slots.erase(index.slots.begin() + static_cast<std::ptrdiff_t>(s));
  return removed;
}

void BlockList::clear() {
  index_ = Shared<Index>();
}

std::vector<BlockRef> BlockList::to_vector() const {
  return {begin(), end()};
}

void BlockList::collect_identities(std::vector<const void*>& out) const {
  out.push_back(index_.identity());
  for (const Slot& slot : index_->slots)
    out.push_back(slot.chunk.identity());
}

BlockList::const_iterator& BlockList::const_iterator::operator++() {
  if (++item_ >= index_->slots[slot_].n) {
    ++slot_;
    item_ = 0;
  }
  return *this;
}

bool operator==(const BlockList& a, const BlockList& b) {
  if (a.same(b))
    return true;
  if (a.size() != b.size())
    return false;
  // Lists cut into the same chunks compare chunk by chunk, shared chunks without a walk.
  const auto& sa = a.index_->slots;
  const auto& sb = b.index_->slots;
  if (sa.size() == sb.size() &&
      std::equal(sa.begin(), sa.end(), sb.begin(), [](const auto& x, const auto& y) { return x.n == y.n; })) {
    for (std::size_t i = 0; i < sa.size(); ++i)
      if (!(sa[i].chunk == sb[i].chunk))
        return false;
    return true;
  }
  auto ib = b.begin();
  for (const BlockRef& block : a) {
    if (!(block == *ib))
      return false;
    ++ib;
  }
  return true;
}

Cell::Cell() {
  blocks.push_back(make_block(Paragraph()));
}

void Block::for_each_paragraph(const std::function<void(const Paragraph&)>& f) const {
  if (const Paragraph* p = para()) {
    f(*p);
    return;
  }
  std::vector<const Block*> stack{this};
  while (!stack.empty()) {
    const Block* b = stack.back();
    stack.pop_back();
    if (const Paragraph* p = b->para()) {
      f(*p);
      continue;
    }
    const Table& t = *b->table();
    for (auto row = t.rows.rbegin(); row != t.rows.rend(); ++row)
      for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell)
        for (std::size_t i = cell->blocks.size(); i-- > 0;)
          stack.push_back(&*cell->blocks[i]);
  }
}

void Block::for_each_paragraph_mut(const std::function<void(Paragraph&)>& f) {
  if (Paragraph* p = para()) {
    f(*p);
    return;
  }
  std::vector<Block*> stack{this};
  while (!stack.empty()) {
    Block* b = stack.back();
    stack.pop_back();
    if (Paragraph* p = b->para()) {
      f(*p);
      continue;
    }
    Table& t = *b->table();
    for (auto row = t.rows.rbegin(); row != t.rows.rend(); ++row)
      for (auto cell = row->cells.rbegin(); cell != row->cells.rend(); ++cell)
        for (std::size_t i = cell->blocks.size(); i-- > 0;)
          stack.push_back(&cell->blocks.block_mut(i));
  }
}

bool Block::nests_beyond(std::size_t depth) const {
  const Table* t = table();
  if (!t)
    return false;
  for (const Row& row : t->rows) {
    if (depth >= kListDepthLimit && !row.cells.empty())
      return true;
    for (const Cell& cell : row.cells)
      for (const BlockRef& b : cell.blocks)
        if (b->nests_beyond(depth + 1))
          return true;
  }
  return false;
}

bool Block::uses_style(std::string_view name, std::size_t depth) const {
  if (const Paragraph* p = para()) {
    auto is = [&](const std::optional<std::string>& s) { return s && *s == name; };
    if (is(p->props.style) || is(p->mark.style))
      return true;
    return std::any_of(p->runs.begin(), p->runs.end(), [&](const Run& r) { return is(r.props.style); });
  }
  if (depth >= kListDepthLimit)
    return false;
  for (const Row& row : table()->rows)
    for (const Cell& cell : row.cells)
      for (const BlockRef& b : cell.blocks)
        if (b->uses_style(name, depth + 1))
          return true;
  return false;
}

std::size_t Block::replace_style(std::string_view name,
                                 const std::optional<std::string>& replacement,
                                 std::size_t depth) {
  if (Paragraph* p = para()) {
    bool changed = false;
    auto swap = [&](std::optional<std::string>& s) {
      if (s && *s == name) {
        s = replacement;
        changed = true;
      }
    };
    swap(p->props.style);
    swap(p->mark.style);
    for (Run& r : p->runs)
      swap(r.props.style);
    if (!changed)
      return 0;
    p->normalize_runs();
    p->renew_stamp();
    return 1;
  }
  if (depth >= kListDepthLimit)
    return 0;
  std::size_t changed = 0;
  for (Row& row : table()->rows)
    for (Cell& cell : row.cells)
      for (std::size_t i = 0; i < cell.blocks.size(); ++i)
        if (cell.blocks[i]->uses_style(name, depth + 1))
          changed += cell.blocks.block_mut(i).replace_style(name, replacement, depth + 1);
  return changed;
}

std::size_t Table::nesting_depth() const {
  std::size_t deepest = 0;
  for (const Row& row : rows)
    for (const Cell& cell : row.cells)
      for (const BlockRef& b : cell.blocks)
        if (const Table* t = b->table())
          deepest = std::max(deepest, t->nesting_depth());
  return deepest == std::numeric_limits<std::size_t>::max() ? deepest : deepest + 1;
}

std::vector<SectionProps> collect_section_props(const BlockList& blocks, std::size_t from, std::size_t to) {
  std::vector<SectionProps> out;
  for (std::size_t i = from; i < to && i < blocks.size(); ++i)
    if (const Paragraph* p = blocks[i]->para(); p && p->section)
      out.push_back(*p->section);
  return out;
}

void fit_table_nesting(Block block, std::size_t allowance, std::vector<Block>& out) {
  Table* t = block.table();
  if (!t || t->nesting_depth() <= allowance) {
    out.push_back(std::move(block));
    return;
  }
  if (allowance == 0) {
    block.for_each_paragraph([&](const Paragraph& p) { out.emplace_back(p); });
    return;
  }
  for (Row& row : t->rows)
    for (Cell& cell : row.cells) {
      std::vector<Block> fitted;
      for (const BlockRef& b : cell.blocks)
        fit_table_nesting(*b, allowance - 1, fitted);
      std::vector<BlockRef> handles;
      for (Block& b : fitted)
        handles.push_back(BlockRef::make(std::move(b)));
      cell.blocks = BlockList(std::move(handles));
    }
  out.push_back(std::move(block));
}

void Blocks::for_each_paragraph(const BlockList& list,
                                const std::function<void(std::size_t, const Paragraph&)>& f) {
  std::size_t i = 0;
  for (const BlockRef& b : list) {
    b->for_each_paragraph([&](const Paragraph& p) { f(i, p); });
    ++i;
  }
}

}  // namespace scrivlane_doc
