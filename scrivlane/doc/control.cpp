#include "scrivlane/doc/control.h"

#include <algorithm>
#include <limits>

#include "scrivlane/doc/control_spans.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::size_t kMaxTableEnds = 10000;
constexpr std::size_t kControlDepthLimit = 16;

std::uint32_t index32(std::size_t i) {
  return i > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                       : static_cast<std::uint32_t>(i);
}

// Calls f(cell blocks, cell prefix) for every cell of the tables directly in `list`.
template <class F>
void for_each_cell_list(const BlockList& list, const BlockPath& prefix, F f) {
  for (std::size_t b = 0; b < list.size(); ++b) {
    const Table* t = list[b]->table();
    if (!t)
      continue;
    for (std::size_t r = 0; r < t->rows.size(); ++r)
      for (std::size_t c = 0; c < t->rows[r].cells.size(); ++c) {
        BlockPath inner = prefix;
        inner.entries.insert(inner.entries.end(), {index32(b), index32(r), index32(c)});
        f(t->rows[r].cells[c].blocks, inner);
      }
  }
}

bool has_control_marks(const Paragraph& p) {
  return std::any_of(p.objects.begin(), p.objects.end(),
                     [](const InlineObject& o) { return o.is<ControlStart>() || o.is<ControlEnd>(); });
}

bool story_has_control_start(const BlockList& list) {
  bool found = false;
  for (const BlockRef& b : list) {
    b->for_each_paragraph([&](const Paragraph& p) {
      for (const InlineObject& o : p.objects)
        found = found || o.is<ControlStart>();
    });
    if (found)
      return true;
  }
  return false;
}

// A position inside [s, e) for a mark of 3 bytes at m.
bool mark_inside(const Pos& s, const Pos& e, const Pos& m) {
  if (std::pair(m.path, m.off) < std::pair(s.path, s.off))
    return false;
  if (m.path == e.path)
    return m.off + 3 <= e.off;
  return m.path < e.path;
}

// Un-shares the path to `list_path`'s container and collects unpaired marks of `list` below.
void collect_unpaired(const BlockList& list,
                      const BlockPath& prefix,
                      std::size_t depth,
                      std::vector<ParaMarkRef>& paras,
                      std::vector<TableMarkRef>& tables) {
  if (depth > kControlDepthLimit)
    return;
  const auto marks = control_marks(list);
  for (std::size_t i : pair_control_marks(marks).unpaired) {
    const ControlMark& m = marks[i];
    const BlockPath path = prefix.child(index32(m.block));
    if (m.in_paragraph())
      paras.push_back(ParaMarkRef{path, m.off});
    else
      tables.push_back(
          TableMarkRef{path, m.kind == ControlMark::Kind::TableStart ? m.open_index : 0, m.is_start()});
  }
  for_each_cell_list(list, prefix, [&](const BlockList& cell, const BlockPath& inner) {
    collect_unpaired(cell, inner, depth + 1, paras, tables);
  });
}

}  // namespace

void collect_control_spans(StoryRef story,
                           const BlockList& blocks,
                           const BlockPath& prefix,
                           std::size_t level,
                           std::vector<InlineControlSpan>& out) {
  if (level > kControlDepthLimit)
    return;
  const auto marks = control_marks(blocks);
  const auto pairing = pair_control_marks(marks);
  for (const ControlPair& pair : pairing.pairs) {
    const ControlMark& s = marks[pair.start];
    const ControlMark& e = marks[pair.end];
    if (!s.in_paragraph() || !e.in_paragraph())
      continue;
    out.push_back(InlineControlSpan{*s.control, Pos{story, prefix.child(index32(s.block)), s.off},
                                    Pos{story, prefix.child(index32(e.block)), e.off}, pair.level});
  }
  for_each_cell_list(blocks, prefix, [&](const BlockList& cell, const BlockPath& inner) {
    collect_control_spans(story, cell, inner, level + 1, out);
  });
}

std::vector<ControlMark> control_marks(const BlockList& list) {
  std::vector<ControlMark> marks;
  for (std::size_t b = 0; b < list.size(); ++b) {
    const Block& block = *list[b];
    if (const Table* t = block.table()) {
      for (std::size_t i = 0; i < t->controls.open.size(); ++i)
        marks.push_back(ControlMark{ControlMark::Kind::TableStart, b, 0, &t->controls.open[i], i});
      const std::size_t ends = std::min<std::size_t>(t->controls.close, kMaxTableEnds);
      for (std::size_t i = 0; i < ends; ++i)
        marks.push_back(ControlMark{ControlMark::Kind::TableEnd, b, 0, nullptr, 0});
      continue;
    }
    const Paragraph& p = *block.para();
    if (!has_control_marks(p))
      continue;
    p.for_each_placeholder([&](std::size_t off, const InlineObject& obj) {
      if (const auto* start = obj.get_if<ControlStart>())
        marks.push_back(ControlMark{ControlMark::Kind::ParaStart, b, off, start->control.get(), 0});
      else if (obj.is<ControlEnd>())
        marks.push_back(ControlMark{ControlMark::Kind::ParaEnd, b, off, nullptr, 0});
    });
  }
  return marks;
}

