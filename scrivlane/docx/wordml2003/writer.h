#pragma once
// Saving a document as one Word 2003 XML file: the package a ".docx" save makes, its XML parts
// rewritten element by element into the older vocabulary. What that vocabulary cannot hold is left
// out without a message.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/docx/error.h"
#include "scrivlane/docx/package.h"
#include "scrivlane/docx/xml_tree.h"

namespace scrivlane_docx::wordml2003 {

using Nodes = std::vector<XmlNode>;

// Notes or comments of one part by their "w:id", with the part's relationships.
struct RelatedItems {
  std::map<std::string, XmlElement, std::less<>> items;
  Relationships rels;
};

enum class AnnotationKind : std::uint8_t { Revision, Bookmark, Comment };
enum class InlinedKind : std::uint8_t { Footnote, Endnote, Comment };

// The state of one Word 2003 XML writing.
struct WordmlContext {
  const Package& package;
  Relationships main_rels;
  RelatedItems footnotes, endnotes, comments;

  Nodes pending_pictures;
  std::map<std::string, std::string, std::less<>> embedded_pictures;
  std::map<std::pair<AnnotationKind, std::string>, std::int64_t> annotation_ids;
  std::int64_t next_annotation = 0;
  std::set<std::pair<InlinedKind, std::string>> inlined;
  // (footer?, type) to the part last inlined for it.
  std::map<std::pair<bool, std::string>, std::string> last_header_footer;
  std::int64_t next_shape = 1025;
  std::uint64_t inlined_count = 0;
  std::uint64_t inlined_bytes = 0;
  bool inside_story = false;
  bool header_footer_overflow = false;

  explicit WordmlContext(const Package& p) : package(p) {}
  std::int64_t annotation_id(AnnotationKind kind, std::string_view source_id);
  // The "wordml://" name of a picture part, embedding it on first use; none when it cannot be.
  std::optional<std::string> embed_picture(std::string_view part_name);
};

inline constexpr std::uint64_t kMaxInlinedItems = 50'000;
inline constexpr std::uint64_t kMaxInlinedHeaderFooterBytes = 67'108'864;
inline constexpr std::size_t kMaxPictures = 4'096;
inline constexpr std::size_t kMaxDepth = 256;

DocxResult<std::string> write_document(const scrivlane_doc::Document& doc);
// The same from a package the main writer made.
DocxResult<std::string> write_package(const Package& package, const scrivlane_doc::CoreProps& core);

std::optional<XmlElement> related_part_tree(const WordmlContext& ctx,
                                            const Relationships& rels,
                                            std::string_view type);
RelatedItems collect_related_items(const Package& package,
                                   const Relationships& rels,
                                   std::string_view type,
                                   std::string_view element_name);
void merge_default_props(XmlElement& style, std::string_view property, const Nodes& defaults);

Nodes export_element(WordmlContext& ctx,
                     const XmlElement& e,
                     const Relationships& rels,
                     std::string_view parent,
                     std::size_t depth);
Nodes export_children(WordmlContext& ctx,
                      const XmlElement& e,
                      const Relationships& rels,
                      std::string_view parent,
                      std::size_t depth);
XmlElement make_annotation(std::int64_t id,
                           std::vector<std::pair<std::string, std::string>> extra,
                           std::string_view type,
                           std::optional<Nodes> content);

std::string export_name(std::string_view name);
std::vector<std::pair<std::string, std::string>> export_attributes(const XmlElement& e);
XmlElement export_num_pr(const XmlElement& e);
XmlElement export_num_fmt(const XmlElement& e);
XmlElement export_tbl_look(std::string_view val);

Nodes export_drawing(WordmlContext& ctx, const XmlElement& drawing, const Relationships& rels);
std::optional<std::string> rel_target(const Relationships& rels, std::string_view id);
std::string format_points(double points);

Nodes export_note_reference(WordmlContext& ctx, const XmlElement& ref, std::size_t depth);
Nodes export_comment_reference(WordmlContext& ctx, const XmlElement& ref, std::size_t depth);
XmlElement export_section(WordmlContext& ctx,
                          const XmlElement& sect,
                          const Relationships& rels,
                          std::size_t depth);

}  // namespace scrivlane_docx::wordml2003
