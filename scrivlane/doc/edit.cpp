#include <algorithm>

#include "scrivlane/doc/control.h"
#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

std::vector<std::uint64_t> kept_offsets(const std::vector<KeptMark>& kept, const BlockPath& path) {
  std::vector<std::uint64_t> out;
  for (const KeptMark& k : kept)
    if (k.path == path)
      out.push_back(k.off);
  return out;
}

EditResult<> delete_keeping(Paragraph& p,
                            std::uint64_t a,
                            std::uint64_t b,
                            const std::vector<KeptMark>& kept,
                            const BlockPath& path) {
  return p.delete_range_keeping(a, b, kept_offsets(kept, path));
}

}  // namespace

bool Document::block_fully_listed(StoryRef story, const BlockPath& container, std::uint32_t index) const {
  BlockPath path = container.child(index);
  const Block* b = block_at(story, path);
  if (!b)
    return false;
  return b->is_para() || !b->nests_beyond(container.size() / 3);
}

EditResult<Pos> Document::delete_range(const Pos& a, const Pos& b) {
  auto [s, e] = Pos::ordered(a, b);
  if (s.story != e.story)
    return std::unexpected(EditError::message("range spans stories"));
  if (s.path == e.path && s.off == e.off)
    return s;
  for (const Pos* end : {&s, &e}) {
    const Paragraph* p = paragraph_at(end->story, end->path);
    if (!p)
      return std::unexpected(EditError::bad_path(end->path.text()));
    if (utf8::floor_boundary(p->text, end->off) != end->off)
      return std::unexpected(EditError::bad_offset(end->off));
  }
  const std::vector<KeptMark> kept = kept_control_marks(*this, s, e);

  // One paragraph.
  if (s.path == e.path) {
    auto p = paragraph_at_checked(s.story, s.path);
    if (!p)
      return std::unexpected(p.error());
    if (auto r = delete_keeping(**p, s.off, e.off, kept, s.path); !r)
      return std::unexpected(r.error());
    return s;
  }

  const auto& sp = s.path.entries;
  const auto& ep = e.path.entries;
  const bool siblings = sp.size() == ep.size() && std::equal(sp.begin(), sp.end() - 1, ep.begin());
  if (siblings) {
    const std::uint32_t ia = s.path.last(), ib = e.path.last();
    struct Carried {
      InlineObject object;
      CharProps props;
    };
    std::vector<Carried> carried;
    for (const KeptMark& k : kept) {
      if (k.path == s.path || k.path == e.path)
        continue;
      const Paragraph* p = paragraph_at(s.story, k.path);
      if (!p)
        continue;
      const InlineObject* obj = p->object_at(k.off);
      if (!obj)
        continue;
      const CharProps* props = &p->mark;
      std::uint64_t end = 0;
      for (const Run& r : p->runs) {
        end += r.len;
        if (end > k.off) {
          props = &r.props;
          break;
        }
      }
      carried.push_back(Carried{*obj, *props});
    }
    auto first = paragraph_at_checked(s.story, s.path);
    if (!first)
      return std::unexpected(first.error());
    if (auto r = delete_keeping(**first, s.off, (*first)->text.size(), kept, s.path); !r)
      return std::unexpected(r.error());
    for (Carried& c : carried) {
      Paragraph& p = **first;
      if (auto r = p.insert_object(p.text.size(), std::move(c.object), c.props); !r)
        return std::unexpected(r.error());
    }
    auto last = paragraph_at_checked(e.story, e.path);
    if (!last)
      return std::unexpected(last.error());
    if (auto r = delete_keeping(**last, 0, e.off, kept, e.path); !r)
      return std::unexpected(r.error());
    Paragraph tail = **last;
    auto container = container_at(s.story, s.path);
    if (!container)
      return std::unexpected(container.error());
    BlockList& list = **container;
    std::vector<SectionProps> removed_sections = collect_section_props(list, ia + 1, ib);
    for (std::uint32_t i = ib; i > ia; --i)
      list.erase(i);
    Paragraph& head = *list.block_mut(ia).para();
    Box<SectionProps> tail_section = std::move(tail.section);
    tail.section.reset();
    Box<SectionProps> former = std::move(head.section);
    head.section.reset();
    head.append(std::move(tail));
    head.section = std::move(tail_section);
    if (s.story.is_body() && s.path.size() == 1 && (!removed_sections.empty() || former)) {
      SectionProps& governing = section_props_for(ia);
      for (auto it = removed_sections.rbegin(); it != removed_sections.rend(); ++it)
        governing.inherit_header_footer_refs(*it);
      if (former)
        governing.inherit_header_footer_refs(*former);
    }
    return s;
  }

  // The ends lie in different block lists.
  const bool e_at_end = e.off == paragraph_at(e.story, e.path)->text.size();
  const std::vector<BlockPath> covered = paragraphs_in_range(s, e);
  for (auto it = covered.rbegin(); it != covered.rend(); ++it) {
    auto p = paragraph_at_checked(s.story, *it);
    if (!p)
      return std::unexpected(p.error());
    const std::uint64_t from = *it == s.path ? s.off : 0;
    const std::uint64_t to = *it == e.path ? e.off : (*p)->text.size();
    if (auto r = delete_keeping(**p, from, to, kept, *it); !r)
      return std::unexpected(r.error());
  }
  std::size_t k = 0;
  while (k < sp.size() && k < ep.size() && sp[k] == ep[k])
    ++k;
  const std::size_t depth_len = 3 * (k / 3);
  const std::uint32_t fb = sp[depth_len], lb = ep[depth_len];
  if (lb <= fb)
    return s;
  const BlockPath container_path(
      std::vector<std::uint32_t>(sp.begin(), sp.begin() + static_cast<std::ptrdiff_t>(depth_len)));
  const std::vector<BlockPath> all_paths = paragraph_paths(s.story);
  bool first_whole = false, last_whole = false;
  if (sp.size() > depth_len + 1 && s.off == 0 && block_fully_listed(s.story, container_path, fb)) {
    auto below = paths_below(all_paths, container_path.child(fb));
    first_whole = !below.empty() && below.front() == s.path;
  }
  if (ep.size() > depth_len + 1 && e_at_end && block_fully_listed(e.story, container_path, lb)) {
    auto below = paths_below(all_paths, container_path.child(lb));
    last_whole = !below.empty() && below.back() == e.path;
  }
  auto container = container_at(s.story, container_path.child(0));
  if (!container)
    return std::unexpected(container.error());
  BlockList& list = **container;
  const std::int64_t start = first_whole ? fb : std::int64_t{fb} + 1;
  const std::int64_t stop = std::min<std::int64_t>(last_whole ? lb : std::int64_t{lb} - 1,
                                                   static_cast<std::int64_t>(list.size()) - 1);
  std::uint32_t removed = 0;
  bool first_removed = false;
  for (std::int64_t i = stop; i >= start; --i) {
    if (!list[static_cast<std::size_t>(i)]->is_table())
      continue;
    list.erase(static_cast<std::size_t>(i));
    ++removed;
    if (i == fb)
      first_removed = true;
  }
  if (removed == 0)
    return s;
  if (list.empty() || list.back()->is_table())
    list.push_back(make_block(Paragraph()));
  const Pos from = first_removed ? Pos{s.story, container_path.child(fb), 0} : s;
  const std::uint32_t end_index = (last_whole ? lb + 1 : lb);
  const Pos to{s.story, container_path.child(end_index > removed ? end_index - removed : 0), 0};
  if (from.path.size() == depth_len + 1 && paragraph_at(from.story, from.path) &&
      paragraph_at(to.story, to.path) && from.path <= to.path)
    return delete_range(from, to);
  if (paragraph_at(from.story, from.path))
    return from;
  return clamp_pos(from);
}

