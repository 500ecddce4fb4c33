// Opening a generated 300-page document with tables, pictures and equations: milliseconds for the
// whole open (bytes to document), side by side with LibreOffice headless converting the same file
// to plain text. Goal: at least 20 times faster than the peer, and under 100 ms.
//
// docx_open_bench [FILE.docx]: without a file, the document is generated with pandoc.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/timing/timing.h"
#include "long_document.h"
#include "scrivlane/docx/reader.h"

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/docx_open_bench.XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (!made)
    return 1;
  const std::filesystem::path dir = made;
  std::string file = argc > 1 ? argv[1] : bench::generate_long_docx(dir);
  if (file.empty()) {
    std::printf("pandoc is not installed and no file was given: nothing to measure\n");
    std::filesystem::remove_all(dir);
    return 0;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  const std::string bytes = s.str();

  std::vector<double> runs;
  std::size_t paragraphs = 0;
  for (int i = 0; i < 7; ++i) {
    bench::Stopwatch w;
    auto doc = scrivlane_docx::read_docx_package(bytes);
    runs.push_back(w.ms());
    if (!doc) {
      std::fprintf(stderr, "%s\n", doc.error().text().c_str());
      return 1;
    }
    paragraphs = doc->paragraph_count();
  }
  std::sort(runs.begin(), runs.end());
  const double ours = runs[runs.size() / 2];
  std::printf("%s: %zu bytes, %zu paragraphs\n", file.c_str(), bytes.size(), paragraphs);
  std::printf("scrivlane open: %.1f ms (median of %zu), peak resident memory %.1f MiB\n", ours, runs.size(),
              bench::peak_rss_mib());
  const std::string peer = "soffice -env:UserInstallation=file://" + dir.string() +
                           "/profile --headless --convert-to txt --outdir '" + dir.string() + "/out' '" +
                           file + "' >/dev/null 2>&1";
  if (bench::time_command("command -v soffice >/dev/null 2>&1") < 0) {
    std::printf("LibreOffice is not installed: no peer figure\n");
  } else {
    bench::time_command(peer);  // the first run sets up the profile
    const double theirs = bench::time_command(peer);
    if (theirs < 0)
      std::printf("LibreOffice failed to convert the file\n");
    else
      std::printf("LibreOffice headless conversion: %.1f ms; ratio %.1fx (goal: 20x and under 100 ms)\n",
                  theirs, theirs / ours);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
