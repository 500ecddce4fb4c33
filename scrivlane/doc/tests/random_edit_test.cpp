// Thousands of seeded random edits on generated documents: after every edit the model's
// invariants hold, and going back to a kept snapshot gives back the document as it was.

#include <gtest/gtest.h>

#include <random>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/tests/doc_fixtures.h"
#include "scrivlane/doc/utf8.h"

namespace scrivlane_doc {
namespace {

const StoryRef kBody = StoryRef::body();

struct Gen {
  std::mt19937_64 rng;
  explicit Gen(std::uint64_t seed) : rng(seed) {}
  std::size_t below(std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
  }
  bool chance(int percent) { return below(100) < static_cast<std::size_t>(percent); }

  std::string text(std::size_t max) {
    static const char* pieces[] = {"a", "b", "c", " ", "xy", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                   ".", "Q"};
    std::string out;
    for (std::size_t n = below(max + 1); n > 0; --n)
      out += pieces[below(std::size(pieces))];
    return out;
  }
  CharProps props() {
    CharProps p;
    if (chance(40))
      p.bold = chance(50);
    if (chance(20))
      p.size = static_cast<float>(8 + below(4));
    if (chance(10))
      p.link = "#m";
    return p;
  }
  InlineObject object() {
    switch (below(4)) {
      case 0:
        return BookmarkStart{"b" + std::to_string(below(5))};
      case 1:
        return Field{"PAGE", std::to_string(below(99)), false, false, false, ""};
      case 2:
        return FieldEnd{};
      default:
        return Equation{"x^2", false, {}};
    }
  }
  Paragraph paragraph() {
    Paragraph p = Paragraph::with_text(text(12), props());
    for (std::size_t k = below(3); k > 0; --k) {
      auto off = utf8::floor_boundary(p.text, below(p.text.size() + 1));
      (void)p.insert_object(off, object(), props());
    }
    if (!p.text.empty() && chance(50)) {
      auto a = utf8::floor_boundary(p.text, below(p.text.size() + 1));
      (void)p.format_range(a, p.text.size(), [](CharProps& c) { c.italic = true; });
    }
    return p;
  }
  Table table(std::size_t depth) {
    Table t = Table::with_size(1 + below(3), 1 + below(3), 300);
    for (Row& row : t.rows)
      for (Cell& cell : row.cells) {
        std::vector<BlockRef> blocks{make_block(paragraph())};
        if (depth < 3 && chance(15)) {
          blocks.push_back(make_block(table(depth + 1)));
          blocks.push_back(make_block(paragraph()));
        }
        cell.blocks = BlockList(std::move(blocks));
      }
    return t;
  }
  Document document(std::size_t blocks) {
    Document d;
    std::vector<BlockRef> body;
    for (std::size_t i = 0; i < blocks; ++i)
      body.push_back(chance(12) ? make_block(table(0)) : make_block(paragraph()));
    d.body = BlockList(std::move(body));
    d.ensure_paragraphs();
    return d;
  }
  Pos pos(const Document& d) {
    auto paths = d.paragraph_paths(kBody);
    const BlockPath& path = paths[below(paths.size())];
    const Paragraph& p = *d.paragraph_at(kBody, path);
    return Pos{kBody, path, utf8::floor_boundary(p.text, below(p.text.size() + 1))};
  }
};

// A copy that shares nothing with its source, to tell whether a snapshot was written through.
BlockList deep_clone(const BlockList& list) {
  std::vector<BlockRef> out;
  for (const BlockRef& b : list) {
    Block copy = *b;
    if (Table* t = copy.table())
      for (Row& row : t->rows)
        for (Cell& cell : row.cells)
          cell.blocks = deep_clone(cell.blocks);
    out.push_back(BlockRef::make(std::move(copy)));
  }
  return BlockList(std::move(out));
}

void check_paragraph(const Paragraph& p, const std::string& where) {
  SCOPED_TRACE(where);
  fixtures::check_paragraph(p);
}

void check_blocks(const BlockList& list, std::size_t depth, const std::string& where) {
  ASSERT_LE(depth, Table::kMaxNesting);
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string here = where + "/" + std::to_string(i);
    const Block& b = *list[i];
    if (const Paragraph* p = b.para()) {
      check_paragraph(*p, here);
      continue;
    }
    const Table& t = *b.table();
    ASSERT_LE(t.grid.size(), Table::kMaxColumns) << here;
    ASSERT_LE(t.rows.size(), Table::kMaxRows) << here;
    ASSERT_FALSE(t.rows.empty()) << here;
    for (const Row& row : t.rows) {
      ASSERT_FALSE(row.cells.empty()) << here;
      for (const Cell& cell : row.cells) {
        ASSERT_FALSE(cell.blocks.empty()) << here;
        check_blocks(cell.blocks, depth + 1, here);
      }
    }
  }
}

void check_document(const Document& d) {
  ASSERT_FALSE(d.body.empty());
  check_blocks(d.body, 0, "body");
  for (const auto& [id, part] : *d.parts)
    check_blocks(part.blocks, 0, "part " + std::to_string(id));
}

// A table reachable from the body with its path, or none.
std::optional<BlockPath> some_table(const Document& d, Gen& g) {
  std::vector<BlockPath> tables;
  for (const BlockPath& path : d.paragraph_paths(kBody))
    if (auto cell = path.enclosing_cell())
      tables.push_back(std::get<0>(*cell));
  if (tables.empty())
    return std::nullopt;
  return tables[g.below(tables.size())];
}

void run_edits(std::uint64_t seed, std::size_t edits) {
  Gen g(seed);
  Document doc = g.document(20);
  check_document(doc);
  struct Kept {
    Document snapshot;
    BlockList frozen;
  };
  std::vector<Kept> kept;
  std::optional<Fragment> clipboard;
  for (std::size_t step = 0; step < edits; ++step) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
    const Document before = doc;
    if (step % 25 == 0)
      kept.push_back(Kept{doc, deep_clone(doc.body)});
    const std::size_t op = g.below(12);
    bool single_paragraph = false;
    Pos a = g.pos(doc);
    switch (op) {
      case 0:
      case 1:
        ASSERT_TRUE(doc.insert_text(a, g.text(6), g.props()));
        single_paragraph = true;
        break;
      case 2:
      case 3: {
        Pos b =
            g.chance(70) ? Pos{a.story, a.path, doc.paragraph_at(kBody, a.path)->text.size()} : g.pos(doc);
        if (g.chance(60))
          b = g.pos(doc);
        auto r = doc.delete_range(a, b);
        ASSERT_TRUE(r) << r.error().text();
        ASSERT_NE(doc.paragraph_at(kBody, r->path), nullptr);
        break;
      }
      case 4:
        ASSERT_TRUE(doc.split_paragraph(a));
        break;
      case 5: {
        // Join a paragraph with the next one in the same list.
        const Paragraph& p = *doc.paragraph_at(kBody, a.path);
        Pos next{kBody, a.path.with_last(a.path.last() + 1), 0};
        if (doc.paragraph_at(kBody, next.path)) {
          Pos end{kBody, a.path, p.text.size()};
          ASSERT_EQ(doc.delete_range(end, next), end);
        }
        break;
      }
      case 6: {
        Pos b = g.pos(doc);
        ASSERT_TRUE(doc.format_range(a, b, [&](CharProps& c) { c.bold = !c.bold.value_or(false); }));
        break;
      }
      case 7:
        ASSERT_TRUE(doc.insert_object(a, g.object(), g.props()));
        single_paragraph = true;
        break;
      case 8:
      case 9: {
        auto path = some_table(doc, g);
        if (!path) {
          ASSERT_TRUE(doc.insert_block(kBody, BlockPath{static_cast<std::uint32_t>(g.below(doc.body.size()))},
                                       g.table(0)));
          break;
        }
        auto t = doc.table_at_checked(kBody, *path);
        ASSERT_TRUE(t);
        Table& table = **t;
        switch (g.below(4)) {
          case 0:
            table.insert_row(g.below(table.rows.size() + 1), g.below(table.rows.size()));
            break;
          case 1:
            if (table.rows.size() > 1)
              table.remove_row(g.below(table.rows.size()));
            break;
          case 2:
            table.insert_column(g.below(table.grid.size() + 1));
            break;
          default:
            table.remove_column(g.below(table.grid.size()));
            break;
        }
        break;
      }
      case 10:
        clipboard = doc.copy_range(a, g.pos(doc));
        break;
      default:
        if (clipboard) {
          auto r = doc.insert_fragment(a, *clipboard);
          ASSERT_TRUE(r) << r.error().text();
        }
        break;
    }
    doc.ensure_paragraphs();
    check_document(doc);
    if (::testing::Test::HasFatalFailure())
      return;
    if (single_paragraph && a.path.size() == 1) {
      // Only the edited paragraph was copied; every other body block is still shared.
      for (std::size_t i = 0; i < doc.body.size(); ++i) {
        if (i != a.path.last()) {
          ASSERT_TRUE(doc.body[i].same(before.body[i])) << "block " << i;
        }
      }
    }
    if (doc.body.size() > 400)
      doc = g.document(20);
  }
  // Undo: every kept snapshot still equals the frozen copy taken with it.
  for (const Kept& k : kept) {
    Document undone = k.snapshot;
    ASSERT_EQ(undone.body, k.frozen);
    ASSERT_TRUE(undone == k.snapshot);
  }
}

TEST(RandomEdits, InvariantsHoldAndSnapshotsStayIntact) {
  for (std::uint64_t seed : {1u, 2u, 3u, 42u, 1234u})
    run_edits(seed, 1200);
}

}  // namespace
}  // namespace scrivlane_doc
