// The story writer: block lists as WordprocessingML paragraphs and tables, with the block-level
// content controls around them, and the paragraph writer that cuts a paragraph's text into runs,
// hyperlinks and inline objects.

#include <algorithm>
#include <cmath>
#include <deque>

#include <fmt/format.h>

#include "scrivlane/doc/utf8.h"
#include "scrivlane/docx/rtl_runs.h"
#include "scrivlane/docx/story_xml.h"
#include "scrivlane/docx/toc_field.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

namespace {

constexpr std::string_view kObjectMark = "\xEF\xBF\xBC";  // U+FFFC: an inline object's place
constexpr std::size_t kMaxTableDepth = 24;
constexpr std::string_view kHyperlinkType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink";

// Where the content controls of a block list open and close: block-level controls around whole
// blocks, and the marks that the paragraph writer places inside one paragraph.
struct ControlPlan {
  std::vector<std::vector<const doc::ContentControl*>> opens;
  std::vector<std::uint32_t> closes;
  std::vector<std::vector<std::uint64_t>> inline_offsets;
};

ControlPlan plan_controls(const doc::BlockList& blocks) {
  ControlPlan plan;
  plan.opens.resize(blocks.size());
  plan.closes.resize(blocks.size());
  plan.inline_offsets.resize(blocks.size());
  std::size_t open_blocks = 0;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const doc::Block& block = *blocks[i];
    if (const doc::Table* t = block.table()) {
      for (const auto& c : t->controls.open)
        plan.opens[i].push_back(&c);
      open_blocks += t->controls.open.size();
      const auto close = std::min<std::size_t>(t->controls.close, open_blocks);
      plan.closes[i] = static_cast<std::uint32_t>(close);
      open_blocks -= close;
      continue;
    }
    const doc::Paragraph& p = *block.para();
    struct Open {
      std::uint64_t off;
      const doc::ContentControl* control;
    };
    std::vector<Open> stack;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    std::vector<const doc::ContentControl*> block_pairs;
    std::uint32_t closes = 0;
    p.for_each_placeholder([&](std::uint64_t off, const doc::InlineObject& o) {
      if (const auto* s = o.get_if<doc::ControlStart>()) {
        if (s->control)
          stack.push_back({off, s->control.get()});
        return;
      }
      if (!o.is<doc::ControlEnd>())
        return;
      if (!stack.empty()) {
        const Open start = stack.back();
        stack.pop_back();
        // A block control that spans exactly this paragraph stands around it.
        if (start.control->block && start.off == 0 && off + kObjectMark.size() == p.text.size() &&
            stack.empty())
          block_pairs.push_back(start.control);
        else
          pairs.emplace_back(start.off, off);
      } else if (open_blocks > 0) {
        ++closes;
        --open_blocks;
      }
    });
    for (const auto* c : block_pairs)
      plan.opens[i].push_back(c);
    for (const auto& s : stack)
      plan.opens[i].push_back(s.control);
    open_blocks += stack.size();
    // Controls opened before this paragraph close first; then the ones spanning it alone.
    plan.closes[i] = closes + static_cast<std::uint32_t>(block_pairs.size());
    for (const auto& [a, b] : pairs) {
      plan.inline_offsets[i].push_back(a);
      plan.inline_offsets[i].push_back(b);
    }
    std::sort(plan.inline_offsets[i].begin(), plan.inline_offsets[i].end());
  }
  return plan;
}

struct Piece {
  enum Kind { Text, Other, Object } kind = Text;
  std::string text;  // text, or the markup of another piece
  const doc::InlineObject* object = nullptr;
  std::uint64_t offset = 0;
  const doc::CharProps* props = nullptr;
};

std::string sym_element(std::string_view font, char32_t cp) {
  XmlWriter w;
  w.empty("w:sym",
          {{"w:font", std::string(font)}, {"w:char", fmt::format("{:04X}", static_cast<std::uint32_t>(cp))}});
  return w.str();
}

