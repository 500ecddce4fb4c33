#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lib/json/value.h"

namespace test_service {

// One whole JSON text as a value tree; nothing when it is not JSON.
std::optional<json::Value> parse_json(std::string_view text);
// Compact JSON, members in their order.
std::string to_json(const json::Value& value);
// A string member of an object, or nothing.
std::optional<std::string> string_member(const json::Value& value, std::string_view key);

}  // namespace test_service
