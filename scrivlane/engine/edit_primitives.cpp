#include "scrivlane/engine/edit_primitives.h"

#include <algorithm>

#include "scrivlane/doc/resolve.h"
#include "scrivlane/engine/guards.h"
#include "scrivlane/engine/revision_marks.h"
#include "scrivlane/engine/session.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {

using scrivlane_doc::BlockPath;
using scrivlane_doc::CharProps;
using scrivlane_doc::Document;
using scrivlane_doc::Paragraph;
using scrivlane_doc::Pos;
using scrivlane_doc::RevisionKind;
using scrivlane_doc::StoryRef;

namespace {

bool is_letter(char32_t c) {
  return (c < 0x80 && std::isalpha(static_cast<int>(c))) || (c >= 0xAA && text::is_alphabetic(c));
}

bool holds_letter(std::string_view s) {
  for (char32_t c : text::decode(s))
    if (is_letter(c))
      return true;
  return false;
}

// The paragraph's list membership: its own numbering, else the one its style chain gives.
std::optional<scrivlane_doc::NumRef> list_of(const Document& doc, const Paragraph& p) {
  if (p.props.numbering)
    return p.props.numbering;
  return scrivlane_doc::resolve_para_props(*doc.styles, p.props, nullptr).numbering;
}

// Whether typed text may decide the paragraph's direction: nothing else has decided it.
bool direction_undecided(const Document& doc, const Paragraph& p) {
  if (p.props.bidi || holds_letter(p.text) || doc.styles->defaultPara.bidi)
    return false;
  for (const scrivlane_doc::Style* s : doc.styles->style_chain(p.props.style.value_or("Normal")))
    if (s->para.bidi)
      return false;
  return true;
}

std::optional<BlockPath> next_sibling(const BlockPath& path) {
  if (path.empty())
    return BlockPath{1};
  return path.with_last(path.last() + 1);
}

const scrivlane_doc::Revision* revision_at(const Document& doc, std::optional<std::uint32_t> index) {
  if (!index || *index >= doc.revisions->size())
    return nullptr;
  return &(*doc.revisions)[*index];
}

}  // namespace

std::string resolved_style_language(const Document& doc, std::string_view style) {
  CharProps chr;
  for (const scrivlane_doc::Style* s : doc.styles->style_chain(style))
    chr.overlay(s->chr);
  return chr.lang.value_or("");
}

