#pragma once
// The generated 300-page document of the OOXML benchmarks: pandoc makes it from Markdown with
// headings, paragraphs, equations, pictures and tables.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

}  // namespace bench
