#pragma once
// Positions, previews and the fixed messages that several command modules share.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scrivlane/doc/doc.h"

namespace scrivlane_engine {

inline constexpr std::string_view kClipboardEmpty = "the clipboard is empty";
inline constexpr std::string_view kFocusNotLaidOut = "`focus` isn't laid out";
std::string bad_rtf_text(std::string_view reader_message);

// One piece of a story's flattened text, as the search builds it.
struct FlatSegment {
  std::uint64_t start = 0;
  std::size_t block = 0;  // index into the paragraph paths of the flattening
  std::uint64_t base = 0;
  std::uint64_t len = 0;
  bool is_break = false;
};
// The position of an offset in the flattened text; `end` is true for the end of a match.
std::optional<scrivlane_doc::Pos> flat_offset_to_pos(const std::vector<FlatSegment>& segments,
                                                     const std::vector<scrivlane_doc::BlockPath>& paths,
                                                     scrivlane_doc::StoryRef story,
                                                     std::uint64_t offset,
                                                     bool end);

enum class MoveDirection : std::uint8_t { Up, Down };
scrivlane_doc::Pos shift_pos_for_move(const scrivlane_doc::Pos& pos,
                                      std::size_t first,
                                      std::size_t last,
                                      MoveDirection direction,
                                      std::size_t block_count);
scrivlane_doc::Pos shift_pos_by(const scrivlane_doc::Document& doc,
                                const scrivlane_doc::Pos& pos,
                                std::size_t first,
                                std::size_t last,
                                std::int64_t shift,
                                std::size_t after,
                                std::size_t block_count);
// The end of a body block that is a paragraph, else the start of the block after it.
scrivlane_doc::Pos block_end_pos(const scrivlane_doc::Document& doc, std::size_t block);

struct MarkedPos {
  scrivlane_doc::Pos pos;
  bool inside = false;
};
struct TextRange {
  scrivlane_doc::StoryRef story;
  scrivlane_doc::BlockPath path;
  std::uint64_t start = 0, end = 0;
  bool operator==(const TextRange&) const = default;
};
void mark_if_in_range(MarkedPos& marked, const TextRange& range);
bool pos_equals(const scrivlane_doc::Pos& a, const scrivlane_doc::Pos& b);

// At most 120 characters, white space collapsed, "…" when cut.
std::string text_preview(std::string_view text);

struct IdSet {
  std::set<std::uint64_t> ids;
  std::array<std::uint8_t, 3> flags{};
};
template <class V>
IdSet collect_id_set(const std::vector<std::pair<std::uint64_t, V>>& pairs,
                     std::array<std::uint8_t, 3> flags) {
  IdSet out{{}, flags};
  for (const auto& [id, value] : pairs)
    out.ids.insert(id);
  return out;
}

// A number of the HTML clipboard header ("StartFragment:000105").
std::optional<std::uint64_t> html_clipboard_number(std::string_view html, std::string_view key);

scrivlane_doc::Pos pos_after_paragraph(const scrivlane_doc::Document& doc,
                                       const scrivlane_doc::Pos& pos,
                                       std::uint64_t text_len);
// A shown paragraph at or before a block; `laid_out` tells whether the layout has a caret place.
std::optional<scrivlane_doc::Pos> nearest_shown_paragraph_pos(
    const std::vector<bool>& hidden,
    const scrivlane_doc::BlockList& blocks,
    const std::function<bool(const scrivlane_doc::Pos&)>& laid_out,
    std::size_t block);
bool paragraph_differs(const scrivlane_doc::Document& doc,
                       const scrivlane_doc::Pos& pos,
                       const scrivlane_doc::Paragraph& p);
std::tuple<scrivlane_doc::Document, scrivlane_doc::Pos, scrivlane_doc::Pos> document_with_selection(
    const scrivlane_doc::Document& doc,
    const scrivlane_doc::Pos& anchor,
    const scrivlane_doc::Pos& focus);
bool is_body_text_paragraph(const scrivlane_doc::StyleSheet& sheet, const scrivlane_doc::ParaProps& props);

}  // namespace scrivlane_engine
