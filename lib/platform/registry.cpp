#include "lib/platform/registry.h"

#include <map>
#include <mutex>

namespace platform {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, RegistryValue, std::less<>> values{
      {std::string(kWindowsVersionKey) + "\\CurrentMajorVersionNumber", std::uint32_t{10}},
      {std::string(kWindowsVersionKey) + "\\CurrentMinorVersionNumber", std::uint32_t{0}},
      {std::string(kWindowsVersionKey) + "\\CurrentBuildNumber", std::string("26100")},
  };
};

Registry& registry() {
  static Registry instance;
  return instance;
}

std::string path_of(std::string_view key, std::string_view name) {
  return std::string(key) + "\\" + std::string(name);
}

template <class T>
std::optional<T> read(std::string_view key, std::string_view name) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.values.find(path_of(key, name));
  if (it == r.values.end())
    return std::nullopt;
  if (const auto* value = std::get_if<T>(&it->second))
    return *value;
  return std::nullopt;
}

}  // namespace

std::optional<std::uint32_t> registry_dword(std::string_view key, std::string_view name) {
  return read<std::uint32_t>(key, name);
}

std::optional<std::string> registry_string(std::string_view key, std::string_view name) {
  return read<std::string>(key, name);
}

void set_registry_value(std::string_view key, std::string_view name, std::optional<RegistryValue> value) {
  auto& r = registry();
  std::lock_guard lock(r.mutex);
  if (value) {
    r.values[path_of(key, name)] = std::move(*value);
  } else {
    r.values.erase(path_of(key, name));
  }
}

}  // namespace platform
