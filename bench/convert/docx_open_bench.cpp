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

#include "scrivlane/docx/reader.h"
#include "timing.h"

namespace {

// A 4x4 red PNG.
const unsigned char kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
                              0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02,
                              0x00, 0x00, 0x00, 0x26, 0x93, 0x09, 0x29, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44,
                              0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00, 0x47, 0x0c, 0xa8, 0x02,
                              0x46, 0x06, 0x00, 0x9b, 0x5c, 0x0f, 0xf1, 0x9d, 0x9a, 0x28, 0xb7, 0x00, 0x00,
                              0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

std::string words(int n, int seed) {
  static const char* kWords[] = {"river",   "stone", "willow",  "survey", "gravel",  "current",
                                 "bank",    "heron", "measure", "depth",  "station", "flow",
                                 "morning", "field", "notes",   "water"};
  std::string out;
  for (int i = 0; i < n; ++i) {
    out += kWords[(i * 7 + seed * 13) % 16];
    out += (i % 17 == 16) ? ". " : " ";
  }
  return out;
}

std::string generate(const std::filesystem::path& dir) {
  std::ofstream(dir / "pic.png", std::ios::binary).write(reinterpret_cast<const char*>(kPng), sizeof kPng);
  std::ostringstream md;
  for (int page = 0; page < 300; ++page) {
    md << "# Page " << page + 1 << "\n\n";
    for (int p = 0; p < 4; ++p)
      md << words(110, page * 4 + p) << "\n\n";
    if (page % 2 == 0)
      md << "The flow is $Q_" << page << " = v \\cdot A + \\frac{x^2}{2}$ here.\n\n";
    if (page % 3 == 0)
      md << "![Station picture " << page << "](pic.png)\n\n";
    if (page % 4 == 0) {
      md << "| Station | Depth | Flow | Notes |\n|---|---:|---:|---|\n";
      for (int r = 0; r < 8; ++r)
        md << "| S" << r << " | " << r * 1.5 << " | " << r * 3 << " | " << words(4, r) << " |\n";
      md << "\n";
    }
  }
  std::ofstream(dir / "long.md") << md.str();
  const std::string cmd = "cd '" + dir.string() + "' && pandoc long.md -o long.docx";
  if (bench::time_command(cmd) < 0)
    return {};
  return (dir / "long.docx").string();
}

}  // namespace

int main(int argc, char** argv) {
  char tmpl[] = "/tmp/docx_open_bench.XXXXXX";
  const char* made = mkdtemp(tmpl);
  if (!made)
    return 1;
  const std::filesystem::path dir = made;
  std::string file = argc > 1 ? argv[1] : generate(dir);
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
