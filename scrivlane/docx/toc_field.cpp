#include "scrivlane/docx/toc_field.h"

#include <set>
#include <string>

#include "lib/base/utf8.h"
#include "scrivlane/doc/control.h"

namespace scrivlane_docx {
namespace {

namespace doc = scrivlane_doc;

constexpr std::string_view kObjectChar = "\xEF\xBF\xBC";
constexpr std::size_t kObjectLen = kObjectChar.size();

bool ascii_equal_fold(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i]))
      return false;
  }
  return true;
}

bool has_style(const doc::Paragraph& p, std::string_view style) {
  return p.props.style && *p.props.style == style;
}

// An entry paragraph of a table of contents.
bool is_toc_paragraph(const doc::Block& block) {
  const doc::Paragraph* p = block.para();
  if (!p || p->section || !p->props.style)
    return false;
  const std::string& s = *p->props.style;
  return s.size() >= 3 && s.starts_with("TOC") && s != "TOCHeading";
}

bool is_heading(const doc::Block& block) {
  const doc::Paragraph* p = block.para();
  return p && has_style(*p, "TOCHeading");
}

bool is_toc_field(const doc::InlineObject& o) {
  const auto* f = o.get_if<doc::Field>();
  return f && f->result.empty() && is_toc_instruction(f->instr);
}

// The properties a moved object takes from the paragraph it leaves.
doc::CharProps first_shown_props(const doc::Paragraph& p) {
  for (const doc::Run& r : p.runs)
    if (r.len > 0)
      return r.props;
  return p.mark;
}

// Where the field that opens block `first` ends: the block and the offset of its end mark.
std::optional<std::pair<std::size_t, std::uint64_t>> spread_field_end(const doc::BlockList& blocks,
                                                                      std::size_t first) {
  std::size_t depth = 0;
  for (std::size_t b = first; b < blocks.size() && is_toc_paragraph(*blocks[b]); ++b) {
    std::optional<std::uint64_t> end;
    bool unbalanced = false;
    blocks[b]->para()->for_each_placeholder([&](std::size_t off, const doc::InlineObject& o) {
      if (end || unbalanced)
        return;
      if (o.is<doc::FieldStart>()) {
        ++depth;
      } else if (o.is<doc::FieldEnd>()) {
        if (depth == 0)
          unbalanced = true;
        else if (depth == 1)
          end = off;
        else
          --depth;
      }
    });
    if (unbalanced)
      return std::nullopt;
    if (end)
      return std::pair(b, *end);
  }
  return std::nullopt;
}

std::set<std::string> hyperlink_style_ids(const doc::StyleSheet& sheet) {
  std::set<std::string> ids = {"Hyperlink"};
  for (const doc::Style& s : sheet.styles)
    if (s.kind == doc::StyleKind::Character && ascii_equal_fold(s.name, "hyperlink"))
      ids.insert(s.id);
  return ids;
}

void unstyle_toc_links(doc::Document& document) {
  const std::set<std::string> ids = hyperlink_style_ids(*document.styles);
  for (const doc::FieldSpan& span : document.fields(doc::StoryRef::body())) {
    if (!is_toc_instruction(span.instr))
      continue;
    (void)document.format_range(span.start, span.end, [&](doc::CharProps& props) {
      if (props.link && props.style && ids.contains(*props.style))
        props.style.reset();
    });
  }
}

void repair_after_headings(doc::BlockList& blocks) {
  for (std::size_t i = 1; i < blocks.size(); ++i)
    if (is_heading(*blocks[i - 1]))
      repair_toc_field(blocks, i);
}

bool recognised(const doc::BlockList& blocks, std::size_t first, std::size_t last) {
  const auto range = find_toc_range(blocks);
  return range && range->first == first && range->second == last;
}

// The "Table of Contents" control that the writers wrap around a table of contents: the
// outermost one, starting its first paragraph and ending its last.
struct TocControl {
  std::size_t first = 0, last = 0;
  std::uint64_t end_off = 0;
};

std::optional<TocControl> find_toc_control(const doc::BlockList& blocks) {
  const auto marks = doc::control_marks(blocks);
  for (const doc::ControlPair& pair : doc::pair_control_marks(marks).pairs) {
    const doc::ControlMark& start = marks[pair.start];
    const doc::ControlMark& end = marks[pair.end];
    if (!start.in_paragraph() || !end.in_paragraph() || start.off != 0 || pair.level != 0 || !start.control)
      continue;
    const auto* gallery = std::get_if<doc::ControlGallery>(&start.control->kind);
    if (!gallery || gallery->list || gallery->gallery != "Table of Contents")
      continue;
    const doc::Paragraph* tail = blocks[end.block]->para();
    if (!tail || end.off + kObjectLen != tail->text.size())
      continue;
    return TocControl{start.block, end.block, end.off};
  }
  return std::nullopt;
}

