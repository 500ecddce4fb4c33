#include "tests/service/games.h"

#include <charconv>

#include "lib/json/json.h"

namespace test_service {
namespace {

std::uint64_t number(std::string_view text) {
  std::uint64_t value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

}  // namespace

void Games::say(std::uint64_t game, std::string line) {
  std::lock_guard lock(mutex_);
  lines_.push_back({game, std::move(line)});
}

std::vector<std::uint64_t> Games::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

std::shared_ptr<Games> add_games(Service& service) {
  auto games = std::make_shared<Games>();
  service.route("GET", "/api/games/{}/lines", Auth::Token, [games](Call& call) {
    const std::uint64_t game = number(call.params[0]);
    const std::uint64_t after = number(call.request.query_value("after").value_or("0"));
    json::Value lines = json::Value::array();
    std::uint64_t position = 0;
    {
      std::lock_guard lock(games->mutex_);
      for (const auto& line : games->lines_) {
        if (line.game != game)
          continue;
        if (position++ >= after)
          lines.push_back(line.text);
      }
    }
    json::Value reply = json::Value::object();
    reply["lines"] = std::move(lines);
    reply["cursor"] = static_cast<std::int64_t>(position);
    return Response::json(json::write(reply));
  });
  service.route("POST", "/api/games/{}/end", Auth::Token, [games](Call& call) {
    std::lock_guard lock(games->mutex_);
    games->ended_.push_back(number(call.params[0]));
    return Response::empty(204);
  });
  return games;
}

}  // namespace test_service