EditResult<Pos> Document::insert_text(const Pos& pos, std::string_view text, const CharProps& props) {
  auto p = paragraph_at_checked(pos.story, pos.path);
  if (!p)
    return std::unexpected(p.error());
  auto n = (*p)->insert_text(pos.off, text, props);
  if (!n)
    return std::unexpected(n.error());
  return Pos{pos.story, pos.path, pos.off + *n};
}

EditResult<Pos> Document::insert_object(const Pos& pos, InlineObject object, const CharProps& props) {
  auto p = paragraph_at_checked(pos.story, pos.path);
  if (!p)
    return std::unexpected(p.error());
  if (auto r = (*p)->insert_object(pos.off, std::move(object), props); !r)
    return std::unexpected(r.error());
  return Pos{pos.story, pos.path, pos.off + 3};
}

EditResult<Pos> Document::split_paragraph(const Pos& pos) {
  const std::uint32_t next = pos.path.empty() ? 1 : pos.path.last() + 1;
  auto p = paragraph_at_checked(pos.story, pos.path);
  if (!p)
    return std::unexpected(p.error());
  auto tail = (*p)->split_off(pos.off);
  if (!tail)
    return std::unexpected(tail.error());
  auto container = container_at(pos.story, pos.path);
  if (!container)
    return std::unexpected(container.error());
  (*container)->insert(std::min<std::size_t>(next, (*container)->size()), make_block(std::move(*tail)));
  BlockPath path = pos.path.empty() ? BlockPath{1} : pos.path.with_last(next);
  return Pos{pos.story, path, 0};
}

