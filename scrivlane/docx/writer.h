#pragma once
// Saving a document as a word-processing package: the ordered list of parts, and the zip of it.

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/error.h"
#include "scrivlane/docx/flat_opc.h"
#include "scrivlane/docx/manifest.h"
#include "scrivlane/docx/package.h"
#include "scrivlane/docx/xml_tree.h"
#include "scrivlane/docx/zip_writer.h"

namespace scrivlane_docx {

struct ContentTypeOverride {
  std::string part_name;  // with its leading "/"
  std::string content_type;
};

// The state one save shares between the package writer, the story writer and the part writers.
struct StoryWriterContext {
  const scrivlane_doc::Document& doc;
  std::map<std::string, std::string> media_names;  // media key to media part file name
  std::set<std::string> used_media;

  // Revision ids are unique in the package; move ranges stay open across paragraphs.
  std::uint32_t revision_ids = 0;
  struct OpenMove {
    std::string id;
    std::uint32_t rev = 0;
    bool from = false;
  };
  std::vector<OpenMove> open_moves;
  // Drawing ids (docPr) and the stacking order of floating drawings.
  std::uint32_t drawing_ids = 0;
  std::set<std::uint32_t> used_drawing_ids;
  std::uint32_t relative_height = 251658240;
  std::map<std::string, std::uint32_t> bookmark_ids;
  // Note story ids to the w:id their references use.
  std::map<std::uint32_t, std::uint32_t> footnote_numbers, endnote_numbers;
  // The note being written, and the mark its first paragraph still owes.
  std::optional<std::pair<scrivlane_doc::NoteKind, std::uint32_t>> note;
  std::optional<std::string> pending_note_mark;
  // Header and footer stories written so far: story id to the part's file name.
  std::map<std::uint32_t, std::string> story_part_names;
  struct StoryPart {
    std::uint32_t story = 0;
    bool header = true;
    std::string name;
  };
  std::vector<StoryPart> story_parts;
  // Text-box stories being written, against self-containing boxes; those whose blocks the package
  // already holds; and the boxes of linked chains: story id to (chain id, place in the chain).
  std::vector<std::uint32_t> story_stack;
  std::set<std::uint32_t> written_text_boxes;
  std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> linked_text_boxes;
  // The paragraph that carries a paragraph id (the last one of a comment, for its thread), and the id.
  const scrivlane_doc::Paragraph* para_id_target = nullptr;
  std::string para_id;
  // The way from the part being written to "word/": empty, or "../" for the glossary part.
  std::string part_folder;
  // Chart parts made for the charts written so far: file name under "charts/" and bytes.
  std::vector<std::pair<std::string, std::string>> chart_parts;
  // Further parts the story writers make (the diagram parts of SmartArt graphics), in the order
  // made, and the lower-cased names every part of the package has taken or will take.
  struct AddedPart {
    std::string name, bytes, content_type;
    Relationships rels;
  };
  std::vector<AddedPart> added_parts;
  std::set<std::string> used_part_names;
  // Kept source parts: their content types and relationships, the source-to-copy names shared by
  // the copies of one save, the last number given to each clashing name, and the bytes still
  // allowed for duplicate copies and for the markup of embedded objects.
  Manifest kept_index;
  std::map<std::string, std::string> kept_renames;
  std::map<std::string, std::uint32_t> name_counters;
  std::uint64_t kept_budget = 268'435'456;
  std::uint64_t markup_budget = 134'217'728;
  // Byte offsets of the content-control marks the paragraph writer places itself.
  std::vector<std::uint64_t> inline_controls;
  // A table of contents: its field is taken from the heading (while `toc_opened`) and spread over
  // the entries, its begin opening the first entry and its end closing the last.
  struct TocField {
    std::string instr;
    bool locked = false, dirty = false;
    scrivlane_doc::CharProps props;
  };
  bool toc_opened = false, toc_first_entry = false, toc_last_entry = false;
  std::optional<TocField> pending_toc;
  // The header story that carries the watermark for sections without a header of their own (an id
  // no story of the document has), the header kinds (default, first, even) some section has had,
  // the page the watermark's derived size comes from, and the watermark shapes written so far.
  std::optional<std::uint32_t> watermark_header;
  std::array<bool, 3> header_seen{};
  std::optional<std::array<float, 2>> watermark_page;
  std::uint32_t watermark_shapes = 0;
  // Set while a header is written: its first paragraph also carries the watermark.
  bool pending_watermark = false;
};
using WriterContext = StoryWriterContext;

// The parts of the package in package order. The writer makes no error of its own.
DocxResult<std::vector<OutputPart>> write_docx_main(const scrivlane_doc::Document& doc, PackageKind kind);
// The zip of `write_docx_main`'s parts, or the zip writer's error.
DocxResult<std::string> write_docx_package(const scrivlane_doc::Document& doc, PackageKind kind);

// Appends a part: its relationships part first when it has relationships, then the part, and its
// content-type override. The relationship list is consumed.
void add_part(std::vector<OutputPart>& parts,
              std::vector<ContentTypeOverride>& overrides,
              std::string name,
              std::string bytes,
              std::string content_type,
              Relationships&& rels);

// The core, extended and (with custom properties) custom properties parts, appended in that order;
// the custom part's relationship goes to the package relationships.
void write_document_properties(const scrivlane_doc::Document& doc,
                               std::vector<OutputPart>& parts,
                               std::vector<ContentTypeOverride>& overrides,
                               Relationships& package_rels);

// The watermark's text, its first 200 characters, or none when that is blank.
std::optional<std::string> watermark_text(const scrivlane_doc::Watermark& w);
// A run with the document's watermark shape; nothing without a watermark.
void write_watermark_run(StoryWriterContext& ctx, XmlWriter& out);

// The story writer: the blocks of a story, adding the relationships their content needs to `rels`.
void write_blocks(StoryWriterContext& ctx,
                  XmlWriter& out,
                  const scrivlane_doc::BlockList& blocks,
                  Relationships& rels,
                  bool main_body,
                  std::size_t depth);
// "w:sectPr" with its header and footer references (their parts are collected in the context).
void write_section_props(StoryWriterContext& ctx,
                         XmlWriter& out,
                         const scrivlane_doc::SectionProps& section,
                         Relationships& rels);
// The whole styles part.
std::string write_styles(const scrivlane_doc::Document& doc);
// The numbering part, or none when the document has no lists.
std::optional<std::string> write_numbering(const scrivlane_doc::Document& doc);
// "word/settings.xml"; its own relationships (the attached template) go to `rels`.
std::string write_settings(const StoryWriterContext& ctx, Relationships& rels);
// "word/theme/theme1.xml" from the settings' theme name, colours and fonts.
std::string write_theme(const scrivlane_doc::Settings& settings);
// A chart part of the chart model: the data as literals, one chart group, fixed axes.
std::string write_chart_part(const scrivlane_doc::ChartSpec& chart);
// The glossary part of the building blocks, or none without any.
std::optional<std::string> write_glossary(StoryWriterContext& ctx, Relationships& rels);
// The parts around the main part that hold stories: notes, comments, headers and footers.
struct StoryParts {
  std::optional<std::string> footnotes, endnotes, comments, comments_extended, comments_ids,
      comments_extensible;
  Relationships footnote_rels, endnote_rels, comment_rels;
};
// Numbers the notes for their references; call before the main part is written.
void number_notes(StoryWriterContext& ctx);
StoryParts write_note_and_comment_parts(StoryWriterContext& ctx);
// One header or footer part of the context's list.
std::string write_header_footer(StoryWriterContext& ctx,
                                const StoryWriterContext::StoryPart& part,
                                Relationships& rels);

}  // namespace scrivlane_docx
