#include "scrivlane/engine/positions.h"

#include <fmt/format.h>
#include <algorithm>
#include <limits>

#include "scrivlane/doc/resolve.h"
#include "scrivlane/engine/text_util.h"

namespace scrivlane_engine {

using scrivlane_doc::BlockPath;
using scrivlane_doc::Pos;

std::string bad_rtf_text(std::string_view reader_message) {
  return fmt::format("bad RTF: {}", reader_message);
}

std::optional<Pos> flat_offset_to_pos(const std::vector<FlatSegment>& segments,
                                      const std::vector<BlockPath>& paths,
                                      scrivlane_doc::StoryRef story,
                                      std::uint64_t offset,
                                      bool end) {
  auto it = std::partition_point(segments.begin(), segments.end(), [&](const FlatSegment& s) {
    const std::uint64_t seg_end = s.start + s.len;
    return end ? seg_end < offset : seg_end <= offset;
  });
  if (it == segments.end())
    return std::nullopt;
  if (end ? offset <= it->start : offset < it->start)
    return std::nullopt;
  if (it->block >= paths.size())
    return std::nullopt;
  const BlockPath& path = paths[it->block];
  if (it->is_break && offset > it->start)
    return Pos{story, path.with_last(path.last() + 1), 0};
  return Pos{story, path, it->base + (offset - it->start)};
}

Pos shift_pos_for_move(const Pos& pos,
                       std::size_t first,
                       std::size_t last,
                       MoveDirection direction,
                       std::size_t block_count) {
  Pos out = pos;
  if (pos.path.empty())
    return out;
  const std::size_t i = pos.path.last();
  if (i >= first && i <= last) {
    out.path = pos.path.with_last(static_cast<std::uint32_t>(direction == MoveDirection::Up ? i - 1 : i + 1));
  } else if (direction == MoveDirection::Down && i == last + 1) {
    if (last + 2 < block_count)
      out = Pos{pos.story, pos.path.with_last(static_cast<std::uint32_t>(last + 2)), 0};
  }
  return out;
}

Pos block_end_pos(const scrivlane_doc::Document& doc, std::size_t block) {
  if (block < doc.body.size())
    if (const scrivlane_doc::Paragraph* p = doc.body[block]->para())
      return Pos::in_body(static_cast<std::uint32_t>(block), p->text.size());
  return doc.clamp_pos(Pos::in_body(static_cast<std::uint32_t>(block + 1), 0));
}

Pos shift_pos_by(const scrivlane_doc::Document& doc,
                 const Pos& pos,
                 std::size_t first,
                 std::size_t last,
                 std::int64_t shift,
                 std::size_t after,
                 std::size_t block_count) {
  if (pos.path.empty())
    return pos;
  const std::size_t i = pos.path.last();
  if (i >= first && i <= last) {
    std::int64_t moved = 0;
    if (__builtin_add_overflow(static_cast<std::int64_t>(i), shift, &moved))
      moved = shift < 0 ? 0 : std::numeric_limits<std::int64_t>::max();
    moved = std::clamp<std::int64_t>(moved, 0, std::numeric_limits<std::uint32_t>::max());
    Pos out = pos;
    out.path = pos.path.with_last(static_cast<std::uint32_t>(moved));
    return out;
  }
  if (after + 1 < block_count)
    return Pos::in_body(static_cast<std::uint32_t>(after + 1), 0);
  return block_end_pos(doc, after);
}

void mark_if_in_range(MarkedPos& marked, const TextRange& range) {
  if (marked.pos.story == range.story && marked.pos.path == range.path && range.start <= marked.pos.off &&
      marked.pos.off < range.end)
    marked.inside = true;
}

bool pos_equals(const Pos& a, const Pos& b) {
  return a == b;
}

std::string text_preview(std::string_view text) {
  std::string out;
  std::size_t written = 0;
  bool pending_space = false;
  for (char32_t c : text::decode(text)) {
    const bool separator = c == 0xFFFC || text::is_white_space(c);
    if (separator) {
      pending_space = written > 0;
      continue;
    }
    if (pending_space) {
      out.push_back(' ');
      ++written;
      pending_space = false;
    }
    if (written >= 120) {
      out += "\xE2\x80\xA6";
      return out;
    }
    text::append_utf8(out, c);
    ++written;
  }
  return out;
}

std::optional<std::uint64_t> html_clipboard_number(std::string_view html, std::string_view key) {
  const std::size_t at = html.find(key);
  if (at == std::string_view::npos)
    return std::nullopt;
  std::string_view rest = html.substr(at + key.size());
  rest = rest.substr(0, rest.find_first_of("\r\n"));
  rest = text::trim(rest);
  if (rest.empty() || rest == "+" || rest == "-")
    return std::nullopt;
  if (rest.starts_with('+'))
    rest.remove_prefix(1);
  std::uint64_t n = 0;
  if (rest.empty())
    return std::nullopt;
  for (char c : rest) {
    if (c < '0' || c > '9')
      return std::nullopt;
    if (__builtin_mul_overflow(n, 10u, &n) || __builtin_add_overflow(n, static_cast<unsigned>(c - '0'), &n))
      return std::nullopt;
  }
  return n;
}

Pos pos_after_paragraph(const scrivlane_doc::Document& doc, const Pos& pos, std::uint64_t text_len) {
  if (auto next = doc.next_paragraph_path(pos.story, pos.path);
      next && next->size() == pos.path.size() &&
      std::equal(next->entries.begin(), next->entries.end() - 1, pos.path.entries.begin()))
    return Pos{pos.story, *next, 0};
  return Pos{pos.story, pos.path, text_len};
}

std::optional<Pos> nearest_shown_paragraph_pos(const std::vector<bool>& hidden,
                                               const scrivlane_doc::BlockList& blocks,
                                               const std::function<bool(const Pos&)>& laid_out,
                                               std::size_t block) {
  auto usable = [&](std::size_t i) {
    return i < blocks.size() && blocks[i]->is_para() && !(i < hidden.size() && hidden[i]);
  };
  if (usable(block))
    return Pos::in_body(static_cast<std::uint32_t>(block), 0);
  for (std::size_t b = std::min(block, blocks.size()); b-- > 0;) {
    if (!usable(b))
      continue;
    const Pos end = Pos::in_body(static_cast<std::uint32_t>(b), blocks[b]->para()->text.size());
    return laid_out(end) ? end : Pos::in_body(static_cast<std::uint32_t>(b), 0);
  }
  return std::nullopt;
}

bool paragraph_differs(const scrivlane_doc::Document& doc,
                       const Pos& pos,
                       const scrivlane_doc::Paragraph& p) {
  const scrivlane_doc::Paragraph* here = doc.paragraph_at(pos.story, pos.path);
  return !here || !(*here == p);
}

std::tuple<scrivlane_doc::Document, Pos, Pos> document_with_selection(const scrivlane_doc::Document& doc,
                                                                      const Pos& anchor,
                                                                      const Pos& focus) {
  return {doc, anchor, focus};
}

bool is_body_text_paragraph(const scrivlane_doc::StyleSheet& sheet, const scrivlane_doc::ParaProps& props) {
  if (props.style && *props.style != "Normal")
    return false;
  const scrivlane_doc::ParaFormat effective = scrivlane_doc::resolve_para_props(sheet, props, nullptr);
  if (effective.numbering && effective.numbering->num != 0)
    return false;
  return !effective.outlineLevel || *effective.outlineLevel > 8;
}

}  // namespace scrivlane_engine
