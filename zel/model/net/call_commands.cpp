// The people group's handlers of calls: the call history, starting, answering, inviting and ending calls.
#include "zel/model/net/people_handlers.h"

namespace zel_model::net::cmd::people {

Outcome PeopleHandlers::operator()(c::LoadCalls& k) const {
  return query<std::vector<zel_model::CallRecord>>(
      url("/api/calls" + suffix("filter", k.filter)), [&](auto calls) {
        return Outcome{NetEvent{ev::CallHistory{std::move(calls), k.filter}}};
      });
}

Outcome PeopleHandlers::operator()(c::CallSpace& k) const {
  return action_read(url("/api/spaces/" + std::to_string(k.space) + "/call"), object({{"kind", k.kind}}),
                     [](const json::Value& v) -> Outcome {
                       const auto* address = member(v, "url");
                       if (!address || !address->as_string())
                         return {};
                       return NetEvent{call_joined_event(v, *address->as_string())};
                     });
}

Outcome PeopleHandlers::operator()(c::SetCallPresence& k) const {
  return action(url("/api/calls/" + std::to_string(k.call) + "/presence"), object({{"here", k.here}}));
}

Outcome PeopleHandlers::operator()(c::DeclineCall& k) const {
  return action(url("/api/calls/" + std::to_string(k.call) + "/decline"), object());
}

Outcome PeopleHandlers::operator()(c::InviteToCall& k) const {
  return action(url("/api/calls/" + std::to_string(k.call) + "/invite"), object({{"person", k.person}}));
}

Outcome PeopleHandlers::operator()(c::EndThreadCall& k) const {
  return action(url("/api/threads/" + std::to_string(k.thread) + "/call"), object({{"end", true}}));
}

Outcome PeopleHandlers::operator()(c::CallPerson& k) const {
  auto direct =
      transfer::post_json(context, url("/api/direct"), object({{"with", k.person}, {"domain", k.domain}}));
  if (!direct)
    return Failure{direct.error()};
  auto value = transfer::read_reply<json::Value>(*direct);
  if (!value)
    return Failure{value.error()};
  auto space = integer(*value, "space");
  if (!space)
    return Failure{std::string(core_i18n::tr("chat se nepodařilo otevřít"))};
  auto call = transfer::post_json(context, url("/api/spaces/" + std::to_string(*space) + "/call"),
                                  object({{"kind", k.kind}}));
  if (!call)
    return Failure{call.error()};
  if (auto opening = read_call_opening(*call))
    return NetEvent{std::move(*opening)};
  return {};
}

}  // namespace zel_model::net::cmd::people
