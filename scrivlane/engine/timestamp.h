#pragma once
// Revision dates: UTC timestamps as "1970-01-01T00:00:00Z".

#include <cstdint>
#include <string>

namespace scrivlane_engine {

std::string format_utc_timestamp(std::uint64_t seconds);
// The precise system clock, whole seconds (0 for a clock before 1970).
std::string now_utc_timestamp();

}  // namespace scrivlane_engine
