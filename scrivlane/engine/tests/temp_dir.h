#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it.

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace scrivlane_engine::testing_support {

struct TempDir {
  TempDir() {
    std::string templ = (std::filesystem::temp_directory_path() / "scrivlane-engine-XXXXXX").string();
    path = std::filesystem::canonical(::mkdtemp(templ.data()));
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string at(std::string_view rel) const { return (path / rel).string(); }
  std::filesystem::path path;
};

}  // namespace scrivlane_engine::testing_support