// The paragraph's content in pieces, each with the properties of its run.
std::vector<Piece> cut_pieces(const doc::Paragraph& p,
                              const doc::CharProps& fallback,
                              const doc::StyleSheet& sheet,
                              std::deque<doc::CharProps>& owned) {
  std::vector<Piece> pieces;
  std::size_t next_object = 0;
  auto add_segment = [&](std::uint64_t start, std::uint64_t end, const doc::CharProps& props) {
    std::string buffer;
    auto flush = [&] {
      if (!buffer.empty())
        pieces.push_back({Piece::Text, std::move(buffer), nullptr, 0, &props});
      buffer.clear();
    };
    const std::string_view text = std::string_view(p.text).substr(start, end - start);
    const bool symbols = props.symFont && !props.symFont->empty();
    for (std::size_t i = 0; i < text.size();) {
      std::size_t len = 1;
      const char32_t cp = doc::utf8::decode(text, i, len);
      const std::string_view ch = text.substr(i, len);
      if (cp == 0xFFFC) {
        flush();
        if (next_object < p.objects.size())
          pieces.push_back({Piece::Object, {}, &p.objects[next_object++], start + i, &props});
      } else if (symbols && cp >= 0x20 && cp <= 0xFFFF && cp != 0xAD && cp != 0x2011) {
        flush();
        pieces.push_back({Piece::Other, sym_element(*props.symFont, cp), nullptr, 0, &props});
      } else {
        buffer += ch;
      }
      i += len;
    }
    flush();
  };
  std::uint64_t at = 0;
  if (has_rtl_text(p.text)) {
    // Right-to-left text is written in runs of one direction each.
    bool rtl = sheet.defaultPara.bidi.value_or(false);
    for (const doc::Style* s : sheet.style_chain(p.props.style.value_or("Normal")))
      if (s->para.bidi)
        rtl = *s->para.bidi;
    if (p.props.bidi)
      rtl = *p.props.bidi;
    for (auto& seg : split_rtl_runs(p, sheet, rtl)) {
      if (seg.start >= p.text.size())
        break;
      owned.push_back(std::move(seg.props));
      if (seg.end > seg.start && doc::utf8::is_boundary(p.text, seg.start) &&
          doc::utf8::is_boundary(p.text, seg.end))
        add_segment(seg.start, seg.end, owned.back());
      at = seg.end;
    }
    if (at < p.text.size())
      add_segment(at, p.text.size(), fallback);
    return pieces;
  }
  for (const auto& run : p.runs) {
    if (at >= p.text.size())
      break;
    const std::uint64_t end = std::min<std::uint64_t>(at + run.len, p.text.size());
    if (end > at && doc::utf8::is_boundary(p.text, at) && doc::utf8::is_boundary(p.text, end))
      add_segment(at, end, run.props);
    at = end;
  }
  if (at < p.text.size())  // text beyond the runs is written rather than lost
    add_segment(at, p.text.size(), fallback);
  return pieces;
}

bool holds_own_note_ref(const StoryWriterContext& ctx, const doc::Paragraph& p) {
  if (!ctx.note)
    return false;
  return std::any_of(p.objects.begin(), p.objects.end(), [&](const doc::InlineObject& o) {
    const auto* r = o.get_if<doc::NoteRef>();
    return r && r->kind == ctx.note->first && r->id == ctx.note->second;
  });
}

std::vector<std::pair<doc::RevId, std::string_view>> mark_revisions(const doc::Document& d,
                                                                    const doc::CharProps& m) {
  std::vector<std::pair<doc::RevId, std::string_view>> out;
  auto take = [&](const std::optional<doc::RevId>& rev, bool insert) {
    if (!rev || *rev >= d.revisions->size())
      return;
    const auto& r = (*d.revisions)[*rev];
    if (r.kind == doc::RevisionKind::Format)
      return;
    out.emplace_back(*rev,
                     insert ? (r.move_name ? "w:moveTo" : "w:ins") : (r.move_name ? "w:moveFrom" : "w:del"));
  };
  take(m.ins, true);
  take(m.del, false);
  return out;
}

