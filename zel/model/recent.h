#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lib/json/record.h"

namespace zel_model {

// An item of the user's file libraries as the files tab of the search finds it.
struct Recent {
  std::string id;
  std::string name;
  std::optional<std::int64_t> at;
  std::string by;
  std::string library;
  std::optional<std::int64_t> space;
  std::string folder;
  std::string place;
  std::optional<std::string> snippet;

  friend bool operator==(const Recent&, const Recent&) = default;
};

// A command that a thread's composer offers after "/".
struct Registered {
  std::string name;
  std::string takes;
  std::string what;
  bool ready = false;
  std::optional<std::string> why;

  friend bool operator==(const Registered&, const Registered&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Recent>& json::describe<zel_model::Recent>();
template <>
const json::Record<zel_model::Registered>& json::describe<zel_model::Registered>();
