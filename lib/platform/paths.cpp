#include "lib/platform/paths.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

std::optional<std::filesystem::path> xdg_folder(const char* variable, std::string_view home_relative) {
  if (const char* value = std::getenv(variable); value && *value)
    return std::filesystem::path(value);
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / std::filesystem::path(home_relative);
  return std::nullopt;
}

}  // namespace

std::optional<std::filesystem::path> app_data() {
  return xdg_folder("XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> local_app_data() {
  return xdg_folder("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path standin_root() {
  if (auto local = local_app_data())
    return *local / "suite";
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / "suite";
}

std::filesystem::path config_dir(std::string_view name) {
  if (auto config = app_data())
    return *config / name;
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / name;
}

}  // namespace platform
