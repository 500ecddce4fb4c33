#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/client/recent.h"
#include "lib/json/record.h"

namespace zel_model {

// An item of the user's file libraries as the files tab of the search finds it: the files
// service's own record.
using Recent = core_client::files::Recent;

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
const json::Record<zel_model::Registered>& json::describe<zel_model::Registered>();
