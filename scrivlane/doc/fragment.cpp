#include "scrivlane/doc/fragment.h"

#include <algorithm>

#include "scrivlane/doc/control.h"
#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

constexpr std::size_t kMaxRelinkDepth = 8;
constexpr std::size_t kMaxRelinkedStories = 4096;

// Cuts a copied paragraph to [from, to) of its text; an end that is no boundary stays uncut.
void cut(Paragraph& p, std::uint64_t from, std::uint64_t to) {
  const std::uint64_t len = p.text.size();
  (void)p.delete_range(std::min(len, to), len);
  (void)p.delete_range(0, std::min(p.text.size(), from));
}

struct Relinker {
  Document& doc;
  const Fragment& fragment;
  std::size_t copied = 0;

  void relink(Paragraph& p, std::size_t depth) {
    bool changed = false;
    p.for_each_text_box_ref([&](std::optional<std::uint32_t>& ref) {
      changed = true;
      if (depth >= kMaxRelinkDepth || copied >= kMaxRelinkedStories) {
        ref.reset();
        return;
      }
      const Part* source = nullptr;
      if (auto it = fragment.stories.find(*ref); it != fragment.stories.end()) {
        source = &it->second;
      } else if (auto own = doc.parts->find(*ref);
                 own != doc.parts->end() && own->second.kind == StoryKind::TextBox) {
        source = &own->second;
      }
      if (!source) {
        ref.reset();
        return;
      }
      Part copy = *source;
      ++copied;
      for (std::size_t i = 0; i < copy.blocks.size(); ++i) {
        bool has_refs = false;
        copy.blocks[i]->for_each_paragraph(
            [&](const Paragraph& q) { has_refs = has_refs || !q.text_box_story_ids().empty(); });
        if (has_refs)
          copy.blocks.block_mut(i).for_each_paragraph_mut([&](Paragraph& q) { relink(q, depth + 1); });
      }
      auto id = doc.insert_story(StoryKind::TextBox, copy.blocks);
      if (!id) {
        ref.reset();
        return;
      }
      doc.parts.mut().at(*id).body = copy.body;
      ref = *id;
    });
    if (changed)
      p.renew_stamp();
  }
};

}  // namespace

Fragment Document::copy_range(const Pos& a, const Pos& b) const {
  Fragment out;
  auto [s, e] = Pos::ordered(a, b);
  if (s.story != e.story)
    return out;
  const auto& sp = s.path.entries;
  const auto& ep = e.path.entries;
  const bool same_list =
      sp.size() == ep.size() && (sp.empty() || std::equal(sp.begin(), sp.end() - 1, ep.begin()));
  if (same_list) {
    const BlockList* list = blocks_at(s.story, s.path);
    if (!list)
      return out;
    const std::uint32_t ia = s.path.last(), ib = e.path.last();
    for (std::uint32_t i = ia; i <= ib && i < list->size(); ++i) {
      const Block& block = *(*list)[i];
      if (block.is_table()) {
        out.blocks.push_back(block);
        continue;
      }
      Paragraph p = *block.para();
      const std::uint64_t len = p.text.size();
      cut(p, i == ia ? s.off : 0, i == ib ? e.off : len);
      if (i == ib && e.off < len)
        p.section.reset();
      out.blocks.emplace_back(std::move(p));
    }
  } else {
    for (const BlockPath& path : paragraphs_in_range(s, e)) {
      Paragraph p = *paragraph_at(s.story, path);
      cut(p, path == s.path ? s.off : 0, path == e.path ? e.off : p.text.size());
      p.section.reset();
      out.blocks.emplace_back(std::move(p));
    }
  }
  strip_unpaired_control_marks(out.blocks);
  std::vector<const Block*> refs;
  for (const Block& block : out.blocks)
    refs.push_back(&block);
  out.stories = referenced_text_box_stories(refs);
  return out;
}

Fragment Fragment::from_document(const Document& doc) {
  Fragment out;
  for (const BlockRef& b : doc.body)
    out.blocks.push_back(*b);
  std::vector<const Block*> refs;
  for (const Block& block : out.blocks)
    refs.push_back(&block);
  out.stories = doc.referenced_text_box_stories(refs);
  return out;
}

std::vector<BlockRef> text_to_paragraphs(std::string_view text) {
  std::vector<BlockRef> out;
  for (std::string_view line : utf8::split_lines(text))
    out.push_back(make_block(Paragraph::with_text(line, CharProps{})));
  return out;
}

Fragment Fragment::from_text(std::string_view text) {
  Fragment out;
  for (BlockRef& b : text_to_paragraphs(text))
    out.blocks.push_back(std::move(b).take());
  return out;
}

std::string Fragment::plain_text() const {
  std::vector<BlockRef> handles;
  handles.reserve(blocks.size());
  for (const Block& b : blocks)
    handles.push_back(make_block(b));
  std::string out;
  Blocks::plain_text(BlockList(std::move(handles)), out, 0, TextMode::Plain);
  if (!out.empty() && out.back() == '\n')
    out.pop_back();
  return out;
}

