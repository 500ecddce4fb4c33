#include "zel/model/net/release.h"

#include <cstdlib>
#include <mutex>

#include "lib/platform/paths.h"

namespace zel_model::release {
namespace {

struct Ring {
  std::mutex mutex;
  std::optional<std::string> value;
};

Ring& stored() {
  static Ring instance;
  return instance;
}

}  // namespace

void set_ring(std::string_view ring) {
  if (ring != "stable" && ring != "preview")
    return;
  std::lock_guard lock(stored().mutex);
  stored().value = std::string(ring);
}

std::optional<std::string> current_ring() {
  std::lock_guard lock(stored().mutex);
  return stored().value;
}

}  // namespace zel_model::release

namespace zel_model {
namespace {

std::filesystem::path home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home)
    return home;
  return {};
}

}  // namespace

std::filesystem::path data_dir(std::string_view product) {
  const auto root = platform::local_app_data().value_or(home_folder());
  return root / product / "update";
}

std::filesystem::path product_data_dir() {
  const auto update = data_dir("zel");
  if (update.has_parent_path())
    return update.parent_path();
  return home_folder();
}

}  // namespace zel_model
