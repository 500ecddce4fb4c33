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

std::expected<std::filesystem::path, std::string> private_local_root() {
  if (auto local = local_app_data())
    return *local;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
    return std::filesystem::path(runtime);
  return std::unexpected(std::string(
      "no private folder for local state: HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR are all unset"));
}

std::expected<std::filesystem::path, std::string> standin_root() {
  auto root = private_local_root();
  if (!root)
    return root;
  return *root / "suite";
}

std::expected<std::filesystem::path, std::string> standin_folder(std::string_view name) {
  auto root = standin_root();
  if (!root)
    return root;
  return *root / name;
}

std::filesystem::path config_dir(std::string_view name) {
  if (auto config = app_data())
    return *config / name;
  std::error_code ec;
  return std::filesystem::temp_directory_path(ec) / name;
}

}  // namespace platform
