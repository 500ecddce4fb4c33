#include "zel/model/net/cmd.h"

#include "zel/model/net/conversation_handlers.h"
#include "zel/model/net/people.h"

namespace zel_model::net::cmd {

using conversations::Handlers;
using conversations::kBytesLimit;
using conversations::Run;
using conversations::string_member;

Outcome execute(const NetContext& context,
                std::string_view base,
                std::string_view who,
                NetCommand command,
                WorkerState& state) {
  return std::visit(
      [&](auto& k) -> Outcome {
        using Command = std::decay_t<decltype(k)>;
        if constexpr (Command::handler_group == HandlerGroup::Drive) {
          return drive::run_drive_command(context, base, who, GroupCommand<HandlerGroup::Drive>(std::move(k)),
                                          state);
        } else if constexpr (Command::handler_group == HandlerGroup::People) {
          return run_people_command(context, base, who, GroupCommand<HandlerGroup::People>(std::move(k)),
                                    state);
        } else {
          static_assert(Command::handler_group == HandlerGroup::Conversations);
          const Run run{context, std::string(base), std::string(who), state};
          return Handlers{run}(k);
        }
      },
      command);
}

std::expected<std::string, std::string> get_text(const NetContext& context, std::string url) {
  auto reply = transfer::send(context, transfer::get_request(context, std::move(url)));
  if (!reply)
    return std::unexpected(reply.error());
  return transfer::check_status(*reply);
}

std::optional<std::int64_t> reply_space(std::string_view text) {
  auto value = core_client::parse_value(text);
  if (!value)
    return std::nullopt;
  const json::Value* space = value->find("space");
  if (!space || !space->is_integer())
    return std::nullopt;
  return space->as_i64();
}

std::optional<event::RunCommand> reply_run(std::string_view text) {
  auto value = core_client::parse_value(text);
  if (!value)
    return std::nullopt;
  const json::Value* run = value->find("run");
  if (!run || !run->is_object())
    return std::nullopt;
  auto command = string_member(*run, "command");
  if (!command)
    return std::nullopt;
  const json::Value* params = run->find("params");
  return event::RunCommand{std::move(*command), params ? *params : json::Value()};
}

std::expected<std::string, std::string> reply_bytes(const core_client::http::Response& reply) {
  if (reply.body_error)
    return std::unexpected(reply.body_error->text);
  if (reply.body.size() > kBytesLimit)
    return std::unexpected(std::string("the reply is longer than 32 MiB"));
  return reply.body;
}

// A picture address may carry an access token in its query: only the part before it is logged.
void warn_picture(std::string_view error, std::string_view url) {
  core_client::log::event(
      core_client::log::Level::Warn, "zel_model::net::cmd", "a picture was not fetched",
      {{"error", std::string(error)}, {"url", std::string(url.substr(0, url.find_first_of("?#")))}});
}

event::CallJoin call_joined_event(const json::Value& reply, std::string_view url) {
  event::CallJoin joined;
  joined.url = std::string(url);
  const json::Value* call = reply.find("call");
  joined.call = call && call->is_integer() ? call->as_i64().value_or(0) : 0;
  joined.kind = string_member(reply, "kind").value_or("video");
  const json::Value* thread = reply.find("thread");
  if (thread && thread->is_integer())
    joined.thread = thread->as_i64();
  return joined;
}

event::Weather weather_event(json::Value sky) {
  return event::Weather{std::make_shared<const json::Value>(std::move(sky))};
}

std::vector<std::pair<std::string, std::string>> game_kinds(const std::vector<json::Value>& list) {
  std::vector<std::pair<std::string, std::string>> kinds;
  for (const auto& element : list) {
    auto kind = string_member(element, "kind");
    auto title = string_member(element, "title");
    if (element.is_object() && kind && title)
      kinds.emplace_back(std::move(*kind), std::move(*title));
  }
  return kinds;
}

}  // namespace zel_model::net::cmd
