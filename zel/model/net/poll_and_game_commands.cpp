// The conversations group's handlers of polls and games in conversations.
#include "zel/model/net/conversation_handlers.h"

namespace zel_model::net::cmd::conversations {

Outcome Handlers::operator()(c::LoadGameKinds&) {
  std::vector<std::pair<std::string, std::string>> kinds;
  if (auto text = get_text(run.context, run.url("/api/games/kinds"))) {
    if (auto list = json::read<std::vector<json::Value>>(*text))
      kinds = game_kinds(*list);
  }
  return NetEvent{ev::GameKinds{std::move(kinds)}};
}

Outcome Handlers::operator()(c::StartGame& k) {
  return post_read<zel_model::GameCard>(
      run, run.url("/api/games"), object({{"space", number(k.space)}, {"kind", k.kind}}),
      [](zel_model::GameCard card) { return ev::GameUpdated{std::move(card)}; });
}

Outcome Handlers::operator()(c::AnswerGame& k) {
  return post_read<zel_model::GameCard>(
      run, run.url("/api/games/" + run.id(k.game) + "/answer"), object({{"accept", k.accept}}),
      [](zel_model::GameCard card) { return ev::GameUpdated{std::move(card)}; });
}

Outcome Handlers::operator()(c::CreatePoll& k) {
  json::Value options = json::Value::array();
  for (const auto& option : k.options)
    options.push_back(option);
  return post(run, run.url("/api/polls"),
              object({{"space", optional(k.space)},
                      {"thread", optional(k.thread)},
                      {"question", k.question},
                      {"options", std::move(options)},
                      {"multiple", k.multiple}}));
}

Outcome Handlers::operator()(c::VotePoll& k) {
  json::Value options = json::Value::array();
  for (auto option : k.options)
    options.push_back(static_cast<unsigned long long>(option));
  return post(run, run.url("/api/polls/" + run.id(k.poll) + "/vote"),
              object({{"options", std::move(options)}}));
}

Outcome Handlers::operator()(c::ClosePoll& k) {
  return post(run, run.url("/api/polls/" + run.id(k.poll) + "/close"), object());
}

}  // namespace zel_model::net::cmd::conversations
