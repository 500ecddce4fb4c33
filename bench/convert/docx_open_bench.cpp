// Opening a generated 300-page document with tables, pictures and equations: milliseconds for the
// whole open (bytes to document), side by side with LibreOffice headless converting the same file
// to plain text. Goal: at least 20 times faster than the peer, and under 100 ms.
//
// docx_open_bench [FILE.docx]: without a file, the document is generated with pandoc.

#include <cstdio>
#include <vector>

#include "bench/timing/timing.h"
#include "long_document.h"
#include "scrivlane/docx/reader.h"

int main(int argc, char** argv) {
  const auto doc = bench::long_document("docx_open_bench", argc, argv);
  if (!doc)
    return 0;
  std::vector<double> runs;
  std::size_t paragraphs = 0;
  for (int i = 0; i < 7; ++i) {
    bench::Stopwatch w;
    auto read = scrivlane_docx::read_docx_package(doc->bytes);
    runs.push_back(w.ms());
    if (!read) {
      std::fprintf(stderr, "%s\n", read.error().text().c_str());
      return 1;
    }
    paragraphs = read->paragraph_count();
  }
  const double ours = bench::median(runs);
  std::printf("%s: %zu bytes, %zu paragraphs\n", doc->file.c_str(), doc->bytes.size(), paragraphs);
  std::printf("scrivlane open: %.1f ms (median of %zu), peak resident memory %.1f MiB\n", ours, runs.size(),
              bench::peak_rss_mib());
  if (const auto peer = bench::peer_command(*doc, "txt")) {
    bench::time_command(*peer);  // the first run sets up the profile
    const double theirs = bench::time_command(*peer);
    if (theirs < 0)
      std::printf("LibreOffice failed to convert the file\n");
    else
      std::printf("LibreOffice headless conversion: %.1f ms; ratio %.1fx (goal: 20x and under 100 ms)\n",
                  theirs, theirs / ours);
  }
  return 0;
}
