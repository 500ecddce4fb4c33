#pragma once
// The small edits that tracked deletion, review and paste apply to each run and paragraph.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "scrivlane/doc/doc.h"

namespace scrivlane_engine {

void mark_deleted(scrivlane_doc::CharProps& run, std::uint32_t revision);
void mark_inserted(scrivlane_doc::Paragraph& p, std::uint32_t revision);
void strip_revision_marks(scrivlane_doc::CharProps& run, bool insertions, bool deletions);
void settle_revision_marks(scrivlane_doc::CharProps& run, bool accept);
// Accepting drops a recorded formatting change; rejecting restores the recorded properties,
// keeping the run's own revision marks and link.
void resolve_fmt_change(scrivlane_doc::CharProps& run, bool accept);

struct PasteIdMap {
  std::map<std::uint32_t, std::uint32_t> lists;
  std::uint32_t revision_limit = 0;   // the source's revision count
  std::uint32_t revision_offset = 0;  // where its revisions were appended
  std::map<std::string, std::string> media;
};
void renumber_pasted(scrivlane_doc::Paragraph& p, const PasteIdMap& map);
void merge_pasted_formatting(scrivlane_doc::Paragraph& p,
                             const scrivlane_doc::ParaProps& para,
                             const scrivlane_doc::CharProps& chr);
void drop_section_headers(scrivlane_doc::Paragraph& p);
void unquote_paragraph(scrivlane_doc::Paragraph& p, float left, float right);
// The target style id for a source style id: the explicit map first, then the target style with
// the source style's name (ASCII case ignored); none keeps the source id.
std::optional<std::string> map_pasted_style(std::string_view source_id,
                                            const std::map<std::string, std::string>& explicit_map,
                                            const scrivlane_doc::StyleSheet& source,
                                            const scrivlane_doc::StyleSheet& target);

}  // namespace scrivlane_engine
