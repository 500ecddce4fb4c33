#pragma once
// Fonts a document carries: the font files the kept font table points at, de-obfuscated.

#include <string>
#include <utility>
#include <vector>

#include "scrivlane/doc/doc.h"

namespace scrivlane_docx {

inline constexpr std::size_t kMaxEmbeddedFonts = 64;

struct EmbeddedFont {
  std::string family;
  std::string bytes;
};

// In the order of the font table, one entry per embedded style; never fails.
std::vector<EmbeddedFont> read_embedded_fonts(const scrivlane_doc::Document& doc);

}  // namespace scrivlane_docx
