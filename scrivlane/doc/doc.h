#pragma once
// The document: the body, the story parts and everything that belongs to the document as a
// whole. Copying a document is cheap: the body is a shared block list, and every other member is
// a shared record that a writer un-shares with `mut()`. An undo snapshot is a plain copy.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/block.h"
#include "scrivlane/doc/edit_error.h"
#include "scrivlane/doc/fragment.h"
#include "scrivlane/doc/lists.h"
#include "scrivlane/doc/math.h"
#include "scrivlane/doc/pos.h"
#include "scrivlane/doc/story.h"
#include "scrivlane/doc/styles.h"

namespace scrivlane_doc {

struct Comment {
  std::string author, initials, date;
  std::optional<std::uint32_t> parent;
  bool resolved = false;
  std::uint32_t part = 0;
  std::optional<std::string> durableId, dateUtc;
  bool operator==(const Comment&) const = default;
};

enum class RevisionKind : std::uint8_t { Insert, Delete, Format };
struct Revision {
  RevisionKind kind = RevisionKind::Insert;
  std::string author, date;
  std::optional<std::string> move_name;
  bool operator==(const Revision&) const = default;
};

struct CoreProps {
  std::string title, subject, creator, keywords, description, category, lastModifiedBy, created, modified;
  std::uint32_t revision = 0;
  bool operator==(const CoreProps&) const = default;
};

struct Source {
  std::string tag, kind, author, title, year, publisher, city, journal, volume, pages, url, editor, edition,
      issue, month, day, accessed, doi;
  bool operator==(const Source&) const = default;
};

struct CustomProp {
  std::string name, kind, value;
  bool operator==(const CustomProp&) const = default;
};

struct BuildingBlock {
  std::string name, gallery, category, description, guid, style;
  std::vector<std::string> types, behaviors;
  BlockList blocks;
  bool operator==(const BuildingBlock&) const = default;
};

struct NoteSeparators {
  std::optional<BlockList> separator, continuationSeparator, continuationNotice;
  bool operator==(const NoteSeparators&) const = default;
};

struct PagePicture {
  std::string media, fill_type, title;
  bool operator==(const PagePicture&) const = default;
};

enum class ZoomFit : std::uint8_t { OnePage, PageWidth, TextWidth };
struct Zoom {
  std::uint32_t percent = 100;
  std::optional<ZoomFit> fit;
  bool operator==(const Zoom&) const = default;
};

struct Settings {
  bool trackChanges = false, trackMoves = true;
  float defaultTab = 36;
  bool evenOddHeaders = false, mirrorMargins = false, autoHyphenation = false;
  float hyphenationZone = 18;
  bool hyphenateCaps = true;
  std::uint32_t consecutiveHyphenLimit = 0;
  std::optional<Rgb> pageColor;
  std::optional<PagePicture> pagePicture;
  std::optional<Watermark> watermark;
  std::string majorFont = "Aptos Display", minorFont = "Aptos";
  std::vector<Rgb> themeColors = {{0x00, 0x00, 0x00}, {0xFF, 0xFF, 0xFF}, {0x0E, 0x28, 0x41},
                                  {0xE8, 0xE8, 0xE8}, {0x15, 0x60, 0x82}, {0xE9, 0x71, 0x32},
                                  {0x19, 0x6B, 0x24}, {0x0F, 0x9E, 0xD5}, {0xA0, 0x2B, 0x93},
                                  {0x4E, 0xA7, 0x2E}, {0x46, 0x78, 0x86}, {0x96, 0x60, 0x7D}};
  std::string themeName = "Lane";
  NumFmt footnoteFormat = NumFmt::decimal, endnoteFormat = NumFmt::lowerRoman;
  NoteProps footnotePr, endnotePr;
  std::optional<std::string> protection;
  bool protectFormatting = false;
  std::vector<std::pair<std::string, std::string>> protectHash;
  std::uint32_t compatMode = 15;
  std::vector<std::string> romanFonts;
  bool sumParagraphSpacing = false, doNotExpandShiftReturn = false, allowSpaceOfSameStyleInTable = false;
  float gridH = 9, gridV = 9;
  std::optional<MathProps> math;
  std::optional<std::string> bibStyle, attachedTemplate;
  bool linkStyles = false;
  std::optional<Zoom> zoom;
  bool removePersonalInfo = false, removeDateTime = false;

