#pragma once

#include <atomic>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

#include "core/i18n/i18n.h"

namespace core_i18n {

// Language codes here are interned, so they stay valid for the life of the process.
struct CatalogStore {
  std::shared_mutex lock;
  std::unordered_map<std::string_view, Catalog> catalogs;
  std::optional<std::string_view> chosen;
  std::optional<std::string_view> system;
  std::optional<std::string_view> fallback;
};

// Set once the first catalogue is merged; read without the lock.
extern std::atomic<bool> g_loaded;

CatalogStore& store();
std::optional<std::string_view> resolve_locked(const CatalogStore& s);

}  // namespace core_i18n
