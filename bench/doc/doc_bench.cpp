// 100,000 random edits on a generated 500-page document, keeping a snapshot after each edit as
// the editing session's undo does. Prints edits per second and the bytes each snapshot keeps
// alive (what the edit un-shared), which should follow the changed path, not the document.

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "scrivlane/doc/doc.h"
#include "scrivlane/doc/utf8.h"

namespace {

std::atomic<std::int64_t> g_live{0};

}  // namespace

void* operator new(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (!p)
    throw std::bad_alloc();
  g_live.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}
void operator delete(void* p) noexcept {
  if (!p)
    return;
  g_live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

using namespace scrivlane_doc;

namespace {

constexpr std::size_t kPages = 500;
constexpr std::size_t kParagraphsPerPage = 8;
constexpr std::size_t kEdits = 100000;

std::string words(std::mt19937_64& rng, std::size_t n) {
  static const char* pool[] = {"the", "model",  "keeps",   "every", "block",       "shared",       "until",
                               "a",   "writer", "changes", "it",    "caf\xC3\xA9", "\xE2\x82\xAC", "page"};
  std::string out;
  for (std::size_t i = 0; i < n; ++i) {
    if (i)
      out += ' ';
    out += pool[rng() % std::size(pool)];
  }
  return out;
}

Document generate(std::mt19937_64& rng) {
  std::vector<BlockRef> blocks;
  for (std::size_t page = 0; page < kPages; ++page) {
    for (std::size_t i = 0; i < kParagraphsPerPage; ++i) {
      CharProps props;
      if (rng() % 4 == 0)
        props.bold = true;
      Paragraph p = Paragraph::with_text(words(rng, 40 + rng() % 40), props);
      (void)p.format_range(0, p.text.size() / 3, [](CharProps& c) { c.italic = true; });
      blocks.push_back(make_block(std::move(p)));
    }
    if (page % 5 == 0) {
      Table t = Table::with_size(4, 3, 468);
      for (Row& row : t.rows)
        for (Cell& cell : row.cells)
          cell.blocks = BlockList{make_block(Paragraph::with_text(words(rng, 3), {}))};
      blocks.push_back(make_block(std::move(t)));
    }
  }
  Document doc;
  doc.body = BlockList(std::move(blocks));
  doc.ensure_paragraphs();
  return doc;
}

// A random paragraph position: a body paragraph, or a paragraph in a cell of a body table.
Pos random_pos(const Document& doc, std::mt19937_64& rng) {
  const auto i = static_cast<std::uint32_t>(rng() % doc.body.size());
  BlockPath path{i};
  if (const Table* t = doc.body[i]->table()) {
    const auto r = static_cast<std::uint32_t>(rng() % t->rows.size());
    const auto c = static_cast<std::uint32_t>(rng() % t->rows[r].cells.size());
    path = BlockPath{i, r, c, 0};
  }
  const Paragraph* p = doc.paragraph_at(StoryRef::body(), path);
  if (!p)
    return Pos{StoryRef::body(), BlockPath{i}, 0};
  return Pos{StoryRef::body(), path, utf8::floor_boundary(p->text, rng() % (p->text.size() + 1))};
}

}  // namespace

int main() {
  std::mt19937_64 rng(7);
  Document doc = generate(rng);
  std::size_t paragraphs = doc.paragraph_paths(StoryRef::body()).size();
  std::printf("document: %zu body blocks, %zu paragraphs\n", doc.body.size(), paragraphs);

  std::vector<Document> snapshots;
  snapshots.reserve(kEdits);
  const std::int64_t live_before = g_live.load();
  std::size_t failures = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t step = 0; step < kEdits; ++step) {
    Pos a = random_pos(doc, rng);
    const std::uint64_t kind = rng() % 10;
    bool ok = true;
    if (kind < 5) {
      ok = doc.insert_text(a, "word ", {}).has_value();
    } else if (kind < 7) {
      const Paragraph& p = *doc.paragraph_at(a.story, a.path);
      Pos b{a.story, a.path, utf8::floor_boundary(p.text, std::min<std::uint64_t>(p.text.size(), a.off + 8))};
      ok = doc.delete_range(a, b).has_value();
    } else if (kind < 8) {
      ok = doc.format_range(a, Pos{a.story, a.path, doc.paragraph_at(a.story, a.path)->text.size()},
                            [](CharProps& c) { c.underline = Underline::Single; })
               .has_value();
    } else if (kind < 9) {
      ok = doc.split_paragraph(a).has_value();
    } else if (a.path.size() == 1 && a.path.last() + 1 < doc.body.size() &&
               doc.body[a.path.last() + 1]->is_para()) {
      Pos end{a.story, a.path, doc.paragraph_at(a.story, a.path)->text.size()};
      ok = doc.delete_range(end, Pos{a.story, a.path.with_last(a.path.last() + 1), 0}).has_value();
    }
    failures += ok ? 0 : 1;
    snapshots.push_back(doc);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::int64_t live_after = g_live.load();
  snapshots.clear();
  snapshots.shrink_to_fit();
  const std::int64_t live_doc_only = g_live.load();
  // What the snapshots alone keep alive: the edited paths' old versions, not the document's growth.
  const double per_snapshot =
      static_cast<double>(live_after - live_doc_only - static_cast<std::int64_t>(kEdits * sizeof(Document))) /
      static_cast<double>(kEdits);
  (void)live_before;

  // For scale: what a snapshot would cost if it copied the body's block handles.
  const double flat = static_cast<double>(doc.body.size() * sizeof(BlockRef));
  std::printf("edits: %zu (%zu refused) in %.2f s: %.0f edits/s\n", kEdits, failures, seconds,
              static_cast<double>(kEdits) / seconds);
  std::printf(
      "bytes kept per snapshot: %.0f, plus %zu for the snapshot's own record (a flat copy of the body's "
      "handles alone would be %.0f; one paragraph record is %zu, one run %zu)\n",
      per_snapshot, sizeof(Document), flat, sizeof(Paragraph), sizeof(scrivlane_doc::Run));
  return 0;
}
