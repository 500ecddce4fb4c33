#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/who.h"

namespace zel_model {

struct PollOption {
  std::string text;
  std::uint64_t count = 0;
  std::vector<Who> who;

  friend bool operator==(const PollOption&, const PollOption&) = default;
};

struct PollCard {
  std::int64_t id = 0;
  std::string question;
  bool multiple = false;
  bool closed = false;
  Who author;
  bool may_close = false;
  std::vector<PollOption> options;
  std::uint64_t voters = 0;
  std::vector<std::uint64_t> chosen;  // positions in `options`

  friend bool operator==(const PollCard&, const PollCard&) = default;
};

// `status`: "invited", "playing", "declined"; any other word is a game that has ended.
// Seat 2 is the guest's.
struct GameCard {
  std::int64_t id = 0;
  std::string kind;
  std::string title;
  std::string status;
  Who host;
  Who guest;
  std::optional<std::uint8_t> seat;

  friend bool operator==(const GameCard&, const GameCard&) = default;
};

// The counts of a meeting's invitees by answer.
struct Tally {
  std::uint64_t accepted = 0;
  std::uint64_t tentative = 0;
  std::uint64_t declined = 0;
  std::uint64_t none = 0;

  friend bool operator==(const Tally&, const Tally&) = default;
};

struct MeetingCard {
  std::int64_t id = 0;
  std::string title;
  std::int64_t start = 0;
  std::int64_t end = 0;  // exclusive for an all-day meeting
  bool all_day = false;
  std::string repeat;  // "none", "daily", "weekdays", "weekly", "monthly"
  bool online = false;
  bool cancelled = false;
  Who organizer;
  bool mine = false;
  std::string answer;
  Tally tally;

  friend bool operator==(const MeetingCard&, const MeetingCard&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::PollOption>& json::describe<zel_model::PollOption>();
template <>
const json::Record<zel_model::PollCard>& json::describe<zel_model::PollCard>();
template <>
const json::Record<zel_model::GameCard>& json::describe<zel_model::GameCard>();
template <>
const json::Record<zel_model::Tally>& json::describe<zel_model::Tally>();
template <>
const json::Record<zel_model::MeetingCard>& json::describe<zel_model::MeetingCard>();