void write_paragraph_body(StoryWriterContext& ctx,
                          XmlWriter& out,
                          const doc::Paragraph& p,
                          Relationships& rels,
                          bool main_body,
                          bool keep_drop_cap) {
  if (&p == ctx.para_id_target)
    out.start("w:p", {{"w14:paraId", ctx.para_id}, {"w14:textId", "77777777"}});
  else
    out.start("w:p");
  doc::ParaProps props = p.props;
  if (!keep_drop_cap)
    props.dropCap.reset();
  const auto marks = mark_revisions(ctx.doc, p.mark);
  const bool mark_rpr = has_run_props(p.mark.clone_without_change()) || !marks.empty() || p.mark.fmtChange;
  const bool section = main_body && p.section;
  doc::ParaProps bare = props;
  if (!section && bare.is_empty() && !mark_rpr) {
    // No "w:pPr" at all.
  } else {
    out.start("w:pPr");
    XmlWriter::Attrs num_change;
    if (props.numChange && props.numbering) {
      num_change = revision_attributes(ctx, props.numChange->rev);
      num_change.emplace_back("w:original", props.numChange->original);
    }
    write_para_props(out, props, keep_drop_cap, num_change.empty() ? nullptr : &num_change);
    if (mark_rpr) {
      out.start("w:rPr");
      for (const auto& [rev, name] : marks)
        out.empty(name, revision_attributes(ctx, rev));
      write_run_props(out, p.mark);
      if (p.mark.fmtChange)
        write_rpr_change(ctx, out, *p.mark.fmtChange);
      out.end("w:rPr");
    }
    if (section)
      write_section_props(ctx, out, *p.section, rels);
    if (props.fmtChange) {
      out.start("w:pPrChange", revision_attributes(ctx, props.fmtChange->rev));
      out.start("w:pPr");
      doc::ParaProps old = props.fmtChange->old.clone_without_change();
      old.numChange.reset();
      write_para_props(out, old, false, nullptr);
      out.end("w:pPr");
      out.end("w:pPrChange");
    }
    out.end("w:pPr");
  }
  if (ctx.note && !holds_own_note_ref(ctx, p))
    if (auto mark = std::exchange(ctx.pending_note_mark, std::nullopt)) {
      out.start("w:r");
      out.start("w:rPr");
      out.val_element("w:vertAlign", "superscript");
      out.end("w:rPr");
      out.empty(*mark);
      out.end("w:r");
    }
  if (std::exchange(ctx.pending_watermark, false))
    write_watermark_run(ctx, out);
  if (std::exchange(ctx.toc_first_entry, false))
    if (auto field = std::exchange(ctx.pending_toc, std::nullopt)) {
      open_revision_wrappers(ctx, out, field->props);
      write_field_begin(ctx, out, field->instr, field->locked, field->dirty, "", field->props);
      close_revision_wrappers(ctx.doc, out, field->props);
    }
  const bool toc_end = std::exchange(ctx.toc_last_entry, false);
  const std::vector<std::uint64_t> controls = std::exchange(ctx.inline_controls, {});
  std::deque<doc::CharProps> rtl_props;
  const doc::CharProps no_props;
  const std::vector<Piece> pieces = cut_pieces(p, no_props, *ctx.doc.styles, rtl_props);
  std::optional<std::string> link;
  auto close_link = [&] {
    if (link)
      out.end("w:hyperlink");
    link.reset();
  };
  for (std::size_t i = 0; i < pieces.size();) {
    const Piece& piece = pieces[i];
    if (piece.kind == Piece::Object &&
        (piece.object->is<doc::ControlStart>() || piece.object->is<doc::ControlEnd>())) {
      if (std::binary_search(controls.begin(), controls.end(), piece.offset)) {
        close_link();
        if (const auto* s = piece.object->get_if<doc::ControlStart>())
          write_sdt_start(ctx, out, *s->control);
        else
          out.push_str(kSdtEnd);
      }
      ++i;
      continue;
    }
    const auto& want = piece.props->link;
    if (link && (!want || *want != *link))
      close_link();
    if (want && !want->empty() && !link) {
      if (want->starts_with('#'))
        out.start("w:hyperlink", {{"w:anchor", want->substr(1)}, {"w:history", "1"}});
      else
        out.start("w:hyperlink", {{"r:id", rels.add(kHyperlinkType, *want, true)}, {"w:history", "1"}});
      link = *want;
    }
    if (piece.kind == Piece::Object) {
      // A moved object opens its move range like a run, or a reader would not know the move.
      if (auto moves = active_moves(ctx.doc, *piece.props); !moves.empty())
        move_ranges_to(ctx, out, moves);
      write_inline_object(ctx, out, *piece.object, *piece.props, rels, 0);
      ++i;
      continue;
    }
    const doc::CharProps& props_here = *piece.props;
    move_ranges_to(ctx, out, active_moves(ctx.doc, props_here));
    open_revision_wrappers(ctx, out, props_here);
    out.start("w:r");
    write_run_props_with_change(ctx, out, props_here);
    const bool deleted = writes_deleted_text(ctx.doc, props_here);
    for (; i < pieces.size() && pieces[i].kind != Piece::Object && *pieces[i].props == props_here; ++i) {
      if (pieces[i].kind == Piece::Text)
        write_run_text(out, deleted, pieces[i].text);
      else
        out.push_str(pieces[i].text);
    }
    out.end("w:r");
    close_revision_wrappers(ctx.doc, out, props_here);
  }
  close_link();
  if (toc_end) {
    out.start("w:r");
    out.empty("w:fldChar", {{"w:fldCharType", "end"}});
    out.end("w:r");
  }
  move_ranges_to(ctx, out, active_moves(ctx.doc, p.mark));
  out.end("w:p");
}

