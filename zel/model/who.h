#pragma once

#include <cstdint>
#include <string>

#include "lib/json/record.h"

namespace zel_model {

// How every record names a person: messages, reactions, calls, files, meetings, polls, games,
// activity, feeds and settings all hold one, an optional one or a list of them.
struct Who {
  std::int64_t id = 0;
  std::string name;

  friend bool operator==(const Who&, const Who&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Who>& json::describe<zel_model::Who>();
