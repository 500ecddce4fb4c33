#pragma once

// The service's side of a running game that the game page talks to: the lines
// said in a game, read after a cursor, and the report that a game is over. A
// test adds the routes and keeps the state:
//
//   auto games = test_service::add_games(service);
//   games->say(7, "ahoj");                 // GET /api/games/7/lines?after=0
//   games->ended();                        // ids POSTed to /api/games/{}/end

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tests/service/service.h"

namespace test_service {

class Games {
 public:
  void say(std::uint64_t game, std::string line);
  std::vector<std::uint64_t> ended() const;

 private:
  friend std::shared_ptr<Games> add_games(Service& service);
  struct Line {
    std::uint64_t game;
    std::string text;
  };
  mutable std::mutex mutex_;
  std::vector<Line> lines_;
  std::vector<std::uint64_t> ended_;
};

// GET "/api/games/{}/lines?after={n}": {"lines":[...]} with the game's lines
// from position n on, and "cursor", the position after the last one.
// POST "/api/games/{}/end": 204, the game noted as ended.
std::shared_ptr<Games> add_games(Service& service);

}  // namespace test_service