// Removes the control around a table of contents when what is left inside is one the engine
// recognises; otherwise the body keeps the control.
void unwrap_toc_control(doc::BlockList& body) {
  const auto control = find_toc_control(body);
  if (!control)
    return;
  const auto [first, last, end_off] = *control;
  doc::BlockList a = body;
  {
    doc::Paragraph& tail = *a.block_mut(last).para();
    (void)tail.delete_range(end_off, tail.text.size());
    doc::Paragraph& head = *a.block_mut(first).para();
    (void)head.delete_range(0, kObjectLen);
  }
  repair_after_headings(a);
  if (recognised(a, first, last)) {
    body = std::move(a);
    return;
  }
  // A field end alone in a paragraph after the last entry belongs at the end of that entry.
  doc::BlockList b = a;
  std::size_t end = last;
  if (first + 1 < last) {
    const doc::Paragraph* alone = b[last]->para();
    if (alone && !alone->section && alone->text == kObjectChar && alone->objects.size() == 1 &&
        alone->objects.front().is<doc::FieldEnd>()) {
      const doc::CharProps props = first_shown_props(*alone);
      b.erase(last);
      if (doc::Paragraph* entry = b.block_mut(last - 1).para()) {
        (void)entry->insert_object(entry->text.size(), doc::InlineObject(doc::FieldEnd{}), props);
      }
      end = last - 1;
    }
  }
  if (const doc::Paragraph* head = b[first]->para(); head && head->text.empty())
    repair_toc_field(b, first + 1);
  else
    repair_after_headings(b);
  if (recognised(b, first, end))
    body = std::move(b);
}

}  // namespace

bool is_toc_instruction(std::string_view instr) {
  std::size_t at = 0;
  std::size_t word = 0;
  while (at < instr.size()) {
    word = at;
    if (!base::utf8::is_white_space(base::utf8::next(instr, at)))
      break;
    word = at;
  }
  std::size_t stop = word;
  while (stop < instr.size()) {
    std::size_t next = stop;
    if (base::utf8::is_white_space(base::utf8::next(instr, next)))
      break;
    stop = next;
  }
  return ascii_equal_fold(instr.substr(word, stop - word), "TOC");
}

void repair_toc_field(doc::BlockList& blocks, std::size_t index) {
  if (index == 0 || index >= blocks.size())
    return;
  const doc::Paragraph* heading = blocks[index - 1]->para();
  if (!heading)
    return;
  for (const doc::InlineObject& o : heading->objects)
    if (const auto* f = o.get_if<doc::Field>(); f && is_toc_instruction(f->instr))
      return;
  const doc::Paragraph* entry = blocks[index]->para();
  if (!entry || entry->text.size() <= 2 || !entry->text.starts_with(kObjectChar) || entry->objects.empty())
    return;
  const doc::InlineObject& opening = entry->objects.front();
  doc::Field moved;
  std::optional<std::pair<std::size_t, std::uint64_t>> end;
  if (const auto* f = opening.get_if<doc::Field>()) {
    if (!f->result.empty() || !is_toc_instruction(f->instr))
      return;
    moved = *f;
  } else if (const auto* s = opening.get_if<doc::FieldStart>()) {
    if (!is_toc_instruction(s->instr))
      return;
    moved.instr = s->instr;
    moved.locked = s->locked;
    moved.dirty = s->dirty;
    end = spread_field_end(blocks, index);
    if (!end)
      return;
    const auto [last, off] = *end;
    if (off + kObjectLen != blocks[last]->para()->text.size() ||
        (last + 1 < blocks.size() && is_toc_paragraph(*blocks[last + 1])))
      return;
  } else {
    return;
  }
  const doc::CharProps props = first_shown_props(*entry);
  if (end) {
    doc::Paragraph& last = *blocks.block_mut(end->first).para();
    (void)last.delete_range(last.text.size() - kObjectLen, last.text.size());
  }
  (void)blocks.block_mut(index).para()->delete_range(0, kObjectLen);
  doc::Paragraph& target = *blocks.block_mut(index - 1).para();
  (void)target.insert_object(target.text.size(), doc::InlineObject(std::move(moved)), props);
}

std::optional<std::pair<std::size_t, std::size_t>> find_toc_range(const doc::BlockList& blocks) {
  std::optional<std::size_t> start;
  for (std::size_t b = 0; b < blocks.size() && !start; ++b)
    if (const doc::Paragraph* p = blocks[b]->para())
      for (const doc::InlineObject& o : p->objects)
        if (is_toc_field(o)) {
          start = b;
          break;
        }
  if (!start || *start + 1 >= blocks.size())
    return std::nullopt;
  const std::size_t s = *start;
  std::size_t count = 0;
  while (s + 1 + count < blocks.size() && is_toc_paragraph(*blocks[s + 1 + count]))
    ++count;
  if (count == 0)
    return std::nullopt;
  // A control around the field's paragraph would be split by the table of contents.
  const auto marks = doc::control_marks(blocks);
  const auto pairing = doc::pair_control_marks(marks);
  for (const doc::ControlPair& pair : pairing.pairs) {
    const doc::ControlMark& open = marks[pair.start];
    if (open.block == s || (open.block < s && marks[pair.end].block >= s))
      return std::nullopt;
  }
  for (std::size_t i : pairing.unpaired)
    if (marks[i].is_start() && marks[i].block <= s)
      return std::nullopt;
  return std::pair(s, s + count);
}

void fix_up_toc(doc::Document& document) {
  unstyle_toc_links(document);
  unwrap_toc_control(document.body);
  repair_after_headings(document.body);
}

}  // namespace scrivlane_docx
