#pragma once

// The handler of the people group: quiet hours, calendar and booking, meetings
// and free/busy, calls, search, person cards, activity, space settings, the
// clock offset, message history and file links.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/record.h"
#include "lib/json/value.h"
#include "zel/model/net/cmd.h"

namespace zel_model::net {

// The weather beside the agenda and the booking sheet's records, read out of
// members of a reply already parsed (object or positional array form).
struct SkyDay {
  std::string day;
  std::string what;
  double high = 0;
  double low = 0;
  bool operator==(const SkyDay&) const = default;
};
struct Sky {
  double temp = 0;
  std::vector<SkyDay> days;
  bool operator==(const Sky&) const = default;
};
struct Kind {
  std::string slug;
  std::string name;
  std::uint32_t minutes = 0;
  bool operator==(const Kind&) const = default;
};
struct Colleague {
  std::int64_t id = 0;
  std::string name;
  bool operator==(const Colleague&) const = default;
};

}  // namespace zel_model::net

namespace zel_model::net::cmd {

Outcome run_people_command(const NetContext& context,
                           std::string_view base,
                           std::string_view who,
                           GroupCommand<HandlerGroup::People> command,
                           WorkerState& state);

// The string elements of a JSON array, in order; other elements are skipped.
std::vector<std::string> json_texts(const json::Value::Array& values);
// The texts of the pair that are not empty, in their order.
std::vector<std::string> nonempty_texts(std::string_view first, std::string_view second);
// A call reply's opening event: nothing when the text is not JSON or has no "url" text.
std::optional<event::CallJoin> read_call_opening(std::string_view reply);

}  // namespace zel_model::net::cmd

template <>
const json::Record<zel_model::net::SkyDay>& json::describe<zel_model::net::SkyDay>();
template <>
const json::Record<zel_model::net::Sky>& json::describe<zel_model::net::Sky>();
template <>
const json::Record<zel_model::net::Kind>& json::describe<zel_model::net::Kind>();
template <>
const json::Record<zel_model::net::Colleague>& json::describe<zel_model::net::Colleague>();