bool text_starts_rtl(std::string_view text) {
  for (char32_t c : text::decode(text)) {
    if (c == 0x200F)
      return true;
    if (c == 0x200E)
      return false;
    if (!is_letter(c))
      continue;
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
           (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
  }
  return false;
}

namespace cmd {

void leave_list(Paragraph& p) {
  if (p.props.style == "ListParagraph") {
    p.props.style.reset();
    p.props.numbering.reset();
  } else {
    p.props.numbering = scrivlane_doc::NumRef{0, 0};
  }
  p.props.indentLeft.reset();
  p.props.indentFirst.reset();
  p.props.indentLeftChars.reset();
  p.props.indentFirstChars.reset();
  p.renew_stamp();
}

CmdResult<Pos> split_paragraph_at(EditSession& session, const Pos& pos, bool typed) {
  Document& doc = session.doc;
  const Paragraph* p = doc.paragraph_at(pos.story, pos.path);
  if (!p)
    return std::unexpected(CmdError::message("no paragraph at caret"));
  const auto list = list_of(doc, *p);
  if (typed && list && list->num != 0 && p->text.empty()) {
    auto writable = doc.paragraph_at_checked(pos.story, pos.path);
    if (!writable)
      return std::unexpected(CmdError::from_edit_error(writable.error()));
    Paragraph& w = **writable;
    if (list->level > 0)
      w.props.numbering = scrivlane_doc::NumRef{list->num, static_cast<std::uint8_t>(list->level - 1)};
    else
      leave_list(w);
    w.renew_stamp();
    return pos;
  }
  const bool at_end = pos.off >= p->text.size();
  const std::optional<std::string> style = p->props.style;
  const auto old_ins = p->mark.ins, old_del = p->mark.del;
  auto second = doc.split_paragraph(pos);
  if (!second)
    return std::unexpected(CmdError::from_edit_error(second.error()));
  if (at_end && style)
    if (const scrivlane_doc::Style* s = doc.styles->get(*style); s && s->next && *s->next != *style) {
      auto q = doc.paragraph_at_checked(second->story, second->path);
      if (q) {
        (*q)->props.style = *s->next;
        (*q)->props.numbering.reset();
        (*q)->mark = CharProps{};
        (*q)->renew_stamp();
      }
    }
  if (doc.settings->trackChanges) {
    const std::uint32_t rev = session.revision_index(RevisionKind::Insert);
    if (auto first = doc.paragraph_at_checked(pos.story, pos.path)) {
      (*first)->mark.ins = rev;
      (*first)->renew_stamp();
    }
    if (auto q = doc.paragraph_at_checked(second->story, second->path)) {
      (*q)->mark.ins = old_ins;
      (*q)->mark.del = old_del;
      (*q)->renew_stamp();
    }
  }
  return *second;
}

bool range_has_live_content(const EditSession& session, const Pos& start, const Pos& end) {
  const Document& doc = session.doc;
  const auto paths = doc.paragraphs_in_range(start, end);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const Paragraph* p = doc.paragraph_at(start.story, paths[i]);
    if (!p)
      continue;
    const std::uint64_t from = i == 0 ? start.off : 0;
    const std::uint64_t to = i + 1 == paths.size() ? end.off : p->text.size();
    std::uint64_t at = 0;
    for (const scrivlane_doc::Run& run : p->runs) {
      const std::uint64_t run_end = at + run.len;
      if (run_end > from && at < to && !run.props.del)
        return true;
      at = run_end;
    }
    if (i + 1 < paths.size() && next_block_is_paragraph(session, start.story, paths[i]) && !p->mark.del)
      return true;
  }
  return false;
}

bool next_block_is_paragraph(const EditSession& session, StoryRef story, const BlockPath& path) {
  const auto next = next_sibling(path);
  const scrivlane_doc::Block* b = next ? session.doc.block_at(story, *next) : nullptr;
  return b && b->is_para();
}

CmdResult<bool> join_with_next_paragraph(EditSession& session, StoryRef story, const BlockPath& path) {
  if (!next_block_is_paragraph(session, story, path))
    return false;
  Document& doc = session.doc;
  const BlockPath next = *next_sibling(path);
  const Paragraph* p = doc.paragraph_at(story, path);
  const Paragraph* q = doc.paragraph_at(story, next);
  const auto ins = q->mark.ins, del = q->mark.del;
  auto joined = doc.delete_range(Pos{story, path, p->text.size()}, Pos{story, next, 0});
  if (!joined)
    return std::unexpected(CmdError::from_edit_error(joined.error()));
  auto w = doc.paragraph_at_checked(story, path);
  if (!w)
    return std::unexpected(CmdError::from_edit_error(w.error()));
  (*w)->mark.ins = ins;
  (*w)->mark.del = del;
  (*w)->renew_stamp();
  return true;
}

CmdResult<bool> remove_empty_paragraph(EditSession& session, StoryRef story, const BlockPath& path) {
  const Paragraph* p = session.doc.paragraph_at(story, path);
  if (!p || !p->text.empty() || p->section || !next_block_is_paragraph(session, story, path))
    return false;
  auto removed = session.doc.remove_block(story, path);
  if (!removed)
    return std::unexpected(CmdError::from_edit_error(removed.error()));
  return true;
}

CmdResult<DeleteOutcome> delete_range_tracked(EditSession& session,
                                              const Pos& start,
                                              const Pos& end,
                                              std::uint32_t revision) {
  Document& doc = session.doc;
  const auto paths = doc.paragraphs_in_range(start, end);
  bool changed = false;
  auto own_insertion = [&](const CharProps& props) {
    const scrivlane_doc::Revision* r = revision_at(doc, props.ins);
    return r && r->author == session.author;
  };
  for (std::size_t i = paths.size(); i-- > 0;) {
    const Paragraph* p = doc.paragraph_at(start.story, paths[i]);
    if (!p)
      continue;
    const std::uint64_t from = i == 0 ? start.off : 0;
    const std::uint64_t to =
        i + 1 == paths.size() ? std::min<std::uint64_t>(end.off, p->text.size()) : p->text.size();
    if (i + 1 < paths.size() && next_block_is_paragraph(session, start.story, paths[i]) && !p->mark.del) {
      if (own_insertion(p->mark)) {
        auto joined = join_with_next_paragraph(session, start.story, paths[i]);
        if (!joined)
          return std::unexpected(joined.error());
      } else {
        auto w = doc.paragraph_at_checked(start.story, paths[i]);
        if (!w)
          return std::unexpected(CmdError::from_edit_error(w.error()));
        (*w)->mark.del = revision;
        (*w)->renew_stamp();
      }
      changed = true;
      p = doc.paragraph_at(start.story, paths[i]);
    }
    struct Piece {
      std::uint64_t a, b;
      bool own;
    };
    std::vector<Piece> pieces;
    std::uint64_t at = 0;
    for (const scrivlane_doc::Run& run : p->runs) {
      const std::uint64_t a = std::max(at, from), b = std::min(at + run.len, to);
      if (a < b && !run.props.del)
        pieces.push_back({a, b, own_insertion(run.props)});
      at += run.len;
    }
    if (pieces.empty())
      continue;
    auto w = doc.paragraph_at_checked(start.story, paths[i]);
    if (!w)
      return std::unexpected(CmdError::from_edit_error(w.error()));
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
      auto done = piece->own ? (*w)->delete_range(piece->a, piece->b)
                             : (*w)->format_range(piece->a, piece->b,
                                                  [&](CharProps& props) { mark_deleted(props, revision); });
      if (!done)
        return std::unexpected(CmdError::from_edit_error(done.error()));
    }
    changed = true;
  }
  return DeleteOutcome{start, changed};
}

