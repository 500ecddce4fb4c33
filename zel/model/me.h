#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/settings.h"
#include "zel/model/team.h"

namespace zel_model {

// The signed-in user, the whole reply of "/api/me".
struct Me {
  std::int64_t id = 0;
  std::vector<Domain> domains;
  std::optional<std::int64_t> quiet_from;  // minutes after midnight; may run across midnight
  std::optional<std::int64_t> quiet_to;
  std::optional<std::string> plemun;  // base address of the calls site
  bool editor = false;
  std::optional<std::string> admin;  // base address of the administration site
  Settings settings = default_settings();

  friend bool operator==(const Me&, const Me&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Me>& json::describe<zel_model::Me>();