std::optional<std::pair<std::string, bool>> Fragment::lone_equation() const {
  const Equation* found = nullptr;
  for (const Block& block : blocks) {
    const Paragraph* p = block.para();
    if (!p)
      return std::nullopt;
    for (std::size_t i = 0; i < p->text.size();) {
      std::size_t len = 0;
      const char32_t c = utf8::decode(p->text, i, len);
      i += len;
      if (utf8::is_white_space(c))
        continue;
      // Any earlier object character has already ended the walk, so this one is the paragraph's
      // first object.
      if (c != 0xFFFC || found || p->objects.empty())
        return std::nullopt;
      found = p->objects.front().get_if<Equation>();
      if (!found)
        return std::nullopt;
    }
  }
  if (!found)
    return std::nullopt;
  return std::pair{found->linear, found->display};
}

std::map<std::uint32_t, Part> Document::referenced_text_box_stories(
    const std::vector<const Block*>& blocks) const {
  std::map<std::uint32_t, Part> out;
  std::vector<std::uint32_t> stack;
  auto push_ids = [&](const Paragraph& p) {
    for (std::uint32_t id : p.text_box_story_ids())
      stack.push_back(id);
  };
  for (const Block* b : blocks)
    b->for_each_paragraph(push_ids);
  while (!stack.empty()) {
    const std::uint32_t id = stack.back();
    stack.pop_back();
    if (out.contains(id))
      continue;
    auto it = parts->find(id);
    if (it == parts->end() || it->second.kind != StoryKind::TextBox)
      continue;
    for (const BlockRef& b : it->second.blocks)
      b->for_each_paragraph(push_ids);
    out.emplace(id, it->second);
  }
  return out;
}

EditResult<Pos> Document::insert_fragment(const Pos& pos, const Fragment& fragment) {
  const std::size_t around = pos.path.tables_around();
  const std::size_t allowance = around >= Table::kMaxNesting ? 0 : Table::kMaxNesting - around;
  std::vector<Block> work;
  for (const Block& b : fragment.blocks)
    fit_table_nesting(b, allowance, work);
  if (work.empty())
    return pos;
  if (!paragraph_at(pos.story, pos.path))
    return std::unexpected(EditError::bad_path(pos.path.text()));

  bool has_refs = false;
  for (const Block& b : work)
    b.for_each_paragraph([&](const Paragraph& p) { has_refs = has_refs || !p.text_box_story_ids().empty(); });
  if (has_refs) {
    Relinker relinker{*this, fragment};
    for (Block& b : work)
      b.for_each_paragraph_mut([&](Paragraph& p) { relinker.relink(p, 0); });
  }

  if (work.size() == 1 && work.front().is_para()) {
    auto target = paragraph_at_checked(pos.story, pos.path);
    if (!target)
      return std::unexpected(target.error());
    Paragraph& head = **target;
    auto tail = head.split_off(pos.off);
    if (!tail)
      return std::unexpected(tail.error());
    Paragraph inserted = std::move(*work.front().para());
    inserted.section.reset();
    const std::uint64_t added = inserted.text.size();
    head.append(std::move(inserted));
    head.append(std::move(*tail));
    return Pos{pos.story, pos.path, pos.off + added};
  }

  auto split = split_paragraph(pos);
  if (!split)
    return std::unexpected(split.error());
  const std::uint32_t i = pos.path.last();
  std::uint32_t next = i + 1;
  Block first = std::move(work.front());
  std::optional<Block> last;
  if (work.size() >= 2)
    last = std::move(work.back());
  const std::size_t middle_end = work.size() >= 2 ? work.size() - 1 : 1;
  if (Paragraph* f = first.para()) {
    auto head = paragraph_at_checked(pos.story, pos.path);
    if (!head)
      return std::unexpected(head.error());
    f->section.reset();
    const bool take_props = (*head)->props.is_empty();
    ParaProps props = f->props;
    (*head)->append(std::move(*f));
    if (take_props)
      (*head)->props = std::move(props);
  } else {
    if (auto r = insert_block(pos.story, pos.path.with_last(next), std::move(first)); !r)
      return std::unexpected(r.error());
    ++next;
  }
  for (std::size_t k = 1; k < middle_end; ++k) {
    if (auto r = insert_block(pos.story, pos.path.with_last(next), std::move(work[k])); !r)
      return std::unexpected(r.error());
    ++next;
  }
  const std::uint32_t h = next;
  if (!last)
    return Pos{pos.story, pos.path.with_last(h), 0};
  if (last->is_table()) {
    if (auto r = insert_block(pos.story, pos.path.with_last(h), std::move(*last)); !r)
      return std::unexpected(r.error());
    return Pos{pos.story, pos.path.with_last(h + 1), 0};
  }
  auto tail = paragraph_at_checked(pos.story, pos.path.with_last(h));
  if (!tail)
    return std::unexpected(tail.error());
  Paragraph joined = std::move(*last->para());
  const std::uint64_t off = joined.text.size();
  Paragraph old_tail = std::move(**tail);
  joined.section = std::move(old_tail.section);
  old_tail.section.reset();
  joined.append(std::move(old_tail));
  **tail = std::move(joined);
  (*tail)->renew_stamp();
  return Pos{pos.story, pos.path.with_last(h), off};
}

}  // namespace scrivlane_doc