void write_paragraph(StoryWriterContext& ctx,
                     XmlWriter& out,
                     const doc::Paragraph& p,
                     Relationships& rels,
                     bool main_body) {
  std::vector<std::uint64_t> controls = std::exchange(ctx.inline_controls, {});
  if (p.props.dropCap && *p.props.dropCap != 0 && !p.text.empty()) {
    std::size_t len = 1;
    const char32_t first = doc::utf8::decode(p.text, 0, len);
    const bool splittable = first != '\t' && first != '\n' && first != '\f' && first != 0x0E &&
                            first != 0xFFFC && p.text.size() > len;
    if (splittable) {
      doc::Paragraph letter = p;
      auto rest = letter.split_off(len);
      if (rest) {
        if (p.props.dropCapFont)
          for (auto& run : letter.runs)
            run.props.font = p.props.dropCapFont;
        letter.section.reset();
        letter.mark = doc::CharProps{};
        write_paragraph_body(ctx, out, letter, rels, false, true);
        rest->props = p.props;
        rest->props.dropCap.reset();
        rest->props.dropCapMargin.reset();
        rest->props.dropCapDistance.reset();
        rest->props.dropCapFont.reset();
        rest->mark = p.mark;
        rest->section = p.section;
        for (auto off : controls)
          if (off >= len)
            ctx.inline_controls.push_back(off - len);
        write_paragraph_body(ctx, out, *rest, rels, main_body, false);
        return;
      }
    }
  }
  ctx.inline_controls = std::move(controls);
  write_paragraph_body(ctx, out, p, rels, main_body, false);
}

void close_controls(XmlWriter& out, std::size_t n) {
  for (std::size_t k = 0; k < n; ++k)
    out.push_str(kSdtEnd);
}

void write_table(StoryWriterContext& ctx,
                 XmlWriter& out,
                 const doc::Table& table,
                 Relationships& rels,
                 std::size_t depth) {
  std::vector<const doc::Row*> rows;
  for (const auto& row : table.rows)
    if (!row.cells.empty())
      rows.push_back(&row);
  if (rows.empty())
    return;
  out.start("w:tbl");
  XmlWriter::Attrs change;
  if (table.props.fmtChange)
    change = revision_attributes(ctx, table.props.fmtChange->rev);
  write_table_props(out, table.props, table.props.fmtChange ? &change : nullptr);
  std::size_t columns = table.grid.size();
  for (const doc::Row* row : rows) {
    std::size_t n = std::min<std::size_t>(row->props.gridBefore, 63) + row->props.gridAfter;
    for (const auto& cell : row->cells)
      n += std::clamp<std::size_t>(cell.props.span, 1, 63);
    columns = std::max(columns, n);
  }
  columns = std::clamp<std::size_t>(columns, 1, 63);
  out.start("w:tblGrid");
  for (std::size_t i = 0; i < columns; ++i)
    out.empty("w:gridCol",
              {{"w:w", twips(i < table.grid.size() ? std::max(0.0f, table.grid[i]) : 72.0f, 0)}});
  out.end("w:tblGrid");
  std::size_t row_open = 0;
  for (const doc::Row* row : rows) {
    for (const auto& c : row->controls.open)
      write_sdt_start(ctx, out, c);
    row_open += row->controls.open.size();
    out.start("w:tr");
    XmlWriter::Attrs row_change;
    if (row->props.fmtChange)
      row_change = revision_attributes(ctx, row->props.fmtChange->rev);
    write_row_props(out, row->props, row->props.fmtChange ? &row_change : nullptr);
    std::size_t cell_open = 0;
    for (const auto& cell : row->cells) {
      for (const auto& c : cell.controls.open)
        write_sdt_start(ctx, out, c);
      cell_open += cell.controls.open.size();
      out.start("w:tc");
      XmlWriter::Attrs cell_change;
      if (cell.props.fmtChange)
        cell_change = revision_attributes(ctx, cell.props.fmtChange->rev);
      write_cell_props(out, cell.props, cell.props.fmtChange ? &cell_change : nullptr);
      write_blocks(ctx, out, cell.blocks, rels, false, depth + 1);
      out.end("w:tc");
      const std::size_t close = std::min<std::size_t>(cell_open, cell.controls.close);
      close_controls(out, close);
      cell_open -= close;
    }
    close_controls(out, cell_open);
    out.end("w:tr");
    const std::size_t close = std::min<std::size_t>(row_open, row->controls.close);
    close_controls(out, close);
    row_open -= close;
  }
  close_controls(out, row_open);
  out.end("w:tbl");
}

