#pragma once
// The state of one package read, shared by the readers of the main parts and of story content.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/manifest.h"
#include "scrivlane/docx/package.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx {

namespace doc = scrivlane_doc;

struct ParaBuilder {
  std::string text;
  std::vector<doc::Run> runs;
  std::vector<doc::InlineObject> objects;
  void add_run(std::uint64_t len, const doc::CharProps& props);
  void add_text(std::string_view s, const doc::CharProps& props);
  void push_object(doc::InlineObject object, const doc::CharProps& props);
};

// Appends to a paragraph under construction, merging equal neighbouring runs.
void push_run(doc::Paragraph& p, std::uint64_t len, const doc::CharProps& props);
void push_inline_object(doc::Paragraph& p, doc::InlineObject object, const doc::CharProps& props);

struct ResultItem {
  std::optional<std::string> text;
  std::optional<doc::InlineObject> object;
  doc::CharProps props;
};

struct FieldFrame {
  std::string instr;
  std::vector<ResultItem> result;
  std::string form;
  doc::CharProps props;
  bool separated = false, emitted = false, locked = false, dirty = false, live = false;
  bool in_instruction() const { return !separated && !emitted && !live; }
};

struct ParaReadState {
  std::vector<FieldFrame> fields;
  std::vector<doc::InlineObject> pending;
  std::uint32_t ignored = 0;
  std::uint32_t text_box_depth = 0;
  bool in_header = false;

  void begin_field(doc::CharProps props, std::string instr, bool locked, bool dirty, std::string form);
  void separate_field(ParaBuilder& b);
  void end_field(ParaBuilder& b);
  void place_text(ParaBuilder& b, std::string_view text, const doc::CharProps& props);
  void place_object(ParaBuilder& b, doc::InlineObject object, const doc::CharProps& props);
  bool inside_instruction() const;
  void flush_pending(doc::BlockList& blocks);

 private:
  void route(ParaBuilder& b, ResultItem item, std::size_t below);
};

struct RunContext {
  std::optional<std::string> link;
  std::optional<doc::RevId> ins, del;
};

struct Theme {
  std::vector<doc::Rgb> colors;  // dk1, lt1, dk2, lt2, accent1..6, hlink, folHlink
  // The fill styles a shape's style refers to by number ("a:fillStyleLst", "a:bgFillStyleLst").
  std::vector<XmlElement> fill_styles, background_fill_styles;
  std::string major_latin = "Aptos Display", minor_latin = "Aptos";
};

struct DocxReader {
  doc::Document document;
  const Package& package;
  std::string main_part;
  Relationships main_rels;
  Theme theme;
  std::optional<std::array<std::uint8_t, 12>> color_map;
  std::map<std::string, std::string, std::less<>> style_id_map;
  std::uint64_t chart_budget = 2'000'000;
  // The fill of the innermost group being read, for members that take the group's fill.
  std::optional<doc::ShapeFill> group_fill;
  // Drawing-object ids survive a read only on shapes a connector points to.
  bool has_object_ids = false;
  std::set<std::uint32_t> connected_ids;
  // Text boxes of linked chains met so far: (chain id, sequence number, story id).
  std::vector<std::array<std::uint32_t, 3>> text_box_links;
  // Charts and diagrams drawn so far, by (target part, width bits, kind, height bits): an equal
  // graphic is drawn once per package and copied after that.
  std::map<std::tuple<std::string, std::uint32_t, doc::GraphicKind, std::uint32_t>, doc::Graphic>
      graphic_cache;

  // Revisions, folded by (kind, author, date, move name).
  std::map<std::tuple<doc::RevisionKind, std::string, std::string, std::optional<std::string>>, doc::RevId>
      revision_index;
  struct MoveRange {
    std::string id, name;
  };
  std::vector<MoveRange> move_from_ranges, move_to_ranges;
  std::optional<std::string> closed_move_from, closed_move_to;
  std::map<std::string, std::uint8_t> move_names;

