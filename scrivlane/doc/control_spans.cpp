#include "scrivlane/doc/control_spans.h"

#include <array>
#include <tuple>
#include <variant>

namespace scrivlane_doc {
namespace {

constexpr std::size_t kControlDepthLimit = 16;
constexpr std::uint64_t kObjectBytes = 3;  // U+FFFC in UTF-8

// By the order of `ControlKind`'s alternatives.
constexpr std::array<std::string_view, std::variant_size_v<ControlKind>> kPlaceholders = {
    "Type here.",       // rich text
    "Type here.",       // plain text
    "",                 // check box
    "Pick an option.",  // combo box
    "Pick an option.",  // drop-down list
    "Pick a date.",     // date
    "",                 // picture
    "Type here.",       // building-block gallery
    "",                 // repeating section
    "",                 // repeating section item
};

bool starts_after(const Pos& a, const Pos& b) {
  return std::tie(a.path, a.off) > std::tie(b.path, b.off);
}

}  // namespace

std::string_view placeholder_text_of(const ControlKind& kind) {
  return kPlaceholders[kind.index()];
}

ContentControl new_content_control(ControlKind kind) {
  ContentControl control;
  control.placeholderText = std::string(placeholder_text_of(kind));
  control.kind = std::move(kind);
  return control;
}

void for_each_control(const BlockList& blocks,
                      const std::function<void(const ContentControl&)>& visitor,
                      std::size_t level) {
  if (level > kControlDepthLimit)
    return;
  for (const BlockRef& block : blocks) {
    if (const Paragraph* p = block->para()) {
      for (const InlineObject& obj : p->objects)
        if (const auto* start = obj.get_if<ControlStart>(); start && start->control)
          visitor(*start->control);
      continue;
    }
    const Table& table = *block->table();
    for (const ContentControl& c : table.controls.open)
      visitor(c);
    for (const Row& row : table.rows) {
      for (const ContentControl& c : row.controls.open)
        visitor(c);
      for (const Cell& cell : row.cells) {
        for (const ContentControl& c : cell.controls.open)
          visitor(c);
        for_each_control(cell.blocks, visitor, level + 1);
      }
    }
  }
}

Pos position_after_start(const InlineControlSpan& span) {
  Pos pos = span.start;
  pos.off += kObjectBytes;
  return pos;
}

bool span_contains(const InlineControlSpan& span, const Pos& pos) {
  if (span.start.story != pos.story)
    return false;
  const bool after_start =
      span.start.path == pos.path ? pos.off >= span.start.off + kObjectBytes : span.start.path < pos.path;
  const bool before_end = span.end.path == pos.path ? pos.off <= span.end.off : pos.path < span.end.path;
  return after_start && before_end;
}

std::optional<InlineControlSpan> first_control_containing(const std::vector<InlineControlSpan>& spans,
                                                          const Pos& pos) {
  for (const InlineControlSpan& span : spans)
    if (span_contains(span, pos))
      return span;
  return std::nullopt;
}

InlineControlSpan innermost_control_containing(const std::vector<InlineControlSpan>& spans,
                                               InlineControlSpan best,
                                               const Pos& pos) {
  for (const InlineControlSpan& span : spans)
    if (span_contains(span, pos) && !starts_after(best.start, span.start))
      best = span;
  return best;
}

}  // namespace scrivlane_doc
