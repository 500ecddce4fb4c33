#pragma once
// What the story writer's pieces share: revision markup, content-control starts, inline objects
// and drawings.

#include <map>
#include <optional>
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
// The content control around a table of contents.
inline constexpr std::string_view kTocOpening =
    "<w:sdt><w:sdtPr><w:docPartObj><w:docPartGallery w:val=\"Table of Contents\"/><w:docPartUnique/>"
    "</w:docPartObj></w:sdtPr><w:sdtContent>";
// Begin, instruction and separate runs of a complex field.
void write_field_begin(StoryWriterContext& ctx,
                       XmlWriter& out,
                       std::string_view instr,
                       bool locked,
                       bool dirty,
                       std::string_view begin_content,
                       const scrivlane_doc::CharProps& props);

// Run text: tabs, breaks and hyphens as their elements, the rest as "w:t" or "w:delText".
void write_run_text(XmlWriter& out, bool deleted, std::string_view text);
// One inline object with the properties of its run.
void write_inline_object(StoryWriterContext& ctx,
                         XmlWriter& out,
                         const scrivlane_doc::InlineObject& object,
                         const scrivlane_doc::CharProps& props,
                         Relationships& rels,
                         std::size_t depth);
// The next drawing id of the package; a drawing's own id while no other drawing has taken it.
std::string next_drawing_id(StoryWriterContext& ctx);
std::string drawing_id(StoryWriterContext& ctx, std::uint32_t requested);
// Numbers the chains of linked text boxes; call before any story is written.
void number_text_box_chains(StoryWriterContext& ctx);
// Enters a text-box story unless it is being written already or boxes nest too deep.
bool enter_text_box(StoryWriterContext& ctx, std::uint32_t id);
// "wps:wsp"; `id` is given to a group member, which names itself; (x, y) is its offset in the group.
void write_shape(StoryWriterContext& ctx,
                 XmlWriter& out,
                 const scrivlane_doc::Shape& shape,
                 const std::optional<std::string>& id,
                 float x,
                 float y,
                 Relationships& rels,
                 std::size_t depth);
// The frame a kept graphic is fitted to: offset and size in points, turn in degrees, flips.
struct KeptFrame {
  float x = 0, y = 0, w = 0, h = 0;
  float rot = 0;
  bool flipH = false, flipV = false;
};
// Every transform of the tree ("a:xfrm", "w14:xfrm"; not those inside one) takes the frame.
void stamp_xfrm(XmlElement& e, const KeptFrame& frame, std::size_t depth = 0);
// Each "w14:xfrm" takes the frame's turn and flips, and its offset and size grow or shrink with
// the graphic's size, from (old_w, old_h) to the frame's.
void rescale_w14_xfrm(XmlElement& e, float old_w, float old_h, const KeptFrame& frame, std::size_t depth = 0);
// Pictures, graphics, shapes and groups: one run holding "w:drawing".
void write_drawing_run(StoryWriterContext& ctx,
                       XmlWriter& out,
                       const scrivlane_doc::InlineObject& object,
                       const scrivlane_doc::CharProps& props,
                       Relationships& rels,
                       std::size_t depth);
// The five diagram parts of a SmartArt graphic added to the package, their relationships added to
// `rels`; gives the "a:graphic" markup that names them.
std::string write_smartart_frame(StoryWriterContext& ctx,
                                 const scrivlane_doc::SmartArtSpec& spec,
                                 float width,
                                 float height,
                                 Relationships& rels);
// Names the writer keeps for the parts it always makes (given lower-cased).
bool is_reserved_part_name(std::string_view name);
// A name for the copy of a kept source part that no part of the package has taken.
std::string part_name_for_copy(StoryWriterContext& ctx, std::string_view source);
bool has_kept_part(const StoryWriterContext& ctx, std::string_view name);
// Copies a kept part and every kept part it reaches, once per renames map; the positions of the
// parts added go to `positions`. Gives the copy's name, or none when the part was not kept.
std::optional<std::string> copy_kept_part(StoryWriterContext& ctx,
                                          std::string_view source,
                                          std::map<std::string, std::string>& renames,
                                          std::vector<std::size_t>* positions);
// The records in which a read keeps the relationships of custom XML items and of parts the model
// does not know: lines of the source (D for the main part, P for the package), the type and the
// source part's name.
inline constexpr std::string_view kCustomXmlRoots = "scrivlane:customXml.roots";
inline constexpr std::string_view kUnmodelledRoots = "scrivlane:unmodelled.roots";
// Copies the kept parts that the record's lines of that source name, adding their relationships
// to `rels`; a glossary document of the source is left out when the writer wrote its own.
void write_custom_xml_roots(StoryWriterContext& ctx, char letter, Relationships& rels);
void write_unmodelled_roots(StoryWriterContext& ctx, char letter, bool own_glossary, Relationships& rels);
// The frame an embedded object is shown in: its size, placement and alternative text.
struct EmbeddedFrame {
  float w = 0, h = 0;
  const scrivlane_doc::Float* placement = nullptr;
  std::string_view alt;
};
// The object's kept markup with its parts copied into the package and its relationships renamed,
// fitted to its frame; none when it cannot be carried whole.
std::optional<XmlElement> write_embedded_object(StoryWriterContext& ctx,
                                                const scrivlane_doc::Embedded& object,
                                                Relationships& rels,
                                                const EmbeddedFrame* frame);
// Brings kept markup in line with the frame: extents, transform, effect extents, ids, descriptions.
void fit_embedded_markup(StoryWriterContext& ctx,
                         XmlElement& e,
                         float w,
                         float h,
                         const scrivlane_doc::Float& placement,
                         std::string_view alt,
                         std::size_t depth);
// The relationship ids markup refers to, in document order, each once.
std::vector<std::string> relationship_ids(const XmlElement& e);
// Removes every relationship reference from kept markup whose relationships the model did not
// keep, so that the part refers to nothing its relationships lack.
void drop_relationship_ids(XmlElement& e);
// Kept markup text (which declares no namespaces) parsed with the conventional prefixes.
DocxResult<XmlElement> parse_kept_markup(std::string_view xml);
// The same name always gives the same id within a package.
std::string bookmark_id(StoryWriterContext& ctx, const std::string& name);

}  // namespace scrivlane_docx
