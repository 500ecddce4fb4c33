#include <algorithm>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/lookups.h"

namespace scrivlane_doc {
namespace {

std::vector<StoryRef> all_stories(const Document& doc) {
  std::vector<StoryRef> out{StoryRef::body()};
  for (const auto& [id, part] : *doc.parts)
    out.push_back(StoryRef::part(id));
  return out;
}

bool paragraph_passes(const Paragraph& p, const std::function<bool(const InlineObject&)>& test) {
  return std::any_of(p.objects.begin(), p.objects.end(), test);
}

}  // namespace

std::vector<StoryRef> Document::reachable_stories(std::vector<StoryRef> start, const StoryRefs& refs) const {
  std::vector<StoryRef> result;
  std::set<StoryRef> listed;
  for (StoryRef s : start)
    if (listed.insert(s).second)
      result.push_back(s);
  for (std::size_t i = 0; i < result.size(); ++i) {
    const BlockList* list = story_blocks(result[i]);
    if (!list)
      continue;
    for (const BlockRef& b : *list)
      b->for_each_paragraph([&](const Paragraph& p) {
        for (const InlineObject& obj : p.objects)
          for (const auto& [id, kinds] : refs(obj)) {
            auto it = parts->find(id);
            if (it == parts->end() || std::find(kinds.begin(), kinds.end(), it->second.kind) == kinds.end())
              continue;
            if (listed.insert(StoryRef::part(id)).second)
              result.push_back(StoryRef::part(id));
          }
      });
  }
  return result;
}

std::vector<StoryRef> Document::stories_in_use() const {
  std::set<std::uint32_t> followers;
  for (const auto& chain : text_box_chains())
    followers.insert(chain.begin() + 1, chain.end());
  const StoryRefs refs = [&](const InlineObject& obj) {
    std::vector<ChildStory> out = child_stories(obj);
    std::erase_if(out, [&](const ChildStory& c) { return followers.contains(c.first); });
    return out;
  };
  const std::vector<StoryRef> r1 = reachable_stories({StoryRef::body()}, refs);

  std::vector<StoryRef> l2;
  std::set<std::uint32_t> listed;
  const auto sections_list = sections();
  auto add = [&](std::optional<std::uint32_t> id) {
    if (!id)
      return;
    auto it = parts->find(*id);
    if (it == parts->end())
      return;
    if (it->second.kind != StoryKind::Header && it->second.kind != StoryKind::Footer)
      return;
    if (listed.insert(*id).second)
      l2.push_back(StoryRef::part(*id));
  };
  struct Current {
    HeaderSet ids;
    bool first_seen = false, even_seen = false;
  };
  Current headers, footers;
  for (const auto& [index, section] : sections_list) {
    for (auto [current, set] :
         {std::pair{&headers, &section.headers}, std::pair{&footers, &section.footers}}) {
      if (set->default_)
        current->ids.default_ = set->default_;
      if (set->first) {
        current->ids.first = set->first;
        current->first_seen = true;
      }
      if (set->even) {
        current->ids.even = set->even;
        current->even_seen = true;
      }
      if (section.titlePage) {
        if (current->first_seen)
          add(current->ids.first);
      } else {
        add(current->ids.default_);
      }
      if (current->even_seen && settings->evenOddHeaders)
        add(current->ids.even);
      if (section.titlePage)
        add(current->ids.default_);
    }
  }
  const std::vector<StoryRef> r2 = reachable_stories(l2, refs);
  std::vector<StoryRef> out = r1;
  for (StoryRef s : r2)
    if (std::find(r1.begin(), r1.end(), s) == r1.end())
      out.push_back(s);
  return out;
}

std::size_t Document::remove_orphan_text_boxes() {
  const bool any = std::any_of(parts->begin(), parts->end(),
                               [](const auto& entry) { return entry.second.kind == StoryKind::TextBox; });
  if (!any)
    return 0;
  std::vector<StoryRef> start{StoryRef::body()};
  for (const auto& [id, part] : *parts)
    if (part.kind != StoryKind::TextBox)
      start.push_back(StoryRef::part(id));
  const StoryRefs refs = [](const InlineObject& obj) {
    std::vector<ChildStory> out = child_stories(obj);
    std::erase_if(
        out, [](const ChildStory& c) { return c.second.size() != 1 || c.second[0] != StoryKind::TextBox; });
    return out;
  };
  const auto reached = reachable_stories(start, refs);
  const std::set<StoryRef> keep(reached.begin(), reached.end());
  // The story map is un-shared only when something goes.
  const bool orphaned = std::any_of(parts->begin(), parts->end(), [&](const auto& entry) {
    return entry.second.kind == StoryKind::TextBox && !keep.contains(StoryRef::part(entry.first));
  });
  if (!orphaned)
    return 0;
  std::vector<std::optional<std::uint32_t>> kept;
  for (StoryRef s : reached)
    if (!s.is_body())
      kept.emplace_back(s.id);
  auto& map = parts.mut();
  const std::size_t removed = take_unreferenced_text_boxes(map, kept).size();
  for (auto& [id, part] : map)
    if (part.body.next && !map.contains(*part.body.next))
      part.body.next.reset();
  return removed;
}

bool Document::has_unmatched_field_marks() const {
  for (StoryRef story : all_stories(*this))
    if (!collect_fields(story, *story_blocks(story)).unmatched.empty())
      return true;
  return false;
}

std::size_t Document::remove_unmatched_field_marks() {
  std::size_t removed = 0;
  for (StoryRef story : all_stories(*this)) {
    auto marks = collect_fields(story, *story_blocks(story)).unmatched;
    std::sort(marks.begin(), marks.end(), [](const UnmatchedMark& a, const UnmatchedMark& b) {
      return std::tie(a.path, a.off) < std::tie(b.path, b.off);
    });
    for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
      auto list = container_at(story, it->path);
      if (!list || it->path.last() >= (*list)->size())
        continue;
      Paragraph* p = (*list)->block_mut(it->path.last()).para();
      if (p && p->delete_range(it->off, it->off + 3))
        ++removed;
    }
  }
  return removed;
}

void Document::update_inline_objects(const std::function<bool(const InlineObject&)>& test,
                                     const std::function<void(InlineObject&)>& change) {
  auto update = [&](BlockList& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      bool passes = false;
      list[i]->for_each_paragraph([&](const Paragraph& p) { passes = passes || paragraph_passes(p, test); });
      if (!passes)
        continue;
      // Nested blocks are un-shared on the way down only where a paragraph changes.
      std::function<void(Block&)> apply = [&](Block& b) {
        if (Paragraph* p = b.para()) {
          for (InlineObject& obj : p->objects)
            if (test(obj))
              change(obj);
          p->renew_stamp();
          return;
        }
        for (Row& row : b.table()->rows)
          for (Cell& cell : row.cells)
            for (std::size_t k = 0; k < cell.blocks.size(); ++k) {
              bool inner = false;
              cell.blocks[k]->for_each_paragraph(
                  [&](const Paragraph& p) { inner = inner || paragraph_passes(p, test); });
              if (inner)
                apply(cell.blocks.block_mut(k));
            }
      };
      apply(list.block_mut(i));
    }
  };
  update(body);
  bool in_parts = false;
  for (const auto& [id, part] : *parts)
    for (const BlockRef& b : part.blocks)
      b->for_each_paragraph([&](const Paragraph& p) { in_parts = in_parts || paragraph_passes(p, test); });
  if (in_parts)
    for (auto& [id, part] : parts.mut())
      update(part.blocks);
}

}  // namespace scrivlane_doc
