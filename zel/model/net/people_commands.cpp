// The people group's handlers of people and places: quiet hours, the domain, person cards, the clock offset,
// message history, file links, pinned and hidden spaces.
#include "zel/model/net/people_handlers.h"

template <>
const json::Record<zel_model::net::SkyDay>& json::describe<zel_model::net::SkyDay>() {
  using T = zel_model::net::SkyDay;
  static const auto r = json::Record<T>("SkyDay")
                            .required("day", &T::day)
                            .required("what", &T::what)
                            .required("high", &T::high)
                            .required("low", &T::low);
  return r;
}
template <>
const json::Record<zel_model::net::Sky>& json::describe<zel_model::net::Sky>() {
  using T = zel_model::net::Sky;
  static const auto r = json::Record<T>("Sky").required("temp", &T::temp).defaulted("days", &T::days);
  return r;
}
template <>
const json::Record<zel_model::net::Kind>& json::describe<zel_model::net::Kind>() {
  using T = zel_model::net::Kind;
  static const auto r = json::Record<T>("Kind")
                            .required("slug", &T::slug)
                            .required("name", &T::name)
                            .required("minutes", &T::minutes);
  return r;
}
template <>
const json::Record<zel_model::net::Colleague>& json::describe<zel_model::net::Colleague>() {
  using T = zel_model::net::Colleague;
  static const auto r = json::Record<T>("Colleague").required("id", &T::id).required("name", &T::name);
  return r;
}

namespace zel_model::net::cmd::people {

Outcome PeopleHandlers::operator()(c::SetQuietHours& k) const {
  auto from = k.period ? std::optional<std::int64_t>(k.period->from) : std::nullopt;
  auto to = k.period ? std::optional<std::int64_t>(k.period->to) : std::nullopt;
  return action(url("/api/quiet"), object({{"from", optional(from)}, {"to", optional(to)}}),
                NetEvent{ev::Done{}});
}

Outcome PeopleHandlers::operator()(c::LinkFile& k) const {
  return action_read(
      url("/api/files/" + std::to_string(k.file) + "/link"), object(), [](const json::Value& v) {
        const auto* link = member(v, "link");
        return Outcome{
            NetEvent{ev::FileLink{link && link->as_string() ? *link->as_string() : std::string()}}};
      });
}

Outcome PeopleHandlers::operator()(c::ReadDomain& k) const {
  return action(url("/api/domains/" + std::to_string(k.domain) + "/read-all"), object(),
                NetEvent{ev::Done{}});
}

Outcome PeopleHandlers::operator()(c::PinSpace& k) const {
  return action(url("/api/spaces/" + std::to_string(k.space) + "/pin"), object({{"on", k.on}}),
                NetEvent{ev::Done{}});
}

Outcome PeopleHandlers::operator()(c::HideSpace& k) const {
  return action(url("/api/spaces/" + std::to_string(k.space) + "/hide"), object({{"on", k.on}}),
                NetEvent{ev::Done{}});
}

Outcome PeopleHandlers::operator()(c::LoadPersonCard& k) const {
  return query<zel_model::Card>(url("/api/people/" + std::to_string(k.person) + "/card"),
                                [](auto card) { return Outcome{NetEvent{ev::PersonCard{std::move(card)}}}; });
}

Outcome PeopleHandlers::operator()(c::SetClockOffset& k) const {
  return action(url("/api/clock"), object({{"offset", k.offset}}));
}

Outcome PeopleHandlers::operator()(c::LoadMessageHistory& k) const {
  return query<std::vector<zel_model::Version>>(
      url("/api/messages/" + std::to_string(k.message) + "/history"), [&](auto versions) {
        return Outcome{NetEvent{ev::MessageHistory{std::move(versions), k.message}}};
      });
}

}  // namespace zel_model::net::cmd::people

namespace zel_model::net::cmd {

using people::member;

Outcome run_people_command(const NetContext& context,
                           std::string_view base,
                           std::string_view who,
                           GroupCommand<HandlerGroup::People> command,
                           WorkerState& state) {
  return std::visit(people::PeopleHandlers{context, base, who, state}, command);
}

std::vector<std::string> json_texts(const json::Value::Array& values) {
  std::vector<std::string> out;
  for (const auto& value : values) {
    if (const auto* text = value.as_string())
      out.push_back(*text);
  }
  return out;
}

std::vector<std::string> nonempty_texts(std::string_view first, std::string_view second) {
  std::vector<std::string> out;
  for (auto text : {first, second}) {
    if (!text.empty())
      out.emplace_back(text);
  }
  return out;
}

std::optional<event::CallJoin> read_call_opening(std::string_view reply) {
  auto value = json::parse(reply);
  if (!value)
    return std::nullopt;
  const auto* address = member(*value, "url");
  if (!address || !address->as_string())
    return std::nullopt;
  return call_joined_event(*value, *address->as_string());
}

}  // namespace zel_model::net::cmd
