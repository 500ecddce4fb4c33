#pragma once

// The handler of the people group, shared by the files of its areas (people, activity, calls,
// calendar, meetings and search): the request helpers and the visitor whose members each area
// defines.

#include "zel/model/net/people.h"

#include "core/i18n/i18n.h"
#include "lib/base/check.h"
#include "lib/json/json.h"
#include "zel/model/net/drive_places.h"

namespace zel_model::net::cmd::people {

namespace c = command;
namespace ev = event;

inline json::Value object(std::initializer_list<std::pair<std::string_view, json::Value>> members = {}) {
  json::Value out = json::Value::object();
  for (auto& [key, value] : members)
    out[key] = value;
  return out;
}

template <class T>
json::Value optional(const std::optional<T>& value) {
  if (!value)
    return nullptr;
  return json::Value(*value);
}

inline const json::Value* member(const json::Value& value, std::string_view key) {
  return value.is_object() ? value.find(key) : nullptr;
}

inline std::optional<std::int64_t> integer(const json::Value& value, std::string_view key) {
  const auto* found = member(value, key);
  return found && found->is_integer() ? found->as_i64() : std::nullopt;
}

// The member read as T, or nothing when it is absent or does not read.
template <class T>
std::optional<T> read_member(const json::Value& value, std::string_view key) {
  const auto* found = member(value, key);
  if (!found)
    return std::nullopt;
  auto read = json::from_value<T>(*found);
  if (!read)
    return std::nullopt;
  return std::move(*read);
}

// A record's list as a JSON value, after it read (so the UI gets only what reads).
template <class T>
json::Value as_value(const T& records) {
  auto value = json::parse(json::write(records));
  return value ? std::move(*value) : json::Value::array();
}

struct PeopleHandlers {
  const NetContext& context;
  std::string_view base;
  std::string_view who;
  WorkerState& state;
  std::string url(std::string_view path) const { return std::string(base) + std::string(path); }
  std::string who_query() const { return percent_encode(who); }
  // GET, status, then the body read as T.
  template <class T, class Make>
  Outcome query(std::string address, Make make) const {
    auto reply = transfer::send(context, transfer::get_request(context, std::move(address)));
    if (!reply)
      return Failure{reply.error()};
    auto text = transfer::check_status(*reply);
    if (!text)
      return Failure{text.error()};
    auto read = transfer::read_reply<T>(*text);
    if (!read)
      return Failure{read.error()};
    return make(std::move(*read));
  }
  std::expected<std::string, std::string> put_json(std::string address, const json::Value& body) const {
    auto request = transfer::put_request(context, std::move(address));
    request.headers.push_back({"content-type", "application/json; charset=utf-8"});
    request.body = json::write(body);
    auto reply = transfer::send(context, std::move(request));
    if (!reply)
      return std::unexpected(reply.error());
    return transfer::check_status(*reply);
  }
  // POST (or PUT); the reply is dropped and the fixed event, if any, follows.
  Outcome action(std::string address,
                 const json::Value& body,
                 std::optional<NetEvent> done = {},
                 bool put = false) const {
    auto reply =
        put ? put_json(std::move(address), body) : transfer::post_json(context, std::move(address), body);
    if (!reply)
      return Failure{reply.error()};
    if (done)
      return std::move(*done);
    return {};
  }
  // POST, then the reply read as a generic value for the kind to pick from.
  template <class Pick>
  Outcome action_read(std::string address, const json::Value& body, Pick pick) const {
    auto reply = transfer::post_json(context, std::move(address), body);
    if (!reply)
      return Failure{reply.error()};
    auto value = transfer::read_reply<json::Value>(*reply);
    if (!value)
      return Failure{value.error()};
    return pick(*value);
  }
  static std::string suffix(std::string_view name, const std::optional<std::string>& value) {
    return value ? "?" + std::string(name) + "=" + *value : std::string();
  }
  Outcome operator()(c::SetQuietHours& k) const;
  Outcome operator()(c::LinkFile& k) const;
  Outcome operator()(c::ReadDomain& k) const;
  Outcome operator()(c::LoadActivity& k) const;
  Outcome operator()(c::MarkActivityRead& k) const;
  Outcome operator()(c::LoadCalls& k) const;
  Outcome operator()(c::PinSpace& k) const;
  Outcome operator()(c::HideSpace& k) const;
  Outcome operator()(c::CallSpace& k) const;
  Outcome operator()(c::SetCallPresence& k) const;
  Outcome operator()(c::DeclineCall& k) const;
  Outcome operator()(c::InviteToCall& k) const;
  Outcome operator()(c::EndThreadCall& k) const;
  Outcome agenda() const {
    return query<zel_model::Agenda>(url("/api/agenda?who=" + who_query()), [](auto agenda) {
      return Outcome{NetEvent{ev::Agenda{std::move(agenda)}}};
    });
  }
  Outcome operator()(c::LoadAgenda&) const;
  Outcome operator()(c::LoadWeather&) const;
  Outcome operator()(c::SetCalendarKey& k) const;
  Outcome operator()(c::LoadBookingKinds&) const;
  Outcome operator()(c::LoadSlots& k) const;
  Outcome operator()(c::Book& k) const;
  Outcome operator()(c::MoveBooking& k) const;
  Outcome operator()(c::CancelBooking& k) const;
  Outcome operator()(c::HandOverBooking& k) const;
  Outcome operator()(c::InviteToBooking& k) const;
  Outcome operator()(c::LoadPersonCard& k) const;
  Outcome operator()(c::SetClockOffset& k) const;
  Outcome operator()(c::LoadMessageHistory& k) const;
  Outcome operator()(c::LoadMeetings&) const;
  Outcome operator()(c::LoadFreeBusy& k) const;
  Outcome operator()(c::CreateMeeting& k) const;
  Outcome operator()(c::UpdateMeeting& k) const;
  Outcome operator()(c::AnswerMeeting& k) const;
  Outcome operator()(c::CancelMeeting& k) const;
  Outcome operator()(c::JoinMeeting& k) const;
  Outcome operator()(c::CallPerson& k) const;
  Outcome operator()(c::SearchTabbed& k) const;
};

}  // namespace zel_model::net::cmd::people
