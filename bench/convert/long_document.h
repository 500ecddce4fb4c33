#pragma once
// The generated 300-page document of the OOXML benchmarks: pandoc makes it from Markdown with
// headings, paragraphs, equations, pictures and tables. Also the set-up the benchmarks share: their
// working folder, the document they measure, medians and the LibreOffice peer's command line.

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/timing/timing.h"

namespace bench {

// A 4x4 red PNG.
inline const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x04, 0x08, 0x02, 0x00, 0x00, 0x00, 0x26,
    0x93, 0x09, 0x29, 0x00, 0x00, 0x00, 0x13, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x47, 0x0c, 0xa8, 0x02, 0x46, 0x06, 0x00, 0x9b, 0x5c, 0x0f, 0xf1, 0x9d,
    0x9a, 0x28, 0xb7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

inline std::string words(int n, int seed) {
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

// The document's path, or empty when pandoc is missing.
inline std::string generate_long_docx(const std::filesystem::path& dir) {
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

// A benchmark's working folder, removed when the benchmark ends, and the document it measures.
struct LongDocument {
  std::filesystem::path dir;
  std::string file, bytes;
  LongDocument() = default;
  LongDocument(const LongDocument&) = delete;
  LongDocument& operator=(const LongDocument&) = delete;
  ~LongDocument() {
    if (!dir.empty())
      std::filesystem::remove_all(dir);
  }
};

// The file named on the command line, else the generated document, in a fresh working folder named
// after the benchmark; none (with the reason printed) when there is nothing to measure.
inline std::unique_ptr<LongDocument> long_document(const char* bench_name, int argc, char** argv) {
  std::string tmpl = "/tmp/" + std::string(bench_name) + ".XXXXXX";
  if (!mkdtemp(tmpl.data())) {
    std::printf("no working folder could be made under /tmp: nothing to measure\n");
    return nullptr;
  }
  auto doc = std::make_unique<LongDocument>();
  doc->dir = tmpl;
  doc->file = argc > 1 ? argv[1] : generate_long_docx(doc->dir);
  if (doc->file.empty()) {
    std::printf("pandoc is not installed and no file was given: nothing to measure\n");
    return nullptr;
  }
  std::ifstream in(doc->file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  doc->bytes = s.str();
  return doc;
}

inline double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// LibreOffice headless converting the file into `format` inside the working folder, with a profile
// of its own there; none when LibreOffice is not installed.
inline std::optional<std::string> peer_command(const LongDocument& doc, const std::string& format) {
  if (time_command("command -v soffice >/dev/null 2>&1") < 0) {
    std::printf("LibreOffice is not installed: no peer figure\n");
    return std::nullopt;
  }
  return "soffice -env:UserInstallation=file://" + doc.dir.string() + "/profile --headless --convert-to " +
         format + " --outdir '" + doc.dir.string() + "/out' '" + doc.file + "' >/dev/null 2>&1";
}

}  // namespace bench