  std::map<std::string, std::uint32_t, std::less<>> footnote_ids, endnote_ids, comment_ids;
  std::set<std::uint32_t> ended_comments;
  std::optional<doc::NoteKind> note_kind;
  std::uint32_t note_id = 0;
  bool keep_separators = false;
  std::map<std::string, std::uint32_t, std::less<>> story_part_ids;
  std::uint32_t story_depth = 0, text_box_depth = 0;
  // Set while a header part is read, and once the watermark shape has been found in it.
  bool reading_header = false, watermark_seen = false;
  std::map<std::string, std::string, std::less<>> media_names;  // part name -> media name
  std::map<std::string, std::uint32_t> perm_ids;
  std::map<std::string, std::string> bookmark_names;  // w:id -> name
  // Parts kept whole for a later save, with their content types and relationships; written as the
  // embedded-parts manifest when the read ends.
  Manifest carried_parts;
  std::optional<ContentTypes> content_types;

  DocxReader(const Package& p) : package(p) {}
};

// Stories and blocks.
void read_blocks(DocxReader& r,
                 ParaReadState& state,
                 const XmlElement& element,
                 const Relationships& rels,
                 doc::BlockList& blocks,
                 std::size_t depth);
doc::BlockList read_story(DocxReader& r,
                          const XmlElement& element,
                          const Relationships& rels,
                          bool in_header,
                          std::uint32_t text_box_depth = 0);
doc::SectionProps read_section(DocxReader& r, const XmlElement& sect_pr, const Relationships& rels);
doc::RevId add_revision(DocxReader& r,
                        doc::RevisionKind kind,
                        const XmlElement& e,
                        std::optional<std::string> move_name = std::nullopt);

// A phonetic guide: a ruby object, or plain base text when there is no ruby text.
void read_ruby(DocxReader& r,
               ParaReadState& state,
               ParaBuilder& b,
               const XmlElement& ruby,
               const doc::CharProps& props);

// Properties.
doc::ParaProps read_ppr(DocxReader& r, const XmlElement& ppr, doc::CharProps* mark);
doc::CharProps read_rpr(DocxReader& r, const XmlElement& rpr);
doc::SectionProps read_sect_props(DocxReader& r, const XmlElement& sect_pr);
// The children of "w:footnotePr" or "w:endnotePr"; the number format only when asked.
doc::NoteProps read_note_props(const XmlElement& e, bool read_format);
doc::Border read_border(const XmlElement& e);
doc::Borders read_borders(const XmlElement& e);
std::optional<doc::Rgb> read_shading(DocxReader& r, const XmlElement& e);
doc::Level read_level(DocxReader& r, const XmlElement& lvl);
void read_styles(DocxReader& r, const XmlElement& root);
// The package's default paragraph style under "Normal", its contents styles under TOC1..TOC9 and
// "TOCHeading", whatever ids it gives them.
void fill_style_id_map(DocxReader& r, const XmlElement& root);
// What only table styles carry: table-level formatting and the conditional parts; the whole-table
// part is merged into the style's own properties.
std::optional<doc::TableStyleParts> read_table_style(DocxReader& r, const XmlElement& style, doc::Style& s);
doc::TableProps read_table_props(DocxReader& r, const XmlElement& tbl_pr);
// Top, left, bottom, right: each side none when missing or unreadable.
using CellMargins = std::array<std::optional<float>, 4>;
CellMargins read_cell_margins(const XmlElement& e);
// The sides given, and 0 for the others.
doc::Margins all_margins(const CellMargins& m);
// A cell's properties, and whether the cell continues a horizontal merge.
std::pair<doc::CellProps, bool> read_cell_props(DocxReader& r, const XmlElement& tc_pr);
doc::RowProps read_row_props(const XmlElement& tr_pr);
std::optional<doc::PosAlign> parse_float_align(std::string_view v);