  static Settings default_settings() { return {}; }
  bool operator==(const Settings&) const = default;
};

// Shared, immutable bytes (pictures and kept items); copies of a document share them.
using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// A complex field: a start mark paired with its end mark in one block list.
struct FieldSpan {
  std::string instr;
  Pos start, end;
  std::uint64_t depth = 0;
  bool locked = false;
};

struct UnmatchedMark {
  BlockPath path;
  std::uint64_t off = 0;
  bool operator==(const UnmatchedMark&) const = default;
};

struct CollectedFields {
  std::vector<FieldSpan> spans;
  std::vector<UnmatchedMark> unmatched;
};

// A story part an inline object opens, with the kinds that part may have.
using ChildStory = std::pair<std::uint32_t, std::vector<StoryKind>>;
std::vector<ChildStory> child_stories(const InlineObject& object);
using StoryRefs = std::function<std::vector<ChildStory>(const InlineObject&)>;

// Flips the note style names between their footnote and endnote forms.
void swap_note_style_name(std::optional<std::string>& name);
// Whether a paragraph holds a reference to one of the notes.
bool has_note_ref_in(const Paragraph& p, const std::set<std::uint32_t>& ids);
void collect_note_ref_id(const std::vector<InlineObject>& objects,
                         std::size_t index,
                         std::vector<std::uint32_t>& out);

struct Document {
  BlockList body;
  Shared<SectionProps> lastSection;
  Shared<std::map<std::uint32_t, Part>> parts;
  Shared<StyleSheet> styles;
  Shared<Numbering> numbering;
  Shared<std::map<std::uint32_t, Comment>> comments;
  Shared<std::vector<Revision>> revisions;
  Shared<Settings> settings;
  Shared<CoreProps> core;
  Shared<std::vector<Source>> sources;
  Shared<std::vector<CustomProp>> customProps;
  Shared<NoteSeparators> footnoteSeparators, endnoteSeparators;
  Shared<std::map<std::string, Bytes>> media, passthrough;
  Shared<std::vector<BuildingBlock>> glossary;

  // The empty document: one empty paragraph, the built-in styles, default settings.
  Document();
  static Document from_text(std::string_view text);
  static Document from_blocks(const std::vector<Block>& blocks);

  EditResult<std::uint32_t> insert_story(StoryKind kind, BlockList blocks);
  std::uint32_t add_story(StoryKind kind, BlockList blocks);
  std::string add_media(std::vector<std::uint8_t> bytes, std::string_view ext);
  void set_custom_prop(std::string_view name, std::string_view value);
  void remove_custom_prop(std::string_view name);
  void ensure_paragraphs();
  void normalize_all_runs();

  // Story block lists.
  const BlockList* story_blocks(StoryRef story) const;
  EditResult<BlockList*> story_blocks_mut(StoryRef story);

  // Read-only look-ups.
  const Paragraph* paragraph_at(StoryRef story, const BlockPath& path) const;
  const Block* block_at(StoryRef story, const BlockPath& path) const;
  const Table* table_at(StoryRef story, const BlockPath& path) const;
  const BlockList* blocks_at(StoryRef story, const BlockPath& path) const;
  // Writable look-ups: un-share every table on the path and the block returned.
  EditResult<BlockList*> container_at(StoryRef story, const BlockPath& path);
  EditResult<Paragraph*> paragraph_at_checked(StoryRef story, const BlockPath& path);
  EditResult<Table*> table_at_checked(StoryRef story, const BlockPath& path);

  std::vector<BlockPath> paragraph_paths(StoryRef story) const;
  std::optional<BlockPath> next_paragraph_path(StoryRef story, const BlockPath& path) const;
  std::optional<BlockPath> previous_paragraph_path(StoryRef story, const BlockPath& path) const;
  Pos story_start(StoryRef story) const;
  Pos story_end(StoryRef story) const;
  Pos clamp_pos(const Pos& pos) const;
  std::vector<BlockPath> paragraphs_in_range(const Pos& a, const Pos& b) const;
  std::vector<BlockPath> paragraphs_in_selection(const Pos& a, const Pos& b) const;
  Pos skip_field_ends(const Pos& pos) const;
  std::string story_text(StoryRef story, TextMode mode) const;

