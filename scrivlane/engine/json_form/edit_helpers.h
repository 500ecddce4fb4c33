#pragma once
// Small routines the editing commands share: table hit tests and edges, the session's recording
// and comparison helpers, caret searches, text trimming, name orders and overtype.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/value.h"
#include "scrivlane/doc/doc.h"

namespace scrivlane_engine::json_form {

// Tables.
// The grid columns [first, end) that two cells of a selection span together.
std::pair<std::size_t, std::size_t> selection_grid_columns(const scrivlane_doc::Table& table,
                                                           std::pair<std::size_t, std::size_t> anchor,
                                                           std::pair<std::size_t, std::size_t> focus);
// A border under the pointer: kind (0 column, 1 row, 2 resize handle), index, distance, and the
// order number of its table.
struct BorderCandidate {
  std::uint8_t kind = 0;
  std::size_t index = 0;
  float distance = 0;
  std::uint32_t table_order = 0;
};
// Keeps in `best` the nearest candidate within `reach`; near ties (0.01) go to the later table.
void consider_border(std::optional<BorderCandidate>& best, const BorderCandidate& candidate, float reach);
// The reach argument kept within 0.5..24, 3 when not given or not finite.
float border_reach(std::optional<double> reach);
// Grid lines from `from` that some row has as a cell boundary, searched under `x`.
std::optional<std::size_t> first_line_within(const std::vector<float>& lines,
                                             const std::vector<bool>& used,
                                             std::size_t from,
                                             float x,
                                             float tolerance);
std::size_t nearest_line_within(const std::vector<float>& lines,
                                const std::vector<bool>& used,
                                std::size_t from,
                                float x,
                                float tolerance,
                                std::size_t fallback);
// Moves a table's left edge by `dx`; false when the table keeps its place (centred or right-aligned).
bool move_table_left_edge(scrivlane_doc::TableProps& props, float dx);
// A table-style part's "underline": null, a boolean or an underline name.
std::expected<std::optional<scrivlane_doc::Underline>, std::string> style_part_underline(
    const json::Value& value);
// Whether an item of a row's line sticks out past the table's first or last column boundary.
struct LineItemBox {
  std::uint64_t kind = 0;
  float top = 0, bottom = 0, left = 0, right = 0;
};
bool row_overhangs(const std::vector<LineItemBox>& items,
                   float row_top,
                   float row_bottom,
                   bool rtl,
                   const std::vector<float>& columns);
// The nearest cell border between two cells: dropped beyond 4 points; near ties go to the deeper table.
template <class C>
void keep_nearest_border(std::optional<std::pair<std::pair<float, std::size_t>, C>>& best,
                         float distance,
                         std::size_t nesting,
                         C candidate) {
  if (distance > 4)
    return;
  if (!best || distance < best->first.first - 0.01f ||
      (distance <= best->first.first + 0.01f && nesting > best->first.second))
    best.emplace(std::pair{distance, nesting}, std::move(candidate));
}
scrivlane_doc::Pos cell_start_pos(const scrivlane_doc::BlockPath& table,
                                  std::uint32_t row,
                                  std::uint32_t cell);

// The session.
// A command's arguments as a macro records them: an object's own "password" member left out.
json::Value arguments_for_recording(const json::Value& args);
bool same_extension(std::string_view given, std::string_view own);
// Header and footer references to removed parts become unset.
void drop_removed_references(const std::set<std::uint32_t>& removed, scrivlane_doc::SectionProps& section);
// A section without its recorded change and its six header and footer references, for comparing.
scrivlane_doc::SectionProps section_without_references(const scrivlane_doc::SectionProps& section);
void set_recorded_change(scrivlane_doc::CharProps& run,
                         const std::optional<scrivlane_doc::PropChange<scrivlane_doc::CharProps>>& change);
// A name "move{n}" no revision carries yet; `counter` advances past it.
std::string next_move_name(std::uint32_t& counter, const std::set<std::string>& in_use);
// An entry of a name table found by a name in another ASCII letter case, from `from` on.
template <class Entry, class Name>
std::optional<std::size_t> find_name_ignoring_case(const std::vector<Entry>& table,
                                                   Name name_of,
                                                   std::string_view text,
                                                   std::size_t from = 0);
bool style_name_taken(std::string_view id,
                      std::string_view name,
                      const std::vector<scrivlane_doc::Style>& styles);

// Caret searches.
// The character whose code stands before the caret ("Alt+X"): its start and text.
std::optional<std::pair<std::size_t, std::string>> code_before_caret(
    std::string_view text,
    const std::vector<std::size_t>& digit_starts);
std::optional<scrivlane_doc::BlockPath> last_paragraph_inside(std::vector<scrivlane_doc::BlockPath> paths,
                                                              const scrivlane_doc::BlockPath& block);
// The next block index from `next` (advanced) that is a shown paragraph, before `end`.
std::optional<std::size_t> next_shown_paragraph(std::size_t& next,
                                                std::size_t end,
                                                const std::vector<std::uint8_t>& hidden,
                                                const std::vector<bool>& is_paragraph);
// The bytes after the caret that `chars` typed characters cover in overtype.
std::size_t overtype_span_len(std::string_view after_caret, std::size_t chars);

// Text edges.
std::string_view trim_trailing_closers(std::string_view s);
std::string_view trim_leading_openers(std::string_view s);
std::string_view trim_trailing_link_punctuation(std::string_view s);
std::string_view trim_leading_label_separators(std::string_view s);
bool has_control_or_object_char(std::string_view s);
bool any_symbol_font_differs(const scrivlane_doc::Paragraph& p,
                             std::uint64_t start,
                             std::string_view stretch,
                             const std::optional<std::string>& reference);

// Orders.
bool text_before_ignoring_case(std::string_view a, std::string_view b);
bool entry_before(std::string_view name_a,
                  std::string_view path_a,
                  std::string_view name_b,
                  std::string_view path_b);
// Component by component; "/" and "\\" alike, doubled separators ignored.
bool path_before(std::string_view a, std::string_view b);
bool issue_before(const json::Value& a, const json::Value& b);

// Stable sorts of the lists shown by name. AutoCorrect entries by their typed text lower-cased, then
// as typed; template folders by path; templates by name lower-cased, then by path.
template <class Entry, class Typed>
void autocorrect_entry_order(std::vector<Entry>& entries, Typed typed_of) {
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return text_before_ignoring_case(typed_of(a), typed_of(b));
  });
}
template <class Entry, class Path>
void template_folder_order(std::vector<Entry>& folders, Path path_of) {
  std::stable_sort(folders.begin(), folders.end(),
                   [&](const Entry& a, const Entry& b) { return path_before(path_of(a), path_of(b)); });
}
template <class Entry, class Name, class Path>
void template_entry_order(std::vector<Entry>& entries, Name name_of, Path path_of) {
  std::stable_sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    return entry_before(name_of(a), path_of(a), name_of(b), path_of(b));
  });
}
// Four numbers of a command argument; each missing or non-number element takes the default.
std::optional<std::array<float, 4>> four_numbers_arg(const json::Value& args,
                                                     std::string_view key,
                                                     float fallback);

template <class Entry, class Name>
std::optional<std::size_t> find_name_ignoring_case(const std::vector<Entry>& table,
                                                   Name name_of,
                                                   std::string_view text,
                                                   std::size_t from) {
  for (std::size_t i = from; i < table.size(); ++i) {
    const std::string_view name = name_of(table[i]);
    if (name.size() != text.size())
      continue;
    bool same = true;
    for (std::size_t k = 0; same && k < name.size(); ++k) {
      const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
      same = fold(name[k]) == fold(text[k]);
    }
    if (same)
      return i;
  }
  return std::nullopt;
}

}  // namespace scrivlane_engine::json_form