ControlPairing pair_control_marks(const std::vector<ControlMark>& marks) {
  ControlPairing out;
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < marks.size(); ++i) {
    if (marks[i].is_start()) {
      open.push_back(i);
    } else if (open.empty()) {
      out.unpaired.push_back(i);
    } else {
      const std::size_t start = open.back();
      open.pop_back();
      out.pairs.push_back(ControlPair{start, i, open.size()});
    }
  }
  out.unpaired.insert(out.unpaired.end(), open.begin(), open.end());
  std::sort(out.unpaired.begin(), out.unpaired.end());
  return out;
}

std::vector<ControlRange> block_controls(const Document& doc, StoryRef story) {
  std::vector<ControlRange> out;
  const BlockList* list = doc.story_blocks(story);
  if (!list)
    return out;
  collect_control_spans(story, *list, BlockPath{}, 0, out);
  return out;
}

std::optional<ControlRange> control_at(const Document& doc, const Pos& pos) {
  const Paragraph* p = doc.paragraph_at(pos.story, pos.path);
  if (!p)
    return std::nullopt;
  if (!has_control_marks(*p) && !story_has_control_start(*doc.story_blocks(pos.story)))
    return std::nullopt;
  const auto spans = block_controls(doc, pos.story);
  auto first = first_control_containing(spans, pos);
  if (!first)
    return std::nullopt;
  return innermost_control_containing(spans, std::move(*first), pos);
}

Pos skip_block_control_marks(const Document& doc, const Pos& pos) {
  const Paragraph* p = doc.paragraph_at(pos.story, pos.path);
  if (!p)
    return pos;
  auto block_start = [&](std::uint64_t off) {
    const InlineObject* obj = p->object_at(off);
    const auto* start = obj ? obj->get_if<ControlStart>() : nullptr;
    return start && start->control && start->control->block;
  };
  Pos out = pos;
  if (pos.off % 3 == 0) {
    bool only_opening = true;
    for (std::uint64_t o = 0; o < pos.off && only_opening; o += 3)
      only_opening = block_start(o);
    if (only_opening && block_start(pos.off)) {
      while (block_start(out.off))
        out.off += 3;
      return out;
    }
  }
  auto is_end = [&](std::uint64_t off) {
    const InlineObject* obj = p->object_at(off);
    return obj && obj->is<ControlEnd>();
  };
  if (pos.off == p->text.size() && pos.off > 2 && is_end(pos.off - 3)) {
    const auto controls = block_controls(doc, pos.story);
    while (out.off > 2 && is_end(out.off - 3) &&
           std::any_of(controls.begin(), controls.end(), [&](const ControlRange& c) {
             return c.control.block && c.end.path == pos.path && c.end.off == out.off - 3;
           }))
      out.off -= 3;
  }
  return out;
}

ContentControl* control_object_at(Document& doc, const Pos& pos) {
  auto p = doc.paragraph_at_checked(pos.story, pos.path);
  if (!p)
    return nullptr;
  (*p)->renew_stamp();
  InlineObject* obj = (*p)->object_at_mut(pos.off);
  auto* start = obj ? obj->get_if<ControlStart>() : nullptr;
  return start ? start->control.get() : nullptr;
}

std::string control_text(const Document& doc, const ControlRange& range) {
  std::string out;
  const Pos from{range.start.story, range.start.path, range.start.off + 3};
  for (const BlockPath& path : doc.paragraphs_in_range(from, range.end)) {
    const Paragraph* p = doc.paragraph_at(range.start.story, path);
    if (!p)
      continue;
    const std::uint64_t a = path == range.start.path ? range.start.off + 3 : 0;
    const std::uint64_t b = std::max(a, path == range.end.path ? range.end.off : p->text.size());
    if (!out.empty())
      out += '\n';
    if (!utf8::is_boundary(p->text, a) || !utf8::is_boundary(p->text, b))
      continue;
    std::vector<ByteRange> outside{{0, a}, {b, p->text.size()}};
    out += p->plain_text_without_ranges(std::move(outside));
  }
  return out;
}

std::size_t count_editable_controls(const Document& doc,
                                    const std::vector<StoryRef>& stories,
                                    std::size_t start) {
  for (StoryRef story : stories)
    for (const ControlRange& c : block_controls(doc, story))
      if (c.control.lock == Lock::Unlocked || c.control.lock == Lock::SdtLocked)
        ++start;
  return start;
}

void strip_unpaired_control_marks(std::vector<Block>& blocks) {
  std::vector<BlockRef> handles;
  for (Block& b : blocks)
    handles.push_back(BlockRef::make(std::move(b)));
  BlockList list(std::move(handles));
  std::vector<ParaMarkRef> paras;
  std::vector<TableMarkRef> tables;
  collect_unpaired(list, BlockPath{}, 0, paras, tables);
  if (!paras.empty() || !tables.empty()) {
    Document temp;
    temp.body = list;
    list = BlockList();
    remove_control_marks(temp, StoryRef::body(), std::move(paras), std::move(tables));
    list = temp.body;
  }
  blocks.clear();
  for (const BlockRef& b : list)
    blocks.push_back(BlockRef(b).take());
}

