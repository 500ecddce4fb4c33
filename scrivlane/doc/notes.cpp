#include <algorithm>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

bool block_has_note_ref(const Block& b, const std::set<std::uint32_t>& ids) {
  bool found = false;
  b.for_each_paragraph([&](const Paragraph& p) { found = found || has_note_ref_in(p, ids); });
  return found;
}

void convert_list(BlockList& list, const std::set<std::uint32_t>& ids, bool restyle) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!restyle && !block_has_note_ref(*list[i], ids))
      continue;
    list.block_mut(i).for_each_paragraph_mut([&](Paragraph& p) { p.convert_note_refs(ids, restyle); });
  }
}

}  // namespace

void swap_note_style_name(std::optional<std::string>& name) {
  if (!name)
    return;
  static constexpr std::pair<std::string_view, std::string_view> pairs[] = {
      {"FootnoteText", "EndnoteText"}, {"FootnoteReference", "EndnoteReference"}};
  for (auto [foot, end] : pairs) {
    if (*name == foot) {
      *name = std::string(end);
      return;
    }
    if (*name == end) {
      *name = std::string(foot);
      return;
    }
  }
}

void Paragraph::convert_note_refs(const std::set<std::uint32_t>& ids, bool restyle_paragraph) {
  if (!restyle_paragraph && !has_note_ref_in(*this, ids))
    return;
  std::vector<std::uint64_t> offsets;
  std::size_t k = 0;
  for (std::size_t i = 0; i + 3 <= text.size();) {
    if (!utf8::is_object_at(text, i)) {
      ++i;
      continue;
    }
    if (k < objects.size())
      if (auto* note = objects[k].get_if<NoteRef>(); note && ids.contains(note->id)) {
        note->kind = note->kind == NoteKind::Footnote ? NoteKind::Endnote : NoteKind::Footnote;
        offsets.push_back(i);
      }
    ++k;
    i += 3;
  }
  std::uint64_t start = 0;
  for (Run& run : runs) {
    const std::uint64_t end = start + run.len;
    if (std::any_of(offsets.begin(), offsets.end(), [&](std::uint64_t o) { return o >= start && o < end; }))
      swap_note_style_name(run.props.style);
    start = end;
  }
  if (restyle_paragraph) {
    swap_note_style_name(props.style);
    swap_note_style_name(mark.style);
  }
  renew_stamp();
}

std::size_t Document::convert_notes(bool footnotes_to_endnotes, bool endnotes_to_footnotes) {
  std::set<std::uint32_t> ids;
  for (const auto& [id, part] : *parts)
    if ((footnotes_to_endnotes && part.kind == StoryKind::Footnote) ||
        (endnotes_to_footnotes && part.kind == StoryKind::Endnote))
      ids.insert(id);
  if (ids.empty())
    return 0;
  convert_list(body, ids, false);
  for (auto& [id, part] : parts.mut()) {
    if (ids.contains(id)) {
      part.kind = part.kind == StoryKind::Footnote ? StoryKind::Endnote : StoryKind::Footnote;
      convert_list(part.blocks, ids, true);
    } else {
      convert_list(part.blocks, ids, false);
    }
  }
  return ids.size();
}

std::size_t Document::replace_style_refs(std::string_view name,
                                         const std::optional<std::string>& replacement) {
  std::size_t changed = 0;
  auto replace_in = [&](BlockList& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i]->uses_style(name, 0))
        changed += list.block_mut(i).replace_style(name, replacement, 0);
  };
  replace_in(body);
  bool parts_use = false;
  for (const auto& [id, part] : *parts)
    for (const BlockRef& b : part.blocks)
      parts_use = parts_use || b->uses_style(name, 0);
  if (parts_use)
    for (auto& [id, part] : parts.mut())
      replace_in(part.blocks);
  return changed;
}

}  // namespace scrivlane_doc