// Values.
doc::Align parse_jc(std::string_view v);
// An unsigned 32-bit number: an optional "+" and decimal digits only; none on overflow.
std::optional<std::uint32_t> parse_uint32(std::optional<std::string_view> v);
// Sets a shape's drawing-object id from an "id" attribute above 0 (capped to 32 bits).
void take_object_id(DocxReader& r, doc::Shape& shape, const XmlElement* non_visual);
// A style id as the package writes it, to the id the style is stored under.
std::string map_style_id(const DocxReader& r, std::string_view id);
bool toggle(const XmlElement* e);
bool attr_flag(const XmlElement& e, std::string_view name);
std::optional<double> parse_number(std::string_view s);
// A measure in points: a number with an optional unit, bare numbers in 1/`per_point` points.
std::optional<float> parse_measure(std::string_view s, double per_point);
std::optional<std::int64_t> parse_int(std::string_view s);
std::string sanitize_text(std::string_view s);
std::string_view trim(std::string_view s);
std::string cut_chars(std::string_view s, std::size_t n);

// A DrawingML drawing of a run: picture, shape, chart, diagram; none when it holds nothing usable.
std::optional<doc::InlineObject> read_drawing(DocxReader& r,
                                              const XmlElement& drawing,
                                              const Relationships& rels);

// The branch of alternate content to read: the first choice whose required namespaces are all
// understood (or that requires none), else the fallback, else the first choice.
const XmlElement* alternate_content_choice(const XmlElement& e);
// Ink drawn by a newer writer, with the picture an older one would show in its place.
std::optional<doc::InlineObject> read_ink_alternate(DocxReader& r,
                                                    const XmlElement& alternate,
                                                    const Relationships& rels);
// An extended chart, shown by its fallback picture and kept as its markup.
std::optional<doc::InlineObject> read_chartex_alternate(DocxReader& r,
                                                        const XmlElement& alternate,
                                                        const Relationships& rels);
// Whether a content part's relationship leads to an InkML part.
bool is_ink_part(DocxReader& r, const XmlElement& part, const Relationships& rels);
// Turn and mirroring of a transform element ("a:xfrm", "w14:xfrm") into a placement.
void read_turn(const XmlElement* xfrm, doc::Float& placement);
// A group member as the group reader sees it: alternate content and ink content parts resolved
// to the element to place (none: skip) and, for ink, the object standing for it, sized later.
struct GroupMember {
  const XmlElement* element = nullptr;
  std::optional<doc::InlineObject> ink;
};
GroupMember resolve_group_member(DocxReader& r, const XmlElement& member, const Relationships& rels);

// Markup kept for writing back, with every relationship it names.
// The markup with the relationships it names; the parts behind them are kept for the writer.
doc::Embedded embedded_with_refs(DocxReader& r, const XmlElement& e, const Relationships& rels);
// A fill element ("a:solidFill", "a:gradFill", "a:pattFill") as the model's fill; none for others.
// `placeholder` is the colour a theme style's "phClr" stands for.
std::optional<doc::ShapeFill> read_grad_fill(const XmlElement& e,
                                             const std::vector<doc::Rgb>& theme,
                                             std::optional<doc::Rgb> placeholder);
// The fill that shape or group properties state, if they state one.
struct FillOutcome {
  bool given = false;
  std::optional<doc::ShapeFill> fill;
};
FillOutcome read_fill(const XmlElement* props,
                      const std::vector<doc::Rgb>& theme,
                      const std::optional<doc::ShapeFill>& group_fill);
// A word-processing shape ("wps:wsp") of the given size.
doc::Shape read_shape(DocxReader& r, const XmlElement& wsp, const Relationships& rels, float w, float h);
// A text box's content as a new story; its id, 0 when none could be made.
std::uint32_t read_text_box(DocxReader& r, const XmlElement& content, const Relationships& rels);

// Package helpers.
std::string media_for_part(DocxReader& r, std::string_view part);
// Keeps a part and the parts it reaches through its relationships in the document as they are;
// false when the part is not in the package.
bool carry_part_tree(DocxReader& r, std::string_view name);

}  // namespace scrivlane_docx
