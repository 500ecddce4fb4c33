#include <algorithm>
#include <cmath>
#include <limits>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

struct OpenStart {
  std::string instr;
  bool locked;
  BlockPath path;
  std::uint64_t off;
};

void collect_in(StoryRef story,
                const BlockList& list,
                std::vector<std::uint32_t>& stack,
                std::size_t depth,
                CollectedFields& out) {
  if (depth > 16)
    return;
  std::vector<OpenStart> open;
  std::uint32_t i = 0;
  for (const BlockRef& b : list) {
    stack.push_back(i++);
    if (const Table* t = b->table()) {
      for (std::uint32_t r = 0; r < t->rows.size(); ++r)
        for (std::uint32_t c = 0; c < t->rows[r].cells.size(); ++c) {
          stack.push_back(r);
          stack.push_back(c);
          collect_in(story, t->rows[r].cells[c].blocks, stack, depth + 1, out);
          stack.pop_back();
          stack.pop_back();
        }
    } else {
      b->para()->for_each_placeholder([&](std::size_t off, const InlineObject& obj) {
        if (const auto* s = obj.get_if<FieldStart>()) {
          open.push_back(OpenStart{s->instr, s->locked, BlockPath(stack), off});
        } else if (obj.is<FieldEnd>()) {
          if (open.empty()) {
            out.unmatched.push_back(UnmatchedMark{BlockPath(stack), off});
            return;
          }
          OpenStart s = std::move(open.back());
          open.pop_back();
          out.spans.push_back(FieldSpan{std::move(s.instr), Pos{story, std::move(s.path), s.off},
                                        Pos{story, BlockPath(stack), off}, open.size(), s.locked});
        }
      });
    }
    stack.pop_back();
  }
  for (OpenStart& s : open)
    out.unmatched.push_back(UnmatchedMark{std::move(s.path), s.off});
}

float scale_factor(float size, float space) {
  if (!(space > 0) || !std::isfinite(space))
    return 1.0f;
  return (std::isfinite(size) ? size : 0.0f) / space;
}

}  // namespace

std::vector<ChildStory> child_stories(const InlineObject& object) {
  std::vector<ChildStory> out;
  if (const auto* note = object.get_if<NoteRef>()) {
    out.push_back({note->id, {StoryKind::Footnote, StoryKind::Endnote}});
  } else if (const auto* shape = object.get_if<Shape>()) {
    if (shape->story)
      out.push_back({*shape->story, {StoryKind::TextBox}});
  } else if (const auto* group = object.get_if<Group>()) {
    for (const GroupChild& child : group->children)
      if (child.obj)
        if (const auto* member = child.obj->get_if<Shape>(); member && member->story)
          out.push_back({*member->story, {StoryKind::TextBox}});
  }
  return out;
}

bool has_note_ref_in(const Paragraph& p, const std::set<std::uint32_t>& ids) {
  return std::any_of(p.objects.begin(), p.objects.end(), [&](const InlineObject& o) {
    const auto* note = o.get_if<NoteRef>();
    return note && ids.contains(note->id);
  });
}

void collect_note_ref_id(const std::vector<InlineObject>& objects,
                         std::size_t index,
                         std::vector<std::uint32_t>& out) {
  if (index >= objects.size())
    return;
  if (const auto* note = objects[index].get_if<NoteRef>())
    out.push_back(note->id);
}

CollectedFields Document::collect_fields(StoryRef story, const BlockList& list) const {
  CollectedFields out;
  std::vector<std::uint32_t> stack;
  collect_in(story, list, stack, 0, out);
  std::stable_sort(out.spans.begin(), out.spans.end(), [](const FieldSpan& a, const FieldSpan& b) {
    return std::tie(a.start.path, a.start.off) < std::tie(b.start.path, b.start.off);
  });
  return out;
}

std::vector<FieldSpan> Document::fields(StoryRef story) const {
  const BlockList* list = story_blocks(story);
  if (!list)
    return {};
  return collect_fields(story, *list).spans;
}

std::vector<std::pair<std::string, Pos>> Document::bookmarks() const {
  std::vector<std::pair<std::string, Pos>> out;
  for (const BlockPath& path : paragraph_paths(StoryRef::body()))
    paragraph_at(StoryRef::body(), path)->for_each_placeholder([&](std::size_t off, const InlineObject& obj) {
      if (const auto* b = obj.get_if<BookmarkStart>())
        out.emplace_back(b->name, Pos{StoryRef::body(), path, off});
    });
  return out;
}

