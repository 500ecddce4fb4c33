#include "core/telemetry/clock.h"

#include <fmt/format.h>

namespace core_telemetry {
namespace {

struct Civil {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

Civil civil(std::int64_t days) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{days}}};
  return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day())};
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::optional<unsigned> digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size())
    return std::nullopt;
  unsigned value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return std::nullopt;
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

}  // namespace

TimePoint system_now() {
  return std::chrono::system_clock::now();
}

std::int64_t unix_seconds(TimePoint at) {
  return std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count();
}

std::int64_t day_number(TimePoint at) {
  return floor_div(unix_seconds(at), 86400);
}

std::string seconds_text(std::int64_t unix) {
  const auto days = floor_div(unix, 86400);
  const auto rest = unix - days * 86400;
  const auto c = civil(days);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", c.year, c.month, c.day, rest / 3600,
                     rest / 60 % 60, rest % 60);
}

std::string rfc3339_seconds(TimePoint at) {
  return seconds_text(unix_seconds(at)) + "Z";
}

std::string rfc3339_millis(TimePoint at) {
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(at.time_since_epoch()).count();
  return fmt::format("{}.{:03}Z", seconds_text(floor_div(ms, 1000)), ms - floor_div(ms, 1000) * 1000);
}

std::string date_text(TimePoint at) {
  return seconds_text(unix_seconds(at)).substr(0, 10);
}

std::string compact_text(TimePoint at) {
  const auto text = seconds_text(unix_seconds(at));
  return text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2) + "-" + text.substr(11, 2) +
         text.substr(14, 2) + text.substr(17, 2);
}

std::optional<std::int64_t> parse_date(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-')
    return std::nullopt;
  auto y = digits(text, 0, 4);
  auto m = digits(text, 5, 2);
  auto d = digits(text, 8, 2);
  if (!y || !m || !d)
    return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(static_cast<int>(*y)), std::chrono::month(*m),
                                        std::chrono::day(*d)};
  if (!ymd.ok())
    return std::nullopt;
  return std::chrono::sys_days(ymd).time_since_epoch().count();
}

std::optional<std::int64_t> parse_seconds_text(std::string_view text) {
  if (text.size() != 19 || text[10] != 'T' || text[13] != ':' || text[16] != ':')
    return std::nullopt;
  auto days = parse_date(text.substr(0, 10));
  auto h = digits(text, 11, 2);
  auto mi = digits(text, 14, 2);
  auto s = digits(text, 17, 2);
  if (!days || !h || !mi || !s || *h > 23 || *mi > 59 || *s > 60)
    return std::nullopt;
  return *days * 86400 + *h * 3600 + *mi * 60 + *s;
}

}  // namespace core_telemetry
