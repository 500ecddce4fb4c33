#include "zel/app/ui/state/search.h"

#include <chrono>

#include "core/search/search.h"

namespace zel_app::ui::state {

namespace {

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(kBlank) - first + 1);
}

void collect(const zel_model::Msg& message, std::string_view folded, std::vector<std::int64_t>& out) {
  if (!message.deleted && core_search::fold_keep_case(message.body).find(folded) != std::string::npos)
    out.push_back(message.id);
}

}  // namespace

std::vector<std::int64_t> find_hits(std::span<const zel_model::Msg> messages, std::string_view query) {
  const std::string folded = core_search::fold_keep_case(trimmed(query));
  std::vector<std::int64_t> out;
  if (folded.empty())
    return out;
  for (const auto& message : messages) {
    collect(message, folded, out);
    for (const auto& reply : message.tail)
      collect(reply, folded, out);
  }
  return out;
}

std::string result_space_title(const zel_model::Hit& hit) {
  if (hit.chat)
    return hit.space_name;
  if (!hit.subject)
    return "# " + hit.space_name;
  return "# " + hit.space_name + ", " + *hit.subject;
}

std::optional<std::int64_t> search_start(std::uint8_t when,
                                         std::int64_t now,
                                         std::int64_t utc_offset_minutes) {
  using namespace std::chrono;
  if (when < 1 || when > 3)
    return std::nullopt;
  const std::int64_t offset = utc_offset_minutes * 60;
  const sys_days today = floor<days>(sys_seconds(seconds(now + offset)));
  sys_days start = today;
  if (when == 2) {
    start = today - (weekday(today) - Monday);
  } else if (when == 3) {
    const year_month_day date(today);
    start = sys_days(date.year() / date.month() / 1);
  }
  return start.time_since_epoch().count() * std::int64_t{86400} - offset;
}

}  // namespace zel_app::ui::state
