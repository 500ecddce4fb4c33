#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "scrivlane/fonts/fontdb.h"

// Fonts come from Debian's font packages (scripts/deps/fonts.txt) installed on the machine.
namespace fonts_test {

inline const std::filesystem::path kDebianFonts = "/usr/share/fonts";
inline const std::filesystem::path kTexFonts = "/usr/share/texmf/fonts/opentype";

inline std::string read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A database over the Debian font folders, as the system catalogue would see them.
inline std::unique_ptr<scrivlane_fonts::fontdb::FontDb> debian_db() {
  return std::make_unique<scrivlane_fonts::fontdb::FontDb>(
      std::vector<std::filesystem::path>{kDebianFonts, kTexFonts});
}

// One shared database for the read-only tables (its catalogue is scanned once).
inline scrivlane_fonts::fontdb::FontDb& shared_db() {
  static auto* db = debian_db().release();
  return *db;
}

}  // namespace fonts_test
