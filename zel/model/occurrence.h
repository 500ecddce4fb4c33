#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/card.h"
#include "zel/model/meeting.h"
#include "zel/model/who.h"

namespace zel_model {

// One occurrence of a meeting in the user's calendar, with the series it belongs to.
struct Occurrence {
  std::int64_t meeting = 0;
  std::int64_t occurrence = 0;
  std::string series_title;
  std::string series_body;
  std::int64_t series_start = 0;
  std::int64_t series_end = 0;
  std::string title;
  std::string body;
  std::int64_t start = 0;
  std::int64_t end = 0;  // exclusive for an all-day occurrence
  bool all_day = false;
  std::string repeat;  // "none", "daily", "weekdays", "weekly", "monthly"
  Who organizer;
  bool mine = false;
  std::string answer;  // "accepted", "tentative", "declined"; anything else is not answered
  Tally tally;
  std::vector<Invitee> invitees;
  std::optional<std::int64_t> space;
  std::string space_name;
  std::optional<std::int64_t> thread;
  bool online = false;
  bool cancelled = false;
  std::optional<std::string> link;

  // The series fields describe a series only when they span some time.
  bool has_series() const { return series_start < series_end; }

  friend bool operator==(const Occurrence&, const Occurrence&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Occurrence>& json::describe<zel_model::Occurrence>();
