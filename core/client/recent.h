#pragma once

// One file of the files service's recent list, of its search hits and of the files tab of the
// search: the one record all three read.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "lib/json/record.h"
#include "lib/json/value.h"

namespace core_client::files {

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
  bool operator==(const Recent&) const = default;

  static std::expected<Recent, std::string> from_value(const json::Value& value);
};

}  // namespace core_client::files

template <>
const json::Record<core_client::files::Recent>& json::describe<core_client::files::Recent>();
