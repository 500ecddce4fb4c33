// Moving calendar entries and meetings from the calendar views.
#include <algorithm>

#include "core/telemetry/clock.h"
#include "lib/json/json.h"
#include "zel/app/ui/state/zel.h"

namespace zel_app::ui::state {

namespace c = zel_model::net::command;

std::string rfc3339_utc_text(std::int64_t unix_seconds) {
  return core_telemetry::seconds_text(unix_seconds) + "Z";
}

std::int64_t agenda_key(const zel_model::Occurrence& meeting) {
  return -meeting.occurrence;
}

c::UpdateMeeting meeting_update_command(const zel_model::Occurrence& meeting,
                                        std::int64_t domain,
                                        std::int64_t start,
                                        std::int64_t end) {
  zel_model::Occurrence moved = meeting;
  moved.start = start;
  moved.end = end;
  auto value = json::parse(json::write(moved));
  json::Value body = value ? std::move(*value) : json::Value::object();
  body["domain"] = json::Value(static_cast<long long>(domain));
  return c::UpdateMeeting{meeting.meeting, std::move(body)};
}

void Zel::move_event(std::int64_t entry, std::int64_t start, ::ui::Context<Zel>& cx) {
  if (entry >= 0) {
    send(c::MoveBooking{entry, rfc3339_utc_text(start)});
    cx.notify();
    return;
  }
  auto found = std::find_if(meetings.begin(), meetings.end(),
                            [&](const zel_model::Occurrence& m) { return agenda_key(m) == entry; });
  if (found == meetings.end() || !found->mine)
    return;
  const zel_model::Occurrence meeting = *found;
  if (account && !account->domains.empty()) {
    std::int64_t domain = account->domains.front().id;
    if (current_domain && std::any_of(account->domains.begin(), account->domains.end(),
                                      [&](const zel_model::Domain& d) { return d.id == *current_domain; }))
      domain = *current_domain;
    send(meeting_update_command(meeting, domain, start, start + (meeting.end - meeting.start)));
  }
  cx.notify();
}

}  // namespace zel_app::ui::state
