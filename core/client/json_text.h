#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "lib/json/error.h"
#include "lib/json/value.h"

namespace core_client {

// One whole JSON text as a value tree (members in their order).
std::expected<json::Value, json::Error> parse_value(std::string_view text);
// Compact JSON, members in their order.
std::string to_text(const json::Value& value);

// A member that is a non-empty string, or nothing.
std::optional<std::string> text_member(const json::Value& value, std::string_view key);

// A whole-seconds RFC 3339 date-time ("2030-01-02T03:04:05Z", a fraction and an
// offset allowed) as Unix seconds; nothing for anything else.
std::optional<std::int64_t> parse_rfc3339(std::string_view text);

}  // namespace core_client