  // Range edits inside one story.
  EditResult<Pos> delete_range(const Pos& a, const Pos& b);
  EditResult<Pos> insert_text(const Pos& pos, std::string_view text, const CharProps& props);
  EditResult<Pos> insert_object(const Pos& pos, InlineObject object, const CharProps& props);
  EditResult<Pos> split_paragraph(const Pos& pos);
  EditResult<> insert_block(StoryRef story, const BlockPath& path, Block block);
  EditResult<Block> remove_block(StoryRef story, const BlockPath& path);
  EditResult<> replace_story_blocks(StoryRef story, std::vector<Block> blocks);
  EditResult<> format_range(const Pos& a, const Pos& b, const std::function<void(CharProps&)>& change);
  EditResult<> update_selected_paragraphs(const Pos& a,
                                          const Pos& b,
                                          const std::function<void(ParaProps&)>& change);
  bool block_fully_listed(StoryRef story, const BlockPath& container, std::uint32_t index) const;

  // Fragments.
  Fragment copy_range(const Pos& a, const Pos& b) const;
  std::map<std::uint32_t, Part> referenced_text_box_stories(const std::vector<const Block*>& blocks) const;
  EditResult<Pos> insert_fragment(const Pos& pos, const Fragment& fragment);

  // Sections of the body: (closing block index, properties), the last one `lastSection`.
  std::vector<std::pair<std::size_t, SectionProps>> sections() const;
  // The section properties governing a body block, for writing (un-shares the closing block).
  SectionProps& section_props_for(std::size_t block_index);
  std::size_t section_index_for(std::size_t block_index) const;
  bool remove_section_break(std::size_t block_index);
  NoteProps effective_note_props(const SectionProps& section, NoteKind kind) const;

  // Fields, bookmarks, text boxes and counts.
  CollectedFields collect_fields(StoryRef story, const BlockList& list) const;
  std::vector<FieldSpan> fields(StoryRef story) const;
  std::vector<std::pair<std::string, Pos>> bookmarks() const;
  std::vector<std::vector<std::uint32_t>> text_box_chains() const;
  std::optional<std::vector<std::uint32_t>> text_box_chain_of(std::uint32_t id) const;
  std::optional<Pos> text_box_anchor(std::uint32_t id) const;
  std::map<std::uint32_t, std::pair<float, float>> text_box_sizes(const std::set<std::uint32_t>& ids) const;
  std::uint32_t next_object_id() const;
  std::uint64_t word_count(StoryRef story) const;
  std::size_t paragraph_count() const;

  // Notes and style references across every story.
  std::size_t convert_notes(bool footnotes_to_endnotes, bool endnotes_to_footnotes);
  std::size_t replace_style_refs(std::string_view name, const std::optional<std::string>& replacement);

  // Reachability and document-wide repairs.
  std::vector<StoryRef> reachable_stories(std::vector<StoryRef> start, const StoryRefs& refs) const;
  std::vector<StoryRef> stories_in_use() const;
  std::size_t remove_orphan_text_boxes();
  bool has_unmatched_field_marks() const;
  std::size_t remove_unmatched_field_marks();
  void update_inline_objects(const std::function<bool(const InlineObject&)>& test,
                             const std::function<void(InlineObject&)>& change);

  bool operator==(const Document&) const = default;
};

// Appends the paths of the paragraphs of `list` (at most 16 tables deep) to `out`.
void collect_paragraph_paths(const BlockList& list,
                             std::vector<std::uint32_t>& stack,
                             std::vector<BlockPath>& out,
                             std::size_t depth);
// The paths of `sorted` that lie inside the block at `block` (start with it and are longer).
std::vector<BlockPath> paths_below(const std::vector<BlockPath>& sorted, const BlockPath& block);

}  // namespace scrivlane_doc
