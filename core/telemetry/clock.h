#pragma once

// UTC time texts of the journal and the records, and the clock telemetry reads
// (replaceable, so that day changes can be tested).

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace core_telemetry {

using TimePoint = std::chrono::system_clock::time_point;
using Clock = std::function<TimePoint()>;

TimePoint system_now();

// "2026-12-16T09:05:03.123Z"
std::string rfc3339_millis(TimePoint at);
// "2026-12-16T09:05:03Z"
std::string rfc3339_seconds(TimePoint at);
// "2026-12-16T09:05:03", the form journal look-ups compare against.
std::string seconds_text(std::int64_t unix_seconds);
// "2026-12-16"
std::string date_text(TimePoint at);
// "20261216-090503"
std::string compact_text(TimePoint at);

// Days since 1970-01-01 of a "%Y-%m-%d" text that names a real date.
std::optional<std::int64_t> parse_date(std::string_view text);
// Unix seconds of a "%Y-%m-%dT%H:%M:%S" text.
std::optional<std::int64_t> parse_seconds_text(std::string_view text);

std::int64_t unix_seconds(TimePoint at);
std::int64_t day_number(TimePoint at);

}  // namespace core_telemetry
