#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/record.h"
#include "zel/model/guest.h"

namespace zel_model {

// A meeting of the agenda.
struct Meeting {
  std::int64_t id = 0;
  std::string title;
  std::string with;
  std::string email;
  std::string slug;
  std::int64_t start = 0;
  std::int64_t end = 0;
  std::string place_kind;  // "text", "address", "phone" show the place
  std::string place;
  bool is_call = false;
  bool cancelled = false;
  std::optional<std::string> staff;
  std::vector<Guest> attendees;

  friend bool operator==(const Meeting&, const Meeting&) = default;
};

// The user's calendar agenda. `state`: "ok", "off", "unlinked" (see `where`), "trouble" (see
// `why`); any other text is held unchanged.
struct Agenda {
  std::string state;
  std::vector<Meeting> meetings;
  std::string where;
  std::string why;

  friend bool operator==(const Agenda&, const Agenda&) = default;
};

struct Span {
  std::int64_t start = 0;
  std::int64_t end = 0;

  friend bool operator==(const Span&, const Span&) = default;
};

// The busy periods of one person asked about.
struct BusyOf {
  std::int64_t id = 0;
  std::vector<Span> busy;

  friend bool operator==(const BusyOf&, const BusyOf&) = default;
};

// An invitee of a calendar occurrence: a known person with an `id`, or an e-mail address.
struct Invitee {
  std::optional<std::int64_t> id;
  std::string name;
  std::string email;
  std::string answer;  // "accepted", "tentative", "declined"; anything else is no reply

  friend bool operator==(const Invitee&, const Invitee&) = default;
};

}  // namespace zel_model

template <>
const json::Record<zel_model::Meeting>& json::describe<zel_model::Meeting>();
template <>
const json::Record<zel_model::Agenda>& json::describe<zel_model::Agenda>();
template <>
const json::Record<zel_model::Span>& json::describe<zel_model::Span>();
template <>
const json::Record<zel_model::BusyOf>& json::describe<zel_model::BusyOf>();
template <>
const json::Record<zel_model::Invitee>& json::describe<zel_model::Invitee>();