std::vector<std::vector<std::uint32_t>> Document::text_box_chains() const {
  std::map<std::uint32_t, std::uint32_t> predecessor;
  auto is_box = [&](std::uint32_t id) {
    auto it = parts->find(id);
    return it != parts->end() && it->second.kind == StoryKind::TextBox;
  };
  for (const auto& [id, part] : *parts) {
    if (part.kind != StoryKind::TextBox || !part.body.next || *part.body.next == id)
      continue;
    if (is_box(*part.body.next))
      predecessor.emplace(*part.body.next, id);
  }
  std::vector<std::vector<std::uint32_t>> chains;
  for (const auto& [id, part] : *parts) {
    if (part.kind != StoryKind::TextBox || predecessor.contains(id) || !part.body.next)
      continue;
    auto pred = predecessor.find(*part.body.next);
    if (pred == predecessor.end() || pred->second != id)
      continue;
    std::vector<std::uint32_t> chain{id};
    while (chain.size() < 256) {
      const Part& current = parts->at(chain.back());
      if (!current.body.next)
        break;
      const std::uint32_t next = *current.body.next;
      auto p = predecessor.find(next);
      if (p == predecessor.end() || p->second != chain.back())
        break;
      if (std::find(chain.begin(), chain.end(), next) != chain.end())
        break;
      chain.push_back(next);
    }
    chains.push_back(std::move(chain));
  }
  return chains;
}

std::optional<std::vector<std::uint32_t>> Document::text_box_chain_of(std::uint32_t id) const {
  for (auto& chain : text_box_chains())
    if (std::find(chain.begin(), chain.end(), id) != chain.end())
      return chain;
  return std::nullopt;
}

std::optional<Pos> Document::text_box_anchor(std::uint32_t id) const {
  std::vector<StoryRef> stories{StoryRef::body()};
  for (const auto& [part_id, part] : *parts)
    if (part_id != id)
      stories.push_back(StoryRef::part(part_id));
  for (StoryRef story : stories)
    for (const BlockPath& path : paragraph_paths(story)) {
      std::optional<Pos> found;
      paragraph_at(story, path)->for_each_placeholder([&](std::size_t off, const InlineObject& obj) {
        if (found || (!obj.is<Shape>() && !obj.is<Group>()))
          return;
        for (const auto& [child, kinds] : child_stories(obj))
          if (child == id)
            found = Pos{story, path, off + 3};
      });
      if (found)
        return found;
    }
  return std::nullopt;
}

std::map<std::uint32_t, std::pair<float, float>> Document::text_box_sizes(
    const std::set<std::uint32_t>& ids) const {
  std::map<std::uint32_t, std::pair<float, float>> out;
  auto visit = [&](const Paragraph& p) {
    for (const InlineObject& obj : p.objects) {
      if (const auto* shape = obj.get_if<Shape>()) {
        if (shape->story && ids.contains(*shape->story))
          out.emplace(*shape->story, std::pair{shape->w, shape->h});
      } else if (const auto* group = obj.get_if<Group>()) {
        const float fx = scale_factor(group->w, group->ch_w), fy = scale_factor(group->h, group->ch_h);
        std::size_t n = 0;
        for (const GroupChild& child : group->children) {
          if (n++ >= 1000)
            break;
          if (!child.obj)
            continue;
          const auto* member = child.obj->get_if<Shape>();
          if (!member || !member->story || !ids.contains(*member->story))
            continue;
          auto fit = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 4000.0f) : 0.0f; };
          out.emplace(*member->story, std::pair{fit(member->w * fx), fit(member->h * fy)});
        }
      }
    }
  };
  for (const BlockRef& b : body)
    b->for_each_paragraph(visit);
  for (const auto& [id, part] : *parts)
    for (const BlockRef& b : part.blocks)
      b->for_each_paragraph(visit);
  return out;
}

std::uint32_t Document::next_object_id() const {
  std::uint32_t largest = 0;
  auto visit = [&](const Paragraph& p) {
    for (const InlineObject& obj : p.objects) {
      if (const auto* shape = obj.get_if<Shape>())
        largest = std::max(largest, shape->extra.id);
      if (const auto* group = obj.get_if<Group>())
        for (const GroupChild& child : group->children)
          if (child.obj)
            if (const auto* member = child.obj->get_if<Shape>())
              largest = std::max(largest, member->extra.id);
    }
  };
  for (const BlockRef& b : body)
    b->for_each_paragraph(visit);
  for (const auto& [id, part] : *parts)
    for (const BlockRef& b : part.blocks)
      b->for_each_paragraph(visit);
  return largest == std::numeric_limits<std::uint32_t>::max() ? largest : largest + 1;
}

std::uint64_t Document::word_count(StoryRef story) const {
  const BlockList* list = story_blocks(story);
  if (!list)
    return 0;
  ListCounters counters;
  return Blocks::word_count(*list, *numbering, *styles, counters, 0);
}

std::size_t Document::paragraph_count() const {
  return paragraph_paths(StoryRef::body()).size();
}

}  // namespace scrivlane_doc
