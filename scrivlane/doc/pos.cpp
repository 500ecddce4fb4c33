#include "scrivlane/doc/pos.h"

#include <algorithm>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::size_t kListDepthLimit = 16;

// Walks all but the last entry of a well-formed path from `list`; the list that holds the last
// block, or null. `Mut` un-shares every table walked through.
template <bool Mut, class List>
List* walk_to_container(List* list, const BlockPath& path) {
  const auto& e = path.entries;
  if (!path.well_formed())
    return nullptr;
  std::size_t b = e.empty() ? 0 : e[0];
  for (std::size_t i = 1; i + 2 < e.size(); i += 3) {
    if (b >= list->size())
      return nullptr;
    std::conditional_t<Mut, Table*, const Table*> t;
    if constexpr (Mut)
      t = list->block_mut(b).table();
    else
      t = (*list)[b]->table();
    if (!t || e[i] >= t->rows.size() || e[i + 1] >= t->rows[e[i]].cells.size())
      return nullptr;
    list = &t->rows[e[i]].cells[e[i + 1]].blocks;
    b = e[i + 2];
  }
  return list;
}

}  // namespace

BlockPath BlockPath::with_last(std::uint32_t i) const {
  BlockPath p = *this;
  if (!p.entries.empty())
    p.entries.back() = i;
  return p;
}

BlockPath BlockPath::child(std::uint32_t i) const {
  BlockPath p = *this;
  p.entries.push_back(i);
  return p;
}

std::optional<std::tuple<BlockPath, std::uint32_t, std::uint32_t>> BlockPath::enclosing_cell() const {
  if (entries.size() <= 3)
    return std::nullopt;
  const std::size_t n = entries.size();
  return std::tuple{BlockPath(std::vector<std::uint32_t>(entries.begin(), entries.end() - 3)), entries[n - 3],
                    entries[n - 2]};
}

std::string BlockPath::text() const {
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i)
      out += '/';
    out += std::to_string(entries[i]);
  }
  return out;
}

bool BlockPath::starts_with(const BlockPath& prefix) const {
  return prefix.entries.size() <= entries.size() &&
         std::equal(prefix.entries.begin(), prefix.entries.end(), entries.begin());
}

std::pair<Pos, Pos> Pos::ordered(const Pos& a, const Pos& b) {
  if (b < a)
    return {b, a};
  return {a, b};
}

const Block* Document::block_at(StoryRef story, const BlockPath& path) const {
  const BlockList* list = story_blocks(story);
  if (!list)
    return nullptr;
  list = walk_to_container<false>(list, path);
  if (!list || path.last() >= list->size())
    return nullptr;
  return &*(*list)[path.last()];
}

const Paragraph* Document::paragraph_at(StoryRef story, const BlockPath& path) const {
  const Block* b = block_at(story, path);
  return b ? b->para() : nullptr;
}

const Table* Document::table_at(StoryRef story, const BlockPath& path) const {
  const Block* b = block_at(story, path);
  return b ? b->table() : nullptr;
}

const BlockList* Document::blocks_at(StoryRef story, const BlockPath& path) const {
  // A missing part falls back to nothing; the body otherwise.
  const BlockList* list = story_blocks(story);
  if (!list)
    return nullptr;
  return walk_to_container<false>(list, path);
}

EditResult<BlockList*> Document::container_at(StoryRef story, const BlockPath& path) {
  auto list = story_blocks_mut(story);
  if (!list)
    return list;
  BlockList* c = walk_to_container<true>(*list, path);
  if (!c)
    return std::unexpected(EditError::bad_path(path.text()));
  return c;
}

namespace {

// The block at the path for writing, as a paragraph or a table (`T`).
template <class T>
EditResult<T*> checked_block(Document& doc, StoryRef story, const BlockPath& path) {
  auto list = doc.container_at(story, path);
  if (!list)
    return std::unexpected(list.error());
  if (path.last() >= (*list)->size())
    return std::unexpected(EditError::bad_path(path.text()));
  T* found = std::get_if<T>(&(*list)->block_mut(path.last()).kind);
  if (!found)
    return std::unexpected(EditError::bad_path(path.text()));
  return found;
}

// The paragraph path `step` places from the given one in document order.
std::optional<BlockPath> step_path(const Document& doc, StoryRef story, const BlockPath& path, int step) {
  auto paths = doc.paragraph_paths(story);
  auto it = std::lower_bound(paths.begin(), paths.end(), path);
  if (it == paths.end() || *it != path)
    return std::nullopt;
  const auto index = (it - paths.begin()) + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(paths.size()))
    return std::nullopt;
  return paths[static_cast<std::size_t>(index)];
}

}  // namespace

EditResult<Paragraph*> Document::paragraph_at_checked(StoryRef story, const BlockPath& path) {
  return checked_block<Paragraph>(*this, story, path);
}

EditResult<Table*> Document::table_at_checked(StoryRef story, const BlockPath& path) {
  return checked_block<Table>(*this, story, path);
}

