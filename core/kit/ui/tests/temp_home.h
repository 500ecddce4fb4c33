#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace core_ui_test {

// A private configuration folder for one test (XDG_CONFIG_HOME), removed after it.
struct TempConfig {
  std::filesystem::path root;
  TempConfig() {
    root =
        std::filesystem::temp_directory_path() / ("core-ui-test-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(root);
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
  }
  ~TempConfig() {
    ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
};

}  // namespace core_ui_test
