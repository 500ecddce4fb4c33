#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lib/json/record.h"

namespace zel_model {

// A channel of an organisation as the browsing list shows it.
struct Channel {
  std::int64_t id = 0;
  std::string name;
  std::string topic;
  bool inside = false;
  std::int64_t members = 0;
  bool private_ = false;
  std::optional<std::int64_t> team;

  friend bool operator==(const Channel&, const Channel&) = default;
};

// An incoming hook of a space; its address is never part of the record.
struct Hook {
  std::int64_t id = 0;
  std::string name;

  friend bool operator==(const Hook&, const Hook&) = default;
};

struct OutHook {
  std::int64_t id = 0;
  std::string url;

  friend bool operator==(const OutHook&, const OutHook&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Channel>& json::describe<zel_model::Channel>();
template <>
const json::Record<zel_model::Hook>& json::describe<zel_model::Hook>();
template <>
const json::Record<zel_model::OutHook>& json::describe<zel_model::OutHook>();
