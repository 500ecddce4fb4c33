#pragma once
// Reading test files whole.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace scrivlane_docx::testing {

inline std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace scrivlane_docx::testing
