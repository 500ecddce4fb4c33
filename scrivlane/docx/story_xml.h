#pragma once
// What the story writer's pieces share: revision markup, content-control starts, inline objects
// and drawings.

#include <utility>
#include <vector>

#include "scrivlane/docx/props_xml.h"
#include "scrivlane/docx/writer.h"

namespace scrivlane_docx {

// w:id (the next revision id), w:author and, when one is to be written, w:date.
XmlWriter::Attrs revision_attributes(StoryWriterContext& ctx, scrivlane_doc::RevId rev);
// "w:ins" / "w:moveTo" and "w:del" / "w:moveFrom" around a run or an object.
void open_revision_wrappers(StoryWriterContext& ctx, XmlWriter& out, const scrivlane_doc::CharProps& props);
void close_revision_wrappers(const scrivlane_doc::Document& doc,
                             XmlWriter& out,
                             const scrivlane_doc::CharProps& props);
// Whether run text under these properties is written as deleted text.
bool writes_deleted_text(const scrivlane_doc::Document& doc, const scrivlane_doc::CharProps& props);
// A run's "w:rPr", with its formatting change.
void write_run_props_with_change(StoryWriterContext& ctx,
                                 XmlWriter& out,
                                 const scrivlane_doc::CharProps& props);
void write_rpr_change(StoryWriterContext& ctx,
                      XmlWriter& out,
                      const scrivlane_doc::PropChange<scrivlane_doc::CharProps>& change);
// (revision, from) pairs of the moves a run's revisions belong to.
std::vector<std::pair<scrivlane_doc::RevId, bool>> active_moves(const scrivlane_doc::Document& doc,
                                                                const scrivlane_doc::CharProps& props);
// Closes the open move ranges not in `moves` and opens the ones not yet open.
void move_ranges_to(StoryWriterContext& ctx,
                    XmlWriter& out,
                    const std::vector<std::pair<scrivlane_doc::RevId, bool>>& moves);

// "<w:sdt><w:sdtPr>...</w:sdtPr>[<w:sdtEndPr>...]<w:sdtContent>".
void write_sdt_start(StoryWriterContext& ctx, XmlWriter& out, const scrivlane_doc::ContentControl& control);
inline constexpr std::string_view kSdtEnd = "</w:sdtContent></w:sdt>";

// Run text: tabs, breaks and hyphens as their elements, the rest as "w:t" or "w:delText".
void write_run_text(XmlWriter& out, bool deleted, std::string_view text);
// One inline object with the properties of its run.
void write_inline_object(StoryWriterContext& ctx,
                         XmlWriter& out,
                         const scrivlane_doc::InlineObject& object,
                         const scrivlane_doc::CharProps& props,
                         Relationships& rels,
                         std::size_t depth);
// Pictures, graphics, shapes and groups: one run holding "w:drawing".
void write_drawing_run(StoryWriterContext& ctx,
                       XmlWriter& out,
                       const scrivlane_doc::InlineObject& object,
                       const scrivlane_doc::CharProps& props,
                       Relationships& rels,
                       std::size_t depth);
// The same name always gives the same id within a package.
std::string bookmark_id(StoryWriterContext& ctx, const std::string& name);

}  // namespace scrivlane_docx
