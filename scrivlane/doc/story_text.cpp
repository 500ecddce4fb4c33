#include <limits>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/resolve.h"

namespace scrivlane_doc {

void Blocks::plain_text(const BlockList& list, std::string& out, std::size_t depth, TextMode mode) {
  if (depth > 16)
    return;
  for (const BlockRef& b : list) {
    if (const Paragraph* p = b->para()) {
      if (mode == TextMode::WithoutDeletions) {
        std::vector<ByteRange> deleted;
        std::uint64_t s = 0;
        for (const Run& r : p->runs) {
          if (r.props.del)
            deleted.emplace_back(s, s + r.len);
          s += r.len;
        }
        out += p->plain_text_without_ranges(std::move(deleted));
      } else if (mode == TextMode::SymbolsMapped) {
        out += p->plain_text_mapped();
      } else {
        out += p->plain_text();
      }
      out += '\n';
      continue;
    }
    for (const Row& row : b->table()->rows) {
      bool first = true;
      for (const Cell& cell : row.cells) {
        std::string text;
        plain_text(cell.blocks, text, depth + 1, mode);
        while (!text.empty() && text.back() == '\n')
          text.pop_back();
        for (char& c : text)
          if (c == '\n')
            c = ' ';
        if (!first)
          out += '\t';
        out += text;
        first = false;
      }
      out += '\n';
    }
  }
}

std::uint64_t Blocks::word_count(const BlockList& list,
                                 const Numbering& numbering,
                                 const StyleSheet& sheet,
                                 ListCounters& counters,
                                 std::size_t depth) {
  if (depth > 16)
    return 0;
  std::uint64_t total = 0;
  auto add = [&](std::uint64_t n) {
    total = n > std::numeric_limits<std::uint64_t>::max() - total ? std::numeric_limits<std::uint64_t>::max()
                                                                  : total + n;
  };
  for (const BlockRef& b : list) {
    if (const Table* t = b->table()) {
      for (const Row& row : t->rows)
        for (const Cell& cell : row.cells)
          add(word_count(cell.blocks, numbering, sheet, counters, depth + 1));
      continue;
    }
    const Paragraph& p = *b->para();
    std::optional<NumRef> num = p.props.numbering;
    if (!num)
      num = resolve_para_props(sheet, p.props, nullptr).numbering;
    if (num && num->num != 0)
      if (auto label = numbering.label_text(counters, num->num, num->level))
        if (label->second.format != NumFmt::bullet && label->second.format != NumFmt::none)
          add(count_words(label->first));
    add(count_words(p.plain_text()));
  }
  return total;
}

std::string Document::story_text(StoryRef story, TextMode mode) const {
  std::string out;
  const BlockList* list = story_blocks(story);
  if (!list)
    return out;
  Blocks::plain_text(*list, out, 0, mode);
  if (!out.empty() && out.back() == '\n')
    out.pop_back();
  return out;
}

}  // namespace scrivlane_doc