void collect_paragraph_paths(const BlockList& list,
                             std::vector<std::uint32_t>& stack,
                             std::vector<BlockPath>& out,
                             std::size_t depth) {
  if (depth > kListDepthLimit)
    return;
  std::uint32_t i = 0;
  for (const BlockRef& b : list) {
    stack.push_back(i);
    if (b->is_para()) {
      out.emplace_back(stack);
    } else {
      const Table& t = *b->table();
      for (std::uint32_t r = 0; r < t.rows.size(); ++r)
        for (std::uint32_t c = 0; c < t.rows[r].cells.size(); ++c) {
          stack.push_back(r);
          stack.push_back(c);
          collect_paragraph_paths(t.rows[r].cells[c].blocks, stack, out, depth + 1);
          stack.pop_back();
          stack.pop_back();
        }
    }
    stack.pop_back();
    ++i;
  }
}

std::vector<BlockPath> Document::paragraph_paths(StoryRef story) const {
  std::vector<BlockPath> out;
  const BlockList* list = story_blocks(story);
  if (!list)
    return out;
  std::vector<std::uint32_t> stack;
  collect_paragraph_paths(*list, stack, out, 0);
  return out;
}

std::optional<BlockPath> Document::next_paragraph_path(StoryRef story, const BlockPath& path) const {
  return step_path(*this, story, path, 1);
}

std::optional<BlockPath> Document::previous_paragraph_path(StoryRef story, const BlockPath& path) const {
  return step_path(*this, story, path, -1);
}

Pos Document::story_start(StoryRef story) const {
  auto paths = paragraph_paths(story);
  return Pos{story, paths.empty() ? BlockPath{0} : paths.front(), 0};
}

Pos Document::story_end(StoryRef story) const {
  auto paths = paragraph_paths(story);
  Pos pos{story, paths.empty() ? BlockPath{0} : paths.back(), 0};
  if (const Paragraph* p = paragraph_at(story, pos.path))
    pos.off = p->text.size();
  return pos;
}

Pos Document::clamp_pos(const Pos& pos) const {
  if (const Paragraph* p = paragraph_at(pos.story, pos.path))
    return Pos{pos.story, pos.path, utf8::floor_boundary(p->text, pos.off)};
  StoryRef story = !pos.story.is_body() && parts->contains(pos.story.id) ? pos.story : StoryRef::body();
  auto paths = paragraph_paths(story);
  BlockPath path{0};
  if (!paths.empty()) {
    auto it = std::upper_bound(paths.begin(), paths.end(), pos.path);
    path = it == paths.begin() ? paths.front() : *(it - 1);
  }
  const Paragraph* p = paragraph_at(story, path);
  return Pos{story, path, p ? utf8::floor_boundary(p->text, pos.off) : 0};
}

namespace {

void collect_between(const BlockList& list,
                     std::vector<std::uint32_t>& stack,
                     std::size_t depth,
                     const BlockPath& from,
                     const BlockPath& to,
                     std::vector<BlockPath>& out) {
  if (depth > kListDepthLimit)
    return;
  // Blocks before the start bound's own entry at this level lie before the range.
  std::uint32_t first = 0;
  if (stack.size() < from.entries.size() && std::equal(stack.begin(), stack.end(), from.entries.begin()))
    first = from.entries[stack.size()];
  for (std::uint32_t i = first; i < list.size(); ++i) {
    stack.push_back(i);
    BlockPath here(stack);
    // Past the end bound: every later block of this list is too.
    if (here > to && !to.starts_with(here)) {
      stack.pop_back();
      return;
    }
    const BlockRef& b = list[i];
    if (b->is_para()) {
      if (from <= here && here <= to)
        out.push_back(here);
    } else if (here >= from || from.starts_with(here)) {
      const Table& t = *b->table();
      for (std::uint32_t r = 0; r < t.rows.size(); ++r)
        for (std::uint32_t c = 0; c < t.rows[r].cells.size(); ++c) {
          stack.push_back(r);
          stack.push_back(c);
          collect_between(t.rows[r].cells[c].blocks, stack, depth + 1, from, to, out);
          stack.pop_back();
          stack.pop_back();
        }
    }
    stack.pop_back();
  }
}

}  // namespace

std::vector<BlockPath> Document::paragraphs_in_range(const Pos& a, const Pos& b) const {
  auto [s, e] = Pos::ordered(a, b);
  std::vector<BlockPath> out;
  if (s.story != e.story)
    return out;
  const BlockList* list = story_blocks(s.story);
  if (!list)
    return out;
  std::vector<std::uint32_t> stack;
  collect_between(*list, stack, 0, s.path, e.path, out);
  return out;
}

std::vector<BlockPath> Document::paragraphs_in_selection(const Pos& a, const Pos& b) const {
  auto [s, e] = Pos::ordered(a, b);
  auto paths = paragraphs_in_range(s, e);
  if (e.off == 0 && s.path != e.path && paths.size() > 1 && paths.back() == e.path)
    paths.pop_back();
  return paths;
}

Pos Document::skip_field_ends(const Pos& pos) const {
  const Paragraph* p = paragraph_at(pos.story, pos.path);
  if (!p)
    return pos;
  Pos out = pos;
  while (true) {
    const InlineObject* obj = p->object_at(out.off);
    if (!obj || !obj->is<FieldEnd>())
      break;
    out.off += 3;
  }
  return out;
}

std::vector<BlockPath> paths_below(const std::vector<BlockPath>& sorted, const BlockPath& block) {
  std::vector<BlockPath> out;
  auto it = std::lower_bound(sorted.begin(), sorted.end(), block);
  for (; it != sorted.end() && it->starts_with(block); ++it)
    if (it->size() > block.size())
      out.push_back(*it);
  return out;
}

}  // namespace scrivlane_doc
