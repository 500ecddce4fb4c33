#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/recent.h"
#include "zel/model/who.h"

namespace zel_model {

// A file shared in a conversation, as the files lists show it.
struct Filed {
  std::int64_t file = 0;
  std::string name;
  std::int64_t bytes = 0;
  std::string mime;
  std::int64_t thread = 0;
  Who author;
  std::int64_t at = 0;
  std::string space;
  std::int64_t space_id = 0;

  friend bool operator==(const Filed&, const Filed&) = default;
};

// The reply of a search on the files tab.
struct FileHits {
  std::vector<Recent> library;
  std::vector<Filed> attached;

  friend bool operator==(const FileHits&, const FileHits&) = default;
};

struct SyncDevice {
  std::string id;
  std::string name;
  std::optional<std::int64_t> enrolled;

  friend bool operator==(const SyncDevice&, const SyncDevice&) = default;
};

struct Devices {
  std::vector<SyncDevice> devices;

  friend bool operator==(const Devices&, const Devices&) = default;
};

// One earlier text of a message.
struct Version {
  std::string body;
  std::int64_t at = 0;

  friend bool operator==(const Version&, const Version&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Filed>& json::describe<zel_model::Filed>();
template <>
const json::Record<zel_model::FileHits>& json::describe<zel_model::FileHits>();
template <>
const json::Record<zel_model::SyncDevice>& json::describe<zel_model::SyncDevice>();
template <>
const json::Record<zel_model::Devices>& json::describe<zel_model::Devices>();
template <>
const json::Record<zel_model::Version>& json::describe<zel_model::Version>();
