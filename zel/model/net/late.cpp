#include "zel/model/net/late.h"

#include "core/i18n/i18n.h"
#include "lib/base/check.h"
#include "lib/json/json.h"
#include "zel/model/net/drive_places.h"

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

namespace zel_model::net::cmd {
namespace {

namespace c = command;
namespace ev = event;

json::Value object(std::initializer_list<std::pair<std::string_view, json::Value>> members = {}) {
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

const json::Value* member(const json::Value& value, std::string_view key) {
  return value.is_object() ? value.find(key) : nullptr;
}

std::optional<std::int64_t> integer(const json::Value& value, std::string_view key) {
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

struct Late {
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

  Outcome operator()(c::SetQuietHours& k) const {
    auto from = k.period ? std::optional<std::int64_t>(k.period->from) : std::nullopt;
    auto to = k.period ? std::optional<std::int64_t>(k.period->to) : std::nullopt;
    return action(url("/api/quiet"), object({{"from", optional(from)}, {"to", optional(to)}}),
                  NetEvent{ev::Done{}});
  }
  Outcome operator()(c::LinkFile& k) const {
    return action_read(
        url("/api/files/" + std::to_string(k.file) + "/link"), object(), [](const json::Value& v) {
          const auto* link = member(v, "link");
          return Outcome{
              NetEvent{ev::FileLink{link && link->as_string() ? *link->as_string() : std::string()}}};
        });
  }
  Outcome operator()(c::ReadDomain& k) const {
    return action(url("/api/domains/" + std::to_string(k.domain) + "/read-all"), object(),
                  NetEvent{ev::Done{}});
  }
  Outcome operator()(c::LoadActivity& k) const {
    return query<zel_model::Activity>(url("/api/activity" + suffix("filter", k.filter)), [&](auto activity) {
      return Outcome{NetEvent{ev::Activity{std::move(activity), k.filter}}};
    });
  }
  Outcome operator()(c::MarkActivityRead& k) const {
    auto body = k.item ? object({{"kind", k.item->kind}, {"id", k.item->id}}) : object({{"all", true}});
    return action(url("/api/activity/read"), body);
  }
  Outcome operator()(c::LoadCalls& k) const {
    return query<std::vector<zel_model::CallRecord>>(
        url("/api/calls" + suffix("filter", k.filter)), [&](auto calls) {
          return Outcome{NetEvent{ev::CallHistory{std::move(calls), k.filter}}};
        });
  }
  Outcome operator()(c::PinSpace& k) const {
    return action(url("/api/spaces/" + std::to_string(k.space) + "/pin"), object({{"on", k.on}}),
                  NetEvent{ev::Done{}});
  }
  Outcome operator()(c::HideSpace& k) const {
    return action(url("/api/spaces/" + std::to_string(k.space) + "/hide"), object({{"on", k.on}}),
                  NetEvent{ev::Done{}});
  }
  Outcome operator()(c::CallSpace& k) const {
    return action_read(url("/api/spaces/" + std::to_string(k.space) + "/call"), object({{"kind", k.kind}}),
                       [](const json::Value& v) -> Outcome {
                         const auto* address = member(v, "url");
                         if (!address || !address->as_string())
                           return {};
                         return NetEvent{call_joined_event(v, *address->as_string())};
                       });
  }
  Outcome operator()(c::SetCallPresence& k) const {
    return action(url("/api/calls/" + std::to_string(k.call) + "/presence"), object({{"here", k.here}}));
  }
  Outcome operator()(c::DeclineCall& k) const {
    return action(url("/api/calls/" + std::to_string(k.call) + "/decline"), object());
  }
  Outcome operator()(c::InviteToCall& k) const {
    return action(url("/api/calls/" + std::to_string(k.call) + "/invite"), object({{"person", k.person}}));
  }
  Outcome operator()(c::EndThreadCall& k) const {
    return action(url("/api/threads/" + std::to_string(k.thread) + "/call"), object({{"end", true}}));
  }
  Outcome agenda() const {
    return query<zel_model::Agenda>(url("/api/agenda?who=" + who_query()), [](auto agenda) {
      return Outcome{NetEvent{ev::Agenda{std::move(agenda)}}};
    });
  }
  Outcome operator()(c::LoadAgenda&) const { return agenda(); }
  Outcome operator()(c::LoadWeather&) const {
    return query<json::Value>(url("/api/weather?who=" + who_query()), [](json::Value reply) -> Outcome {
      const auto* sky = member(reply, "sky");
      if (!sky || !json::from_value<Sky>(*sky))
        return {};
      return NetEvent{weather_event(*sky)};
    });
  }
  Outcome operator()(c::SetCalendarKey& k) const {
    auto set = transfer::post_json(context, url("/api/calendar/key"), object({{"key", k.key}}));
    if (!set)
      return Failure{set.error()};
    return agenda();
  }
  Outcome operator()(c::LoadBookingKinds&) const {
    return query<json::Value>(
        url("/api/calendar/kinds?who=" + who_query()), [](json::Value reply) -> Outcome {
          auto kinds = read_member<std::vector<Kind>>(reply, "kinds").value_or(std::vector<Kind>{});
          auto staff = read_member<std::vector<Colleague>>(reply, "staff").value_or(std::vector<Colleague>{});
          return NetEvent{ev::BookingKinds{as_value(kinds), as_value(staff)}};
        });
  }
  Outcome operator()(c::LoadSlots& k) const {
    auto address = url("/api/calendar/slots?who=" + who_query() + "&slug=" + percent_encode(k.slug) +
                       "&from=" + k.from + "&to=" + k.to);
    return query<json::Value>(std::move(address), [](json::Value reply) -> Outcome {
      return NetEvent{ev::Slots{
          read_member<std::vector<std::string>>(reply, "slots").value_or(std::vector<std::string>{})}};
    });
  }
  Outcome operator()(c::Book& k) const {
    return action(
        url("/api/calendar/book"),
        object(
            {{"slug", k.slug}, {"start", k.start}, {"name", k.name}, {"email", k.email}, {"note", k.note}}),
        NetEvent{ev::BookingChanged{}});
  }
  Outcome operator()(c::MoveBooking& k) const {
    return action(url("/api/calendar/" + std::to_string(k.booking) + "/move"), object({{"start", k.start}}),
                  NetEvent{ev::BookingChanged{}});
  }
  Outcome operator()(c::CancelBooking& k) const {
    return action(url("/api/calendar/" + std::to_string(k.booking) + "/cancel"), object(),
                  NetEvent{ev::BookingChanged{}});
  }
  Outcome operator()(c::HandOverBooking& k) const {
    return action(url("/api/calendar/" + std::to_string(k.booking) + "/hand-over"),
                  object({{"staff_id", optional(k.staff)},
                          {"start", optional(k.start)},
                          {"minutes", optional(k.minutes)}}),
                  NetEvent{ev::BookingChanged{}});
  }
  Outcome operator()(c::InviteToBooking& k) const {
    return action(url("/api/calendar/" + std::to_string(k.booking) + "/invite"),
                  object({{"email", k.email}, {"name", k.name}, {"remove", k.remove}}),
                  NetEvent{ev::BookingChanged{}});
  }
  Outcome operator()(c::LoadPersonCard& k) const {
    return query<zel_model::Card>(url("/api/people/" + std::to_string(k.person) + "/card"), [](auto card) {
      return Outcome{NetEvent{ev::PersonCard{std::move(card)}}};
    });
  }
  Outcome operator()(c::SetClockOffset& k) const {
    return action(url("/api/clock"), object({{"offset", k.offset}}));
  }
  Outcome operator()(c::LoadMessageHistory& k) const {
    return query<std::vector<zel_model::Version>>(
        url("/api/messages/" + std::to_string(k.message) + "/history"), [&](auto versions) {
          return Outcome{NetEvent{ev::MessageHistory{std::move(versions), k.message}}};
        });
  }
  Outcome operator()(c::LoadMeetings&) const {
    return query<std::vector<zel_model::Occurrence>>(url("/api/meetings"), [](auto meetings) {
      return Outcome{NetEvent{ev::Meetings{std::move(meetings)}}};
    });
  }
  Outcome operator()(c::LoadFreeBusy& k) const {
    std::string people;
    for (std::size_t i = 0; i < k.people.size(); ++i)
      people += (i ? "," : "") + std::to_string(k.people[i]);
    return query<std::vector<zel_model::BusyOf>>(
        url("/api/freebusy?people=" + people + "&from=" + std::to_string(k.from) +
            "&to=" + std::to_string(k.to)),
        [](auto busy) { return Outcome{NetEvent{ev::FreeBusy{std::move(busy)}}}; });
  }
  Outcome operator()(c::CreateMeeting& k) const {
    return action(url("/api/meetings"), k.meeting, NetEvent{ev::MeetingsChanged{}});
  }
  Outcome operator()(c::UpdateMeeting& k) const {
    return action(url("/api/meetings/" + std::to_string(k.meeting_id)), k.meeting,
                  NetEvent{ev::MeetingsChanged{}}, true);
  }
  Outcome operator()(c::AnswerMeeting& k) const {
    return action(url("/api/meetings/" + std::to_string(k.meeting) + "/answer"),
                  object({{"answer", k.answer}, {"occurrence", optional(k.occurrence)}}),
                  NetEvent{ev::MeetingsChanged{}});
  }
  Outcome operator()(c::CancelMeeting& k) const {
    return action(url("/api/meetings/" + std::to_string(k.meeting) + "/cancel"),
                  object({{"occurrence", optional(k.occurrence)}}), NetEvent{ev::MeetingsChanged{}});
  }
  Outcome operator()(c::JoinMeeting& k) const {
    auto reply =
        transfer::post_json(context, url("/api/meetings/" + std::to_string(k.meeting) + "/join"), object());
    if (!reply)
      return Failure{reply.error()};
    if (auto opening = read_call_opening(*reply))
      return NetEvent{std::move(*opening)};
    return {};
  }
  Outcome operator()(c::CallPerson& k) const {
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
  Outcome operator()(c::SearchTabbed& k) const {
    const auto& q = k.query;
    std::string address = url("/api/search?tab=" + q.tab + "&q=" + percent_encode(q.text));
    if (q.from)
      address += "&from=" + percent_encode(*q.from);
    if (q.space)
      address += "&space=" + std::to_string(*q.space);
    if (q.after)
      address += "&after=" + std::to_string(*q.after);
    if (q.files)
      address += "&files=true";
    if (q.mentions)
      address += "&mentions=true";
    auto found = [&](json::Value value) {
      return Outcome{NetEvent{ev::SearchPageResults{q, std::move(value)}}};
    };
    if (q.tab == "people") {
      return query<std::vector<zel_model::Person>>(address,
                                                   [&](auto people) { return found(as_value(people)); });
    }
    if (q.tab == "places") {
      return query<std::vector<zel_model::Place>>(address,
                                                  [&](auto places) { return found(as_value(places)); });
    }
    if (q.tab == "files") {
      return query<zel_model::FileHits>(address, [&](auto hits) {
        return found(as_value(drive::search_reachable(context, base, q.text, std::move(hits), state)));
      });
    }
    return query<std::vector<zel_model::Hit>>(address, [&](auto hits) { return found(as_value(hits)); });
  }
};

}  // namespace

Outcome run_people_command(const NetContext& context,
                           std::string_view base,
                           std::string_view who,
                           GroupCommand<HandlerGroup::People> command,
                           WorkerState& state) {
  return std::visit(Late{context, base, who, state}, command);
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
