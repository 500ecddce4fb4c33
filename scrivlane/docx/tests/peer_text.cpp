#include "peer_text.h"

#include "scrivlane/doc/numfmt.h"

namespace scrivlane_docx::testing {
namespace {

namespace doc = scrivlane_doc;

struct Writer {
  const doc::Document& d;
  doc::ListCounters counters;
  std::uint32_t footnotes = 0, endnotes = 0;
  std::string out;

  std::optional<doc::NumRef> numbering_of(const doc::Paragraph& p) {
    if (p.props.numbering)
      return p.props.numbering;
    const auto chain = d.styles->style_chain(p.props.style.value_or("Normal"));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
      if ((*it)->para.numbering)
        return (*it)->para.numbering;
    return std::nullopt;
  }

  void para(const doc::Paragraph& p) {
    if (auto num = numbering_of(p); num && num->num != 0) {
      const doc::Level* level = d.numbering->level(num->num, num->level);
      auto label = d.numbering->label_text(counters, num->num, num->level);
      if (level && level->format == doc::NumFmt::none) {
        // The peer indents a list paragraph whose level shows no number (outline numbering of
        // headings) by seven spaces.
        out += "       ";
      } else if (label) {
        out += std::string(4 * (num->level + 1u), ' ');
        // The peer writes its own bullet per level whatever character the list names.
        static constexpr std::string_view kBullets[] = {"\u2022", "\u25E6", "\u25AA"};
        out += label->second.format == doc::NumFmt::bullet ? std::string(kBullets[num->level % 3])
                                                           : label->first;
        out += ' ';
      }
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.text.size(); ++i) {
      if (p.text.compare(i, 3, "\xEF\xBF\xBC") != 0) {
        out += p.text[i];
        continue;
      }
      i += 2;
      if (k >= p.objects.size())
        continue;
      const auto& o = p.objects[k++];
      if (const auto* n = o.get_if<doc::NoteRef>()) {
        if (!n->custom.empty())
          out += n->custom;
        else if (n->kind == doc::NoteKind::Footnote)
          out += doc::format_number(d.settings->footnoteFormat, ++footnotes);
        else
          out += doc::format_number(d.settings->endnoteFormat, ++endnotes);
      } else if (const auto* f = o.get_if<doc::Field>()) {
        // The peer computes page numbers without pages, as 0.
        out += f->instr == "PAGE" || f->instr.starts_with("PAGE ") ? "0" : f->result;
      } else if (const auto* r = o.get_if<doc::Ruby>()) {
        out += r->base;
      }
    }
    out += '\n';
  }

  void blocks(const doc::BlockList& list) {
    for (const auto& b : list) {
      if (const auto* p = b->para())
        para(*p);
      else
        for (const auto& row : b->table()->rows)
          for (const auto& cell : row.cells)
            blocks(cell.blocks);
    }
  }
};

}  // namespace

std::string peer_text(const scrivlane_doc::Document& doc, bool ends_with_added_paragraph) {
  Writer w{doc, {}, 0, 0, {}};
  w.blocks(doc.body);
  // The empty paragraph the model adds after a body ending with a table is not in the file.
  if (ends_with_added_paragraph && w.out.ends_with("\n\n"))
    w.out.pop_back();
  return w.out;
}

}  // namespace scrivlane_docx::testing
