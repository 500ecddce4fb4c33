// The people group's handlers of meetings: the list, free/busy, making, changing, answering, cancelling and
// joining.
#include "zel/model/net/people_handlers.h"

namespace zel_model::net::cmd::people {

Outcome PeopleHandlers::operator()(c::LoadMeetings&) const {
  return query<std::vector<zel_model::Occurrence>>(url("/api/meetings"), [](auto meetings) {
    return Outcome{NetEvent{ev::Meetings{std::move(meetings)}}};
  });
}

Outcome PeopleHandlers::operator()(c::LoadFreeBusy& k) const {
  std::string people;
  for (std::size_t i = 0; i < k.people.size(); ++i)
    people += (i ? "," : "") + std::to_string(k.people[i]);
  return query<std::vector<zel_model::BusyOf>>(
      url("/api/freebusy?people=" + people + "&from=" + std::to_string(k.from) +
          "&to=" + std::to_string(k.to)),
      [](auto busy) { return Outcome{NetEvent{ev::FreeBusy{std::move(busy)}}}; });
}

Outcome PeopleHandlers::operator()(c::CreateMeeting& k) const {
  return action(url("/api/meetings"), k.meeting, NetEvent{ev::MeetingsChanged{}});
}

Outcome PeopleHandlers::operator()(c::UpdateMeeting& k) const {
  return action(url("/api/meetings/" + std::to_string(k.meeting_id)), k.meeting,
                NetEvent{ev::MeetingsChanged{}}, true);
}

Outcome PeopleHandlers::operator()(c::AnswerMeeting& k) const {
  return action(url("/api/meetings/" + std::to_string(k.meeting) + "/answer"),
                object({{"answer", k.answer}, {"occurrence", optional(k.occurrence)}}),
                NetEvent{ev::MeetingsChanged{}});
}

Outcome PeopleHandlers::operator()(c::CancelMeeting& k) const {
  return action(url("/api/meetings/" + std::to_string(k.meeting) + "/cancel"),
                object({{"occurrence", optional(k.occurrence)}}), NetEvent{ev::MeetingsChanged{}});
}

Outcome PeopleHandlers::operator()(c::JoinMeeting& k) const {
  auto reply =
      transfer::post_json(context, url("/api/meetings/" + std::to_string(k.meeting) + "/join"), object());
  if (!reply)
    return Failure{reply.error()};
  if (auto opening = read_call_opening(*reply))
    return NetEvent{std::move(*opening)};
  return {};
}

}  // namespace zel_model::net::cmd::people
