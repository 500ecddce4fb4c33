#include "scrivlane/engine/revision_marks.h"

#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {

using scrivlane_doc::CharProps;
using scrivlane_doc::Paragraph;

void mark_deleted(CharProps& run, std::uint32_t revision) {
  run.del = revision;
}

void mark_inserted(Paragraph& p, std::uint32_t revision) {
  for (scrivlane_doc::Run& run : p.runs) {
    run.props.ins = revision;
    run.props.fmtChange.reset();
  }
  p.mark.ins.reset();
  p.mark.del.reset();
}

void strip_revision_marks(CharProps& run, bool insertions, bool deletions) {
  if (insertions)
    run.ins.reset();
  if (deletions)
    run.del.reset();
}

void resolve_fmt_change(CharProps& run, bool accept) {
  if (!run.fmtChange)
    return;
  if (accept) {
    run.fmtChange.reset();
    return;
  }
  CharProps restored = run.fmtChange->old;
  restored.ins = run.ins;
  restored.del = run.del;
  restored.link = run.link;
  restored.fmtChange.reset();
  run = std::move(restored);
}

void settle_revision_marks(CharProps& run, bool accept) {
  run.ins.reset();
  run.del.reset();
  resolve_fmt_change(run, accept);
}

void renumber_pasted(Paragraph& p, const PasteIdMap& map) {
  if (p.props.numbering && p.props.numbering->num != 0) {
    auto it = map.lists.find(p.props.numbering->num);
    p.props.numbering->num = it == map.lists.end() ? 0 : it->second;
  }
  // An index inside the source's list moves by the offset; any other one loses its mark.
  auto remap = [&](std::optional<std::uint32_t>& index) {
    if (!index)
      return;
    std::uint32_t moved = 0;
    if (*index < map.revision_limit && !__builtin_add_overflow(*index, map.revision_offset, &moved))
      index = moved;
    else
      index.reset();
  };
  auto remap_change = [&](auto& change) {
    if (!change)
      return;
    std::optional<std::uint32_t> rev = change->rev;
    remap(rev);
    if (rev)
      change->rev = *rev;
    else
      change.reset();
  };
  auto remap_props = [&](CharProps& props) {
    remap(props.ins);
    remap(props.del);
    remap_change(props.fmtChange);
  };
  for (scrivlane_doc::Run& run : p.runs)
    remap_props(run.props);
  remap_props(p.mark);
  remap_change(p.props.fmtChange);
  remap_change(p.props.numChange);
  for (scrivlane_doc::InlineObject& object : p.objects)
    if (auto* image = std::get_if<scrivlane_doc::Image>(&object))
      if (auto it = map.media.find(image->media); it != map.media.end())
        image->media = it->second;
  p.renew_stamp();
}

void merge_pasted_formatting(Paragraph& p, const scrivlane_doc::ParaProps& para, const CharProps& chr) {
  p.props = para;
  for (scrivlane_doc::Run& run : p.runs) {
    CharProps merged = chr;
    if (run.props.bold == true)
      merged.bold = true;
    if (run.props.italic == true)
      merged.italic = true;
    if (run.props.strike == true)
      merged.strike = true;
    if (run.props.underline)
      merged.underline = run.props.underline;
    merged.link = run.props.link;
    merged.ins = run.props.ins;
    merged.del = run.props.del;
    run.props = std::move(merged);
  }
  p.renew_stamp();
}

void drop_section_headers(Paragraph& p) {
  if (!p.section)
    return;
  p.section->headers = {};
  p.section->footers = {};
  // A first-page header makes no sense without the headers it chose between.
  p.section->titlePage = false;
  p.renew_stamp();
}

void unquote_paragraph(Paragraph& p, float left, float right) {
  if (p.props.style != "Quote")
    return;
  p.props.style.reset();
  if (!p.props.indentLeft)
    p.props.indentLeft = left;
  if (!p.props.indentRight)
    p.props.indentRight = right;
  p.renew_stamp();
}

std::optional<std::string> map_pasted_style(std::string_view source_id,
                                            const std::map<std::string, std::string>& explicit_map,
                                            const scrivlane_doc::StyleSheet& source,
                                            const scrivlane_doc::StyleSheet& target) {
  if (auto it = explicit_map.find(std::string(source_id)); it != explicit_map.end())
    return it->second;
  const scrivlane_doc::Style* style = source.get(source_id);
  if (!style)
    return std::nullopt;
  for (const scrivlane_doc::Style& s : target.styles)
    if (text::ascii_iequals(s.name, style->name))
      return s.id;
  return std::nullopt;
}

}  // namespace scrivlane_engine
