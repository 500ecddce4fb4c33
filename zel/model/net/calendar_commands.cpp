// The people group's handlers of the calendar: the agenda, the weather, the calendar key and booking.
#include "zel/model/net/people_handlers.h"

namespace zel_model::net::cmd::people {

Outcome PeopleHandlers::operator()(c::LoadAgenda&) const {
  return agenda();
}

Outcome PeopleHandlers::operator()(c::LoadWeather&) const {
  return query<json::Value>(url("/api/weather?who=" + who_query()), [](json::Value reply) -> Outcome {
    const auto* sky = member(reply, "sky");
    if (!sky || !json::from_value<Sky>(*sky))
      return {};
    return NetEvent{weather_event(*sky)};
  });
}

Outcome PeopleHandlers::operator()(c::SetCalendarKey& k) const {
  auto set = transfer::post_json(context, url("/api/calendar/key"), object({{"key", k.key}}));
  if (!set)
    return Failure{set.error()};
  return agenda();
}

Outcome PeopleHandlers::operator()(c::LoadBookingKinds&) const {
  return query<json::Value>(url("/api/calendar/kinds?who=" + who_query()), [](json::Value reply) -> Outcome {
    auto kinds = read_member<std::vector<Kind>>(reply, "kinds").value_or(std::vector<Kind>{});
    auto staff = read_member<std::vector<Colleague>>(reply, "staff").value_or(std::vector<Colleague>{});
    return NetEvent{ev::BookingKinds{as_value(kinds), as_value(staff)}};
  });
}

Outcome PeopleHandlers::operator()(c::LoadSlots& k) const {
  auto address = url("/api/calendar/slots?who=" + who_query() + "&slug=" + percent_encode(k.slug) +
                     "&from=" + k.from + "&to=" + k.to);
  return query<json::Value>(std::move(address), [](json::Value reply) -> Outcome {
    return NetEvent{ev::Slots{
        read_member<std::vector<std::string>>(reply, "slots").value_or(std::vector<std::string>{})}};
  });
}

Outcome PeopleHandlers::operator()(c::Book& k) const {
  return action(
      url("/api/calendar/book"),
      object({{"slug", k.slug}, {"start", k.start}, {"name", k.name}, {"email", k.email}, {"note", k.note}}),
      NetEvent{ev::BookingChanged{}});
}

Outcome PeopleHandlers::operator()(c::MoveBooking& k) const {
  return action(url("/api/calendar/" + std::to_string(k.booking) + "/move"), object({{"start", k.start}}),
                NetEvent{ev::BookingChanged{}});
}

Outcome PeopleHandlers::operator()(c::CancelBooking& k) const {
  return action(url("/api/calendar/" + std::to_string(k.booking) + "/cancel"), object(),
                NetEvent{ev::BookingChanged{}});
}

Outcome PeopleHandlers::operator()(c::HandOverBooking& k) const {
  return action(
      url("/api/calendar/" + std::to_string(k.booking) + "/hand-over"),
      object(
          {{"staff_id", optional(k.staff)}, {"start", optional(k.start)}, {"minutes", optional(k.minutes)}}),
      NetEvent{ev::BookingChanged{}});
}

Outcome PeopleHandlers::operator()(c::InviteToBooking& k) const {
  return action(url("/api/calendar/" + std::to_string(k.booking) + "/invite"),
                object({{"email", k.email}, {"name", k.name}, {"remove", k.remove}}),
                NetEvent{ev::BookingChanged{}});
}

}  // namespace zel_model::net::cmd::people
