#pragma once
// Small documents and positions the document-model tests share.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc::fixtures {

inline Pos at(std::initializer_list<std::uint32_t> path, std::uint64_t off) {
  return Pos{StoryRef::body(), BlockPath(path), off};
}

// A table whose cell (r, c) holds one paragraph "c<r><c>".
inline Block table_of(std::size_t rows, std::size_t cols) {
  Table t = Table::with_size(rows, cols, 400);
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < cols; ++c)
      t.rows[r].cells[c].blocks =
          BlockList{make_block(Paragraph::with_text("c" + std::to_string(r) + std::to_string(c), {}))};
  return Block(std::move(t));
}

// A table nested `levels` deep whose innermost cell holds one paragraph of `text`.
inline Block nested_tables(std::size_t levels, std::string_view text = "deep") {
  Block inner(Paragraph::with_text(text, {}));
  for (std::size_t i = 0; i < levels; ++i) {
    Table t = Table::with_size(1, 1, 100);
    t.rows[0].cells[0].blocks = BlockList{make_block(std::move(inner))};
    inner = Block(std::move(t));
  }
  return inner;
}

// Runs cover the text, none empty, neighbours differ, boundaries on characters, valid UTF-8,
// one object per placeholder.
inline void check_paragraph(const Paragraph& p) {
  std::uint64_t sum = 0;
  for (std::size_t i = 0; i < p.runs.size(); ++i) {
    ASSERT_GT(p.runs[i].len, 0u);
    if (i > 0) {
      ASSERT_NE(p.runs[i - 1].props, p.runs[i].props);
    }
    sum += p.runs[i].len;
    ASSERT_TRUE(utf8::is_boundary(p.text, sum));
  }
  ASSERT_EQ(sum, p.text.size());
  ASSERT_EQ(utf8::count_objects(p.text, p.text.size()), p.objects.size());
  for (std::size_t i = 0; i < p.text.size();) {
    std::size_t len = 0;
    ASSERT_NE(utf8::decode(p.text, i, len), 0xFFFDu) << "broken UTF-8 at " << i;
    i += len;
  }
}

}  // namespace scrivlane_doc::fixtures