std::size_t remove_control_marks(Document& doc,
                                 StoryRef story,
                                 std::vector<ParaMarkRef> para_marks,
                                 std::vector<TableMarkRef> table_marks) {
  std::size_t removed = 0;
  std::sort(para_marks.begin(), para_marks.end(), [](const ParaMarkRef& a, const ParaMarkRef& b) {
    return std::tie(a.path, a.off) < std::tie(b.path, b.off);
  });
  for (auto it = para_marks.rbegin(); it != para_marks.rend(); ++it) {
    auto p = doc.paragraph_at_checked(story, it->path);
    if (!p)
      continue;
    if ((*p)->delete_range(it->off, it->off + 3))
      ++removed;
  }
  std::sort(table_marks.begin(), table_marks.end(), [](const TableMarkRef& a, const TableMarkRef& b) {
    if (a.path != b.path)
      return a.path < b.path;
    return a.position > b.position;
  });
  for (const TableMarkRef& m : table_marks) {
    auto t = doc.table_at_checked(story, m.path);
    if (!t)
      continue;
    ControlWrap& wrap = (*t)->controls;
    if (m.start) {
      if (m.position < wrap.open.size()) {
        wrap.open.erase(wrap.open.begin() + static_cast<std::ptrdiff_t>(m.position));
        ++removed;
      }
    } else if (wrap.close > 0) {
      --wrap.close;
      ++removed;
    }
  }
  return removed;
}

std::vector<PermRange> permission_ranges(const Document& doc) {
  std::vector<PermRange> out;
  std::vector<StoryRef> stories{StoryRef::body()};
  for (const auto& [id, part] : *doc.parts)
    stories.push_back(StoryRef::part(id));
  for (StoryRef story : stories) {
    std::vector<std::size_t> open;
    for (const BlockPath& path : doc.paragraph_paths(story)) {
      const Paragraph& p = *doc.paragraph_at(story, path);
      p.for_each_placeholder([&](std::size_t off, const InlineObject& obj) {
        if (const auto* s = obj.get_if<PermStart>()) {
          Pos start{story, path, off + 3};
          out.push_back(PermRange{s->group, s->editor, s->id, start, start});
          open.push_back(out.size() - 1);
        } else if (const auto* e = obj.get_if<PermEnd>()) {
          for (auto it = open.rbegin(); it != open.rend(); ++it)
            if (out[*it].id == e->id) {
              out[*it].end = Pos{story, path, off};
              open.erase(std::next(it).base());
              break;
            }
        }
      });
    }
    const Pos end = doc.story_end(story);
    for (std::size_t i : open)
      out[i].end = end;
  }
  return out;
}

bool is_everyone_group(std::string_view group) {
  if (group.size() != 8)
    return false;
  for (std::size_t i = 0; i < 8; ++i) {
    char c = group[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
    if (c != "everyone"[i])
      return false;
  }
  return true;
}

std::vector<KeptMark> kept_control_marks(const Document& doc, const Pos& s, const Pos& e) {
  std::vector<KeptMark> kept;
  const auto paths = doc.paragraphs_in_range(s, e);
  const bool any = std::any_of(paths.begin(), paths.end(), [&](const BlockPath& path) {
    const Paragraph* p = doc.paragraph_at(s.story, path);
    return p && has_control_marks(*p);
  });
  if (!any)
    return kept;
  const auto controls = block_controls(doc, s.story);
  for (const ControlRange& c : controls) {
    const bool start_in = mark_inside(s, e, c.start), end_in = mark_inside(s, e, c.end);
    if (start_in != end_in) {
      const Pos& m = start_in ? c.start : c.end;
      kept.push_back(KeptMark{m.path, m.off});
    }
  }
  for (const BlockPath& path : paths) {
    const Paragraph* p = doc.paragraph_at(s.story, path);
    if (!p || !has_control_marks(*p))
      continue;
    p->for_each_placeholder([&](std::size_t off, const InlineObject& obj) {
      if (!obj.is<ControlStart>() && !obj.is<ControlEnd>())
        return;
      const Pos m{s.story, path, off};
      if (!mark_inside(s, e, m))
        return;
      const bool listed = std::any_of(controls.begin(), controls.end(), [&](const ControlRange& c) {
        return (c.start.path == path && c.start.off == off) || (c.end.path == path && c.end.off == off);
      });
      if (listed)
        return;
      const BlockList* container = doc.blocks_at(s.story, path);
      if (!container)
        return;
      const auto marks = control_marks(*container);
      const auto pairing = pair_control_marks(marks);
      for (const ControlPair& pair : pairing.pairs) {
        const ControlMark& a = marks[pair.start];
        const ControlMark& b = marks[pair.end];
        auto is_this = [&](const ControlMark& mk) {
          return mk.in_paragraph() && mk.block == path.last() && mk.off == off;
        };
        if ((is_this(a) && !b.in_paragraph()) || (is_this(b) && !a.in_paragraph())) {
          kept.push_back(KeptMark{path, off});
          break;
        }
      }
    });
  }
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  return kept;
}

}  // namespace scrivlane_doc
