// Writing and reading 500-page documents in the JSON form, MB/s each way, beside lib/json's plain
// value parse of the same text. Goal: the typed read within 1.5 times the plain parse's time.
//   plain: text paragraphs with a few run properties (the common case);
//   rich: the random records of every kind (tables with revisions, equations, charts, drawings).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "bench/timing/timing.h"
#include "scrivlane/engine/json_form/document_json.h"
#include "scrivlane/engine/json_form/tests/random_document.h"

using namespace scrivlane_doc;

namespace {

constexpr std::size_t kPages = 500;
constexpr std::size_t kParagraphsPerPage = 8;

Document plain_document() {
  std::mt19937_64 rng(7);
  static const char* pool[] = {"the", "model",  "keeps",   "every", "block",       "shared",       "until",
                               "a",   "writer", "changes", "it",    "caf\xC3\xA9", "\xE2\x82\xAC", "page"};
  std::vector<BlockRef> blocks;
  for (std::size_t i = 0; i < kPages * kParagraphsPerPage; ++i) {
    std::string text;
    for (std::size_t w = 0; w < 60; ++w) {
      if (w)
        text += ' ';
      text += pool[rng() % std::size(pool)];
    }
    CharProps props;
    if (rng() % 3 == 0)
      props.bold = true;
    Paragraph p = Paragraph::with_text(text, props);
    (void)p.format_range(10, 30, [](CharProps& c) { c.italic = true; });
    if (rng() % 5 == 0)
      p.props.style = "Heading2";
    blocks.push_back(make_block(std::move(p)));
  }
  Document d;
  d.body = BlockList(std::move(blocks));
  return d;
}

Document rich_document() {
  scrivlane_engine::json_form::testing::RandomDocument gen(500);
  return gen.document(kPages * kParagraphsPerPage);
}

template <class F>
double best_ms(int runs, F&& f) {
  return bench::best_seconds(runs, std::forward<F>(f)) * 1000.0;
}

void run(const char* name, const Document& doc, int runs) {
  std::string text;
  const double write_ms = best_ms(runs, [&] { text = scrivlane_engine::json_form::write_document(doc); });
  const double mb = static_cast<double>(text.size()) / 1e6;
  bool ok = true;
  // The read and the parse take turns, so that a change in the machine's load touches both alike.
  double read_ms = 1e300;
  double parse_ms = 1e300;
  for (int i = 0; i < runs; ++i) {
    read_ms = std::min(read_ms, best_ms(1, [&] {
                         ok = ok && scrivlane_engine::json_form::read_document(text).has_value();
                       }));
    parse_ms = std::min(parse_ms, best_ms(1, [&] { ok = ok && json::parse(text).has_value(); }));
  }
  std::printf(
      "%-6s %7.2f MB  write %7.1f MB/s  read %7.1f MB/s  plain parse %7.1f MB/s  read/parse %.2fx%s\n", name,
      mb, mb / write_ms * 1e3, mb / read_ms * 1e3, mb / parse_ms * 1e3, read_ms / parse_ms,
      ok ? "" : "  (a reading failed)");
}

}  // namespace

// doc_json_bench [runs] [plain|rich]: best of `runs` (5 unless given), both documents unless one
// is named. doc_json_bench read|parse N: only the plain document's read or parse, N times (for a
// profiler).
int main(int argc, char** argv) {
  if (argc > 2 && (std::string_view(argv[1]) == "read" || std::string_view(argv[1]) == "parse")) {
    const bool read = std::string_view(argv[1]) == "read";
    const std::string text = scrivlane_engine::json_form::write_document(plain_document());
    bool ok = true;
    for (int i = std::atoi(argv[2]); i > 0; --i)
      ok = ok && (read ? scrivlane_engine::json_form::read_document(text).has_value()
                       : json::parse(text).has_value());
    return ok ? 0 : 1;
  }
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const std::string_view only = argc > 2 ? argv[2] : "";
  std::printf("500-page documents in the JSON form (best of %d); goal: read/parse at most 1.50x\n", runs);
  if (only != "rich")
    run("plain", plain_document(), runs);
  if (only != "plain")
    run("rich", rich_document(), runs);
}
