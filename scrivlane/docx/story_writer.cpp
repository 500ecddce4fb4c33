// The story writer in its first form: paragraphs with their style and their text cut at their
// runs, tables with their rows and cells, section page size and margins, and the styles part with
// each style's kind, name and links. Formatting, pictures, fields and notes are not written yet.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {

namespace {

// Twentieths of a point, halves away from zero, from points clamped to the model's range.
std::string twips(float points, float low = -14400, float high = 14400) {
  const float p = std::isfinite(points) ? std::clamp(points, low, high) : 0.0f;
  return fmt::format("{}", static_cast<long>(std::lround(static_cast<double>(p) * 20.0)));
}

constexpr std::string_view kObjectMark = "\xEF\xBF\xBC";  // U+FFFC: an inline object's place

// One run's text: tabs and line breaks are elements of their own, object marks are left out.
void write_run_text(XmlWriter& out, std::string_view text) {
  std::string pending;
  auto flush = [&] {
    if (pending.empty())
      return;
    out.text_element("w:t", {{"xml:space", "preserve"}}, pending);
    pending.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\t' || c == '\n' || c == '\v') {
      flush();
      out.empty(c == '\t' ? "w:tab" : "w:br");
    } else if (text.substr(i, kObjectMark.size()) == kObjectMark) {
      flush();
      i += kObjectMark.size() - 1;
    } else {
      pending.push_back(c);
    }
  }
  flush();
}

void write_paragraph(WriterContext& ctx,
                     XmlWriter& out,
                     const scrivlane_doc::Paragraph& p,
                     Relationships& rels) {
  out.start("w:p");
  if (p.section || p.props.style) {
    out.start("w:pPr");
    if (p.props.style)
      out.val_element("w:pStyle", *p.props.style);
    if (p.section)
      write_section_props(ctx, out, *p.section, rels);
    out.end("w:pPr");
  }
  std::uint64_t at = 0;
  const std::string_view text = p.text;
  for (const auto& run : p.runs) {
    if (at >= text.size())
      break;
    const auto piece = text.substr(at, std::min<std::uint64_t>(run.len, text.size() - at));
    at += piece.size();
    if (piece.empty())
      continue;
    out.start("w:r");
    write_run_text(out, piece);
    out.end("w:r");
  }
  if (at < text.size()) {  // text beyond the runs is written rather than lost
    out.start("w:r");
    write_run_text(out, text.substr(at));
    out.end("w:r");
  }
  out.end("w:p");
}

}  // namespace

void write_blocks(WriterContext& ctx,
                  XmlWriter& out,
                  const scrivlane_doc::BlockList& blocks,
                  Relationships& rels,
                  bool main_body,
                  std::size_t depth) {
  for (const auto& ref : blocks) {
    const scrivlane_doc::Block& block = *ref;
    if (const auto* p = block.para()) {
      write_paragraph(ctx, out, *p, rels);
      continue;
    }
    const auto& table = *block.table();
    out.start("w:tbl");
    out.start("w:tblPr");
    out.empty("w:tblW", {{"w:w", "0"}, {"w:type", "auto"}});
    out.end("w:tblPr");
    out.start("w:tblGrid");
    for (float w : table.grid)
      out.empty("w:gridCol", {{"w:w", twips(w, 0)}});
    out.end("w:tblGrid");
    for (const auto& row : table.rows) {
      out.start("w:tr");
      for (const auto& cell : row.cells) {
        out.start("w:tc");
        write_blocks(ctx, out, cell.blocks, rels, main_body, depth + 1);
        // A cell must end with a paragraph.
        if (cell.blocks.size() == 0 || !cell.blocks.back()->is_para())
          out.empty("w:p");
        out.end("w:tc");
      }
      out.end("w:tr");
    }
    out.end("w:tbl");
  }
}

void write_section_props(WriterContext&,
                         XmlWriter& out,
                         const scrivlane_doc::SectionProps& s,
                         Relationships&) {
  out.start("w:sectPr");
  XmlWriter::Attrs size = {{"w:w", twips(s.pageW, 0)}, {"w:h", twips(s.pageH, 0)}};
  if (s.landscape)
    size.emplace_back("w:orient", "landscape");
  out.empty("w:pgSz", size);
  out.empty("w:pgMar", {{"w:top", twips(s.marginTop)},
                        {"w:right", twips(s.marginRight)},
                        {"w:bottom", twips(s.marginBottom)},
                        {"w:left", twips(s.marginLeft)},
                        {"w:header", twips(s.header, 0)},
                        {"w:footer", twips(s.footer, 0)},
                        {"w:gutter", twips(s.gutter, 0)}});
  out.end("w:sectPr");
}

std::string write_styles(const scrivlane_doc::Document& doc) {
  using scrivlane_doc::StyleKind;
  XmlWriter out;
  out.push_str(xml_declaration());
  out.start("w:styles", root_namespaces());
  for (const auto& style : doc.styles->styles) {
    const std::string_view type = style.kind == StyleKind::Character   ? "character"
                                  : style.kind == StyleKind::Table     ? "table"
                                  : style.kind == StyleKind::Numbering ? "numbering"
                                                                       : "paragraph";
    XmlWriter::Attrs attrs = {{"w:type", std::string(type)}};
    if (style.default_)
      attrs.emplace_back("w:default", "1");
    attrs.emplace_back("w:styleId", style.id);
    out.start("w:style", attrs);
    out.val_element("w:name", style.name);
    for (const auto& [name, value] :
         {std::pair{"w:basedOn", &style.basedOn}, {"w:next", &style.next}, {"w:link", &style.linked}})
      if (*value)
        out.val_element(name, **value);
    out.end("w:style");
  }
  out.end("w:styles");
  return std::move(out).take();
}

}  // namespace scrivlane_docx
