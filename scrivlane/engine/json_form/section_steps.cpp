#include "scrivlane/engine/json_form/section_steps.h"

#include <algorithm>

#include "scrivlane/engine/json_form/document_json.h"
#include "scrivlane/engine/session.h"

namespace scrivlane_engine::json_form {
namespace {

using namespace scrivlane_doc;

std::size_t section_of(const Document& doc, const Pos& pos) {
  const std::size_t last = doc.sections().size() - 1;
  if (!pos.story.is_body() || pos.path.empty())
    return last;
  const std::size_t block = pos.path.entries.front();
  return block >= doc.body.size() ? last : doc.section_index_for(block);
}

// A body block of each section, by section index, for reaching its properties.
std::vector<std::size_t> closing_blocks(const Document& doc) {
  std::vector<std::size_t> out;
  for (const auto& [block, _] : doc.sections())
    out.push_back(block);
  return out;
}

template <class F>
json::Value apply_to_sections(EditSession& session, F change) {
  const auto indices = selected_section_indices(session);
  const auto blocks = closing_blocks(session.doc);
  for (const std::size_t i : indices)
    if (i < blocks.size())
      change(session.doc.section_props_for(blocks[i]));
  return to_value(current_section_props(session));
}

#define SCRIVLANE_COUNT_NUM_FMT(name) +1
constexpr std::uint8_t kNumFmtCount = 0 SCRIVLANE_NUM_FMTS(SCRIVLANE_COUNT_NUM_FMT);
#undef SCRIVLANE_COUNT_NUM_FMT

// A code the enumeration does not have changes nothing, like 255.
template <class E>
void set_code(std::optional<E>& field, std::uint8_t code, std::uint8_t count) {
  if (code != 255 && code < count)
    field = static_cast<E>(code);
}

}  // namespace

std::vector<std::size_t> selected_section_indices(const EditSession& session) {
  const auto [from, to] = session.ordered_selection();
  const std::size_t a = section_of(session.doc, from), b = section_of(session.doc, to);
  std::vector<std::size_t> out;
  for (std::size_t i = std::min(a, b); i <= std::max(a, b); ++i)
    out.push_back(i);
  return out;
}

SectionProps current_section_props(const EditSession& session) {
  const auto sections = session.doc.sections();
  const std::size_t i = section_of(session.doc, session.selection.focus);
  return i < sections.size() ? sections[i].second : SectionProps{};
}

json::Value apply_columns(EditSession& session, const ColumnsRequest& request) {
  return apply_to_sections(session, [&](SectionProps& s) {
    s.columns.widths = request.widths;
    s.columns.count = request.count;
    s.columns.space = request.space;
    s.columns.separator = request.separator;
  });
}

json::Value apply_note_props(EditSession& session, NoteKind kind, const NotePropsRequest& request) {
  return apply_to_sections(session, [&](SectionProps& s) {
    NoteProps& p = kind == NoteKind::Footnote ? s.footnotePr : s.endnotePr;
    set_code(p.pos, request.pos, 4);
    set_code(p.numFmt, request.numFmt, kNumFmtCount);
    set_code(p.numRestart, request.numRestart, 3);
    if (request.numStart)
      p.numStart = *request.numStart;
  });
}

}  // namespace scrivlane_engine::json_form