bool is_range_mark(const doc::InlineObject& o) {
  return o.is<doc::BookmarkStart>() || o.is<doc::BookmarkEnd>() || o.is<doc::PermStart>() ||
         o.is<doc::PermEnd>() || o.is<doc::CommentStart>();
}

// Range marks that close a story stand after its last paragraph, and a reader gives them the
// properties of the run before them: the offset where such marks start, or the text's size.
std::size_t trailing_marks(const doc::Paragraph& p) {
  if (p.section || p.objects.empty() || p.runs.empty())
    return p.text.size();
  std::size_t off = p.text.size(), k = p.objects.size();
  while (k > 0 && off >= kObjectMark.size() &&
         p.text.compare(off - kObjectMark.size(), kObjectMark.size(), kObjectMark) == 0 &&
         is_range_mark(p.objects[k - 1])) {
    off -= kObjectMark.size();
    --k;
  }
  if (off == p.text.size() || off == 0)
    return p.text.size();
  // Only when the marks carry the properties of the text before them, as a reader gives them.
  std::uint64_t at = 0;
  const doc::CharProps* before = nullptr;
  for (const auto& run : p.runs) {
    if (at < off)
      before = &run.props;
    else if (!before || !(run.props == *before))
      return p.text.size();
    at += run.len;
  }
  return before && !before->link && !before->ins && !before->del ? off : p.text.size();
}

}  // namespace

void write_blocks(StoryWriterContext& ctx,
                  XmlWriter& out,
                  const doc::BlockList& blocks,
                  Relationships& rels,
                  bool main_body,
                  std::size_t depth) {
  if (depth > kMaxTableDepth) {
    out.empty("w:p");
    return;
  }
  const ControlPlan plan = plan_controls(blocks);
  // Table cells are written with main body false: only the body's own blocks hold one.
  const auto toc = main_body ? find_toc_range(blocks) : std::nullopt;
  bool toc_captured = false;
  std::size_t open = 0;
  std::size_t count = blocks.size();
  // The body may end with a table: the empty paragraph that the model keeps after it is left
  // out (a reader adds it back), so that other readers show no extra empty line.
  if (main_body && depth == 0 && count >= 2 && blocks[count - 2]->is_table())
    if (const auto* last = blocks[count - 1]->para(); last && last->text.empty() && last->props.is_empty() &&
                                                      last->mark.is_empty() && !last->section &&
                                                      plan.opens[count - 1].empty())
      --count;
  for (std::size_t i = 0; i < count; ++i) {
    for (const auto* c : plan.opens[i])
      write_sdt_start(ctx, out, *c);
    open += plan.opens[i].size();
    if (toc) {
      if (i == toc->first) {
        out.push_str(kTocOpening);
        ctx.toc_opened = true;
      }
      ctx.toc_first_entry = toc_captured && i == toc->first + 1;
      ctx.toc_last_entry = toc_captured && i == toc->second;
    }
    const doc::Block& block = *blocks[i];
    if (const auto* p = block.para()) {
      ctx.inline_controls = plan.inline_offsets[i];
      const std::size_t cut = depth == 0 && i + 1 == count ? trailing_marks(*p) : p->text.size();
      if (cut < p->text.size()) {
        doc::Paragraph head = *p;
        auto tail = head.split_off(cut);
        if (ctx.para_id_target == p)
          ctx.para_id_target = &head;
        write_paragraph(ctx, out, head, rels, main_body);
        if (tail)
          for (const auto& o : tail->objects)
            write_inline_object(ctx, out, o, {}, rels, depth);
      } else {
        write_paragraph(ctx, out, *p, rels, main_body);
      }
    } else {
      write_table(ctx, out, *block.table(), rels, depth);
    }
    if (toc && i == toc->first) {
      ctx.toc_opened = false;
      toc_captured = ctx.pending_toc.has_value();
    }
    if (toc && i == toc->second)
      out.push_str(kSdtEnd);
    const std::size_t close = std::min<std::size_t>(plan.closes[i], open);
    close_controls(out, close);
    open -= close;
  }
  close_controls(out, open);
  if (depth == 0)
    move_ranges_to(ctx, out, {});
  if (count == blocks.size() && (blocks.empty() || blocks[blocks.size() - 1]->is_table()))
    out.empty("w:p");
}

}  // namespace scrivlane_docx
