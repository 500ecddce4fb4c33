#pragma once

// The REST executor: one NetCommand becomes one authorised request (a few kinds
// send a second one to read back what they changed) and its reply an event, a
// failure text or nothing. Each command goes to the handler of its group.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "zel/model/net/command.h"
#include "zel/model/net/event.h"
#include "zel/model/net/transfer.h"

namespace zel_model::net {

namespace drive {
struct Places;
}

// The HTTP worker's own state, handed on to the drive handler (its library cache lives there).
struct WorkerState {
  // Events a command sends while it runs (a file send's progress); they reach the UI before its outcome.
  std::function<bool(NetEvent)> emit;
  // The drive's library cache, made at the first look-up.
  std::shared_ptr<drive::Places> places;
};

struct Failure {
  std::string text;
  bool operator==(const Failure&) const = default;
};

// Nothing to report, an event for the UI, or a failure text.
using Outcome = std::variant<std::monostate, NetEvent, Failure>;

}  // namespace zel_model::net

namespace zel_model::net::cmd {

Outcome execute(const NetContext& context,
                std::string_view base,
                std::string_view who,
                NetCommand command,
                WorkerState& state);

// An authorised GET; the reply text or a failure text.
std::expected<std::string, std::string> get_text(const NetContext& context, std::string url);
// The integer member "space" of a JSON reply.
std::optional<std::int64_t> reply_space(std::string_view text);
// The "run" object of a JSON reply with a string "command" (params null when missing).
std::optional<event::RunCommand> reply_run(std::string_view text);
// A reply body as bytes, at most 32 MiB.
std::expected<std::string, std::string> reply_bytes(const core_client::http::Response& reply);
void warn_picture(std::string_view error, std::string_view url);
event::CallJoin call_joined_event(const json::Value& reply, std::string_view url);
event::Weather weather_event(json::Value sky);
// The (kind, title) pairs of the elements that are objects with both as strings.
std::vector<std::pair<std::string, std::string>> game_kinds(const std::vector<json::Value>& list);

}  // namespace zel_model::net::cmd

namespace zel_model::net::drive {

// The handler of the files libraries' commands.
Outcome run_drive_command(const NetContext& context,
                          std::string_view base,
                          std::string_view who,
                          GroupCommand<HandlerGroup::Drive> command,
                          WorkerState& state);

// A picture address that is an item of a space's drive ("{base}/api/spaces/{id}/drive/items/{rest}")
// becomes the files service's address of that item; nothing for any other address.
std::expected<std::optional<std::string>, std::string> files_item_url(const NetContext& context,
                                                                      std::string_view base,
                                                                      std::string_view address);

}  // namespace zel_model::net::drive