EditResult<> Document::insert_block(StoryRef story, const BlockPath& path, Block block) {
  if (const Table* t = block.table()) {
    const std::size_t depth = t->nesting_depth();
    const std::size_t around = path.tables_around();
    const std::size_t sum = depth > SIZE_MAX - around ? SIZE_MAX : depth + around;
    if (sum > Table::kMaxNesting)
      return std::unexpected(
          EditError::message("tables can't nest more than " + std::to_string(Table::kMaxNesting) + " deep"));
  }
  auto container = container_at(story, path);
  if (!container)
    return std::unexpected(container.error());
  const std::uint32_t index = path.last();
  if (index > (*container)->size())
    return std::unexpected(EditError::bad_path(path.text()));
  (*container)->insert(index, BlockRef::make(std::move(block)));
  return {};
}

EditResult<Block> Document::remove_block(StoryRef story, const BlockPath& path) {
  auto container = container_at(story, path);
  if (!container)
    return std::unexpected(container.error());
  BlockList& list = **container;
  const std::uint32_t index = path.last();
  if (index >= list.size())
    return std::unexpected(EditError::bad_path(path.text()));
  BlockRef removed = list.erase(index);
  if (list.empty() || list.back()->is_table())
    list.push_back(make_block(Paragraph()));
  return std::move(removed).take();
}

EditResult<> Document::replace_story_blocks(StoryRef story, std::vector<Block> blocks) {
  auto list = story_blocks_mut(story);
  if (!list)
    return std::unexpected(list.error());
  std::vector<BlockRef> handles;
  for (Block& b : blocks)
    handles.push_back(BlockRef::make(std::move(b)));
  if (handles.empty())
    handles.push_back(make_block(Paragraph()));
  **list = BlockList(std::move(handles));
  return {};
}

EditResult<> Document::format_range(const Pos& a,
                                    const Pos& b,
                                    const std::function<void(CharProps&)>& change) {
  auto [s, e] = Pos::ordered(a, b);
  for (const BlockPath& path : paragraphs_in_range(s, e)) {
    auto p = paragraph_at_checked(s.story, path);
    if (!p)
      return std::unexpected(p.error());
    Paragraph& para = **p;
    const std::uint64_t start = path == s.path ? s.off : 0;
    const std::uint64_t end = path == e.path ? e.off : para.text.size();
    if (auto r = para.format_range(start, end, change); !r)
      return r;
    if (start == 0 && end == para.text.size()) {
      std::optional<std::string> style = para.mark.style;
      change(para.mark);
      if (para.mark.link) {
        para.mark.link.reset();
        para.mark.style = style == "Hyperlink" ? std::nullopt : style;
      }
      para.renew_stamp();
    }
  }
  return {};
}

EditResult<> Document::update_selected_paragraphs(const Pos& a,
                                                  const Pos& b,
                                                  const std::function<void(ParaProps&)>& change) {
  for (const BlockPath& path : paragraphs_in_selection(a, b)) {
    auto p = paragraph_at_checked(a.story, path);
    if (!p)
      return std::unexpected(p.error());
    change((*p)->props);
    (*p)->renew_stamp();
  }
  return {};
}

}  // namespace scrivlane_doc
