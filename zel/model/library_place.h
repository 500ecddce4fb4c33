// Where spaces and teams keep their files on the files service.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"

namespace zel_model {

// The reply to GET "/api/spaces/{}/library".
struct Placed {
  std::string library;
  std::string folder;

  friend bool operator==(const Placed&, const Placed&) = default;
};

// One library the user can reach.
struct Reach {
  std::int64_t space = 0;            // the library's items are filed under this space
  std::optional<std::int64_t> team;  // the owning team; a team's library is the first that names it
  std::string name;
  bool private_ = false;
  std::string domain;
  std::string library;

  friend bool operator==(const Reach&, const Reach&) = default;
};

// The reply to GET "/api/libraries".
struct Reached {
  std::vector<Reach> libraries;

  friend bool operator==(const Reached&, const Reached&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Placed>& json::describe<zel_model::Placed>();
template <>
const json::Record<zel_model::Reach>& json::describe<zel_model::Reach>();
template <>
const json::Record<zel_model::Reached>& json::describe<zel_model::Reached>();
