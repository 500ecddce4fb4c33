#include "scrivlane/engine/timestamp.h"

#include <fmt/format.h>
#include <chrono>

namespace scrivlane_engine {
namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian), for day counts of at most one
// 400-year cycle past the era used below.
void civil_from_days(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  if (m <= 2)
    ++y;
}

}  // namespace

std::string format_utc_timestamp(std::uint64_t seconds) {
  constexpr std::uint64_t kLimit = 185'480'451'503'999ull;
  constexpr std::uint64_t kCycle = 12'622'780'800ull;
  std::uint64_t extra_years = 0;
  if (seconds > kLimit) {
    const std::uint64_t cycles = (seconds - kLimit + kCycle - 1) / kCycle;
    seconds -= cycles * kCycle;
    extra_years = cycles * 400;
  }
  const std::uint64_t time = seconds % 86400;
  std::int64_t y = 0;
  unsigned m = 0, d = 0;
  civil_from_days(static_cast<std::int64_t>(seconds / 86400), y, m, d);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", static_cast<std::uint64_t>(y) + extra_years, m,
                     d, time / 3600, time / 60 % 60, time % 60);
}

std::string now_utc_timestamp() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  return format_utc_timestamp(secs < 0 ? 0 : static_cast<std::uint64_t>(secs));
}

}  // namespace scrivlane_engine
