#include <algorithm>

#include "scrivlane/doc/doc.h"

namespace scrivlane_doc {

void SectionProps::inherit_header_footer_refs(const SectionProps& other) {
  auto fill = [](HeaderSet& mine, const HeaderSet& theirs) {
    if (!mine.default_)
      mine.default_ = theirs.default_;
    if (!mine.first)
      mine.first = theirs.first;
    if (!mine.even)
      mine.even = theirs.even;
  };
  fill(headers, other.headers);
  fill(footers, other.footers);
}

std::vector<std::pair<float, float>> SectionProps::column_layout() const {
  const std::uint32_t n = std::min<std::uint32_t>(columns.effective_count(), 45);
  const float w = std::max(18.0f, pageW - marginLeft - marginRight - gutter);
  std::vector<std::pair<float, float>> out;
  if (columns.widths.size() == n) {
    float x = 0;
    for (const auto& [width, space] : columns.widths) {
      out.emplace_back(x, std::max(18.0f, width));
      x += width + space;
    }
  } else {
    const float g = std::max(0.0f, columns.space);
    const float c = std::max(18.0f, (w - static_cast<float>(n - 1) * g) / static_cast<float>(n));
    for (std::uint32_t k = 0; k < n; ++k)
      out.emplace_back(static_cast<float>(k) * (c + g), c);
  }
  if (rtl)
    for (auto& [x, width] : out)
      x = w - x - width;
  return out;
}

std::vector<std::pair<std::size_t, SectionProps>> Document::sections() const {
  std::vector<std::pair<std::size_t, SectionProps>> out;
  std::size_t i = 0;
  for (const BlockRef& b : body) {
    if (const Paragraph* p = b->para(); p && p->section)
      out.emplace_back(i, *p->section);
    ++i;
  }
  out.emplace_back(body.empty() ? 0 : body.size() - 1, *lastSection);
  return out;
}

namespace {

// Closing block index of the section holding block i; none for the last section.
std::optional<std::size_t> closing_index(const BlockList& body, std::size_t i) {
  std::size_t k = 0;
  for (const BlockRef& b : body) {
    if (k >= i)
      if (const Paragraph* p = b->para(); p && p->section)
        return k;
    ++k;
  }
  return std::nullopt;
}

}  // namespace

SectionProps& Document::section_props_for(std::size_t i) {
  auto k = closing_index(body, i);
  if (!k)
    return lastSection.mut();
  Paragraph* p = body.block_mut(*k).para();
  if (!p || !p->section)
    return lastSection.mut();
  return *p->section;
}

std::size_t Document::section_index_for(std::size_t i) const {
  if (i >= body.size())
    return 0;
  std::size_t index = 0, k = 0;
  for (const BlockRef& b : body) {
    if (k++ >= i)
      break;
    if (const Paragraph* p = b->para(); p && p->section)
      ++index;
  }
  return index;
}

bool Document::remove_section_break(std::size_t i) {
  if (i >= body.size())
    return false;
  const Paragraph* p = body[i]->para();
  if (!p || !p->section)
    return false;
  Paragraph& para = *body.block_mut(i).para();
  SectionProps removed = std::move(*para.section);
  para.section.reset();
  para.renew_stamp();
  section_props_for(i).inherit_header_footer_refs(removed);
  return true;
}

NoteProps Document::effective_note_props(const SectionProps& section, NoteKind kind) const {
  const bool foot = kind == NoteKind::Footnote;
  const NoteProps& mine = foot ? section.footnotePr : section.endnotePr;
  const NoteProps& doc = foot ? settings->footnotePr : settings->endnotePr;
  NoteProps out;
  std::uint32_t start = mine.numStart.value_or(doc.numStart.value_or(0));
  out.numStart = start == 0 ? 1 : std::min<std::uint32_t>(start, 32767);
  out.numFmt = mine.numFmt.value_or(foot ? settings->footnoteFormat : settings->endnoteFormat);
  std::optional<NotePos> pos = mine.pos ? mine.pos : doc.pos;
  if (foot)
    out.pos = pos == NotePos::BeneathText ? NotePos::BeneathText : NotePos::PageBottom;
  else
    out.pos = pos == NotePos::SectEnd ? NotePos::SectEnd : NotePos::DocEnd;
  out.numRestart = mine.numRestart ? mine.numRestart : doc.numRestart.value_or(NoteRestart::Continuous);
  return out;
}

}  // namespace scrivlane_doc