CmdResult<DeleteOutcome> delete_selection(EditSession& session) {
  const auto [start, end] = session.ordered_selection();
  if (start == end)
    return DeleteOutcome{start, false};
  if (auto ok = guard_content_control_delete(session, start, end); !ok)
    return std::unexpected(ok.error());
  DeleteOutcome outcome{start, false};
  if (!session.doc.settings->trackChanges) {
    auto at = session.doc.delete_range(start, end);
    if (!at)
      return std::unexpected(CmdError::from_edit_error(at.error()));
    outcome = {*at, true};
  } else if (range_has_live_content(session, start, end)) {
    auto tracked = delete_range_tracked(session, start, end, session.revision_index(RevisionKind::Delete));
    if (!tracked)
      return tracked;
    outcome = *tracked;
  }
  session.collapse_to(outcome.caret);
  return outcome;
}

CmdResult<InsertOutcome> insert_text(EditSession& session, std::string_view text, bool typed) {
  CharProps props = session.caret_char_props();
  if (session.selection.collapsed())
    session.collapse_to(session.doc.skip_field_ends(session.selection.focus));
  auto guard = guard_content_control_edit(session);
  if (!guard)
    return std::unexpected(guard.error());
  if (*guard)
    props = **guard;
  if (!typed)
    props.symFont.reset();
  props.fmtChange.reset();
  props.rtl.reset();
  props.del.reset();

  auto deleted = delete_selection(session);
  if (!deleted)
    return std::unexpected(deleted.error());
  InsertOutcome out{deleted->caret, deleted->deleted, false};
  Document& doc = session.doc;
  props.ins.reset();
  if (!text.empty() && doc.settings->trackChanges)
    props.ins = session.revision_index(RevisionKind::Insert);
  const bool keep_one_paragraph = typed && caret_in_choice_control(session);

  std::string normal(text);
  std::replace(normal.begin(), normal.end(), '\v', '\n');
  std::vector<std::string> segments(1);
  for (std::size_t i = 0; i < normal.size();) {
    if (normal[i] == '\r') {
      segments.emplace_back();
      ++i;
    } else if (normal.compare(i, 3, "\xE2\x80\xA9") == 0) {  // U+2029
      segments.emplace_back();
      i += 3;
    } else {
      segments.back().push_back(normal[i++]);
    }
  }
  Pos caret = out.caret;
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (k > 0 && !keep_one_paragraph) {
      auto split = split_paragraph_at(session, caret, typed);
      if (!split)
        return std::unexpected(split.error());
      caret = *split;
      out.changed = true;
    }
    if (segments[k].empty())
      continue;
    const Paragraph* p = doc.paragraph_at(caret.story, caret.path);
    const bool undecided = p && direction_undecided(doc, *p);
    auto after = doc.insert_text(caret, segments[k], props);
    if (!after)
      return std::unexpected(CmdError::from_edit_error(after.error()));
    caret = *after;
    out.changed = true;
    if (undecided)
      if (auto w = doc.paragraph_at_checked(caret.story, caret.path); w && text_starts_rtl((*w)->text)) {
        (*w)->props.bidi = true;
        (*w)->renew_stamp();
      }
  }
  session.collapse_to(caret);
  session.object_selection.reset();
  out.caret = caret;
  out.touched = out.changed || guard->has_value();
  return out;
}

std::vector<ParagraphRange> selected_paragraph_ranges(const EditSession& session) {
  std::vector<ParagraphRange> out;
  auto add_range = [&](const Pos& a, const Pos& b, bool selection) {
    const auto [s, e] = compare_pos(a, b);
    const auto paths =
        selection ? session.doc.paragraphs_in_selection(s, e) : session.doc.paragraphs_in_range(s, e);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const Paragraph* p = session.doc.paragraph_at(s.story, paths[i]);
      if (!p)
        continue;
      const std::uint64_t from = paths[i] == s.path ? s.off : 0;
      const std::uint64_t to =
          paths[i] == e.path ? std::min<std::uint64_t>(e.off, p->text.size()) : p->text.size();
      out.push_back({s.story, paths[i], from, to});
    }
  };
  const auto columns = session.column_ranges();
  if (!columns.empty()) {
    for (const auto& [a, b] : columns)
      add_range(a, b, false);
    return out;
  }
  add_range(session.selection.anchor, session.selection.focus, true);
  return out;
}

}  // namespace cmd
}  // namespace scrivlane_engine
