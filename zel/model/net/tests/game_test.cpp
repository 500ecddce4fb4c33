#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/service/games.h"
#include "tests/service/tests/fixture.h"
#include "zel/model/net/game.h"

namespace {

using test_service::Response;
using zel_model::net::game_api_get;

class Game : public identity_test::SignedIn {
 protected:
  void SetUp() override {
    SignedIn::SetUp();
    games = test_service::add_games(service);
  }

  std::size_t token_requests() const { return service.requests_to("POST", "/core/device/token").size(); }

  std::shared_ptr<test_service::Games> games;
};

TEST_F(Game, ApiReadsReachTheServerWithTheEngineHeaders) {
  games->say(7, "ahoj");
  games->say(7, "čau");
  games->say(8, "jinde");
  struct Case {
    std::string base_suffix;
    std::string path;
    std::string body;
  };
  const Case cases[] = {
      {"", "/api/games/7/lines?after=0", R"({"lines":["ahoj","čau"],"cursor":2})"},
      {"", "/api/games/7/lines?after=1", R"({"lines":["čau"],"cursor":2})"},
      {"//", "/api/games/8/lines?after=0", R"({"lines":["jinde"],"cursor":1})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " on a base ending in \"" + c.base_suffix + "\"");
    service.clear_requests();
    auto access = core_client::access::Access::make(service.base() + c.base_suffix, device);
    EXPECT_EQ(game_api_get(access, c.path), c.body);
    const auto sent = service.requests_to("GET", c.path.substr(0, c.path.find('?')));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, c.path);
    ASSERT_GE(sent[0].headers.size(), 3u);
    EXPECT_TRUE(sent[0].header("x-core-client").has_value());
    EXPECT_TRUE(sent[0].header("authorization").has_value());
    EXPECT_TRUE(sent[0].header("dpop").has_value());
  }
}

TEST_F(Game, AFailedReadRenewsTheTokenOnlyAfter401) {
  struct Case {
    int status;
    std::size_t renewals;
  };
  const Case cases[] = {{401, 1}, {404, 0}, {500, 0}};
  auto access = this->access();
  ASSERT_TRUE(game_api_get(access, "/api/games/1/lines?after=0"));  // the token is at hand from here on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    service.fault("GET", "/api/games/1/lines", {.status = c.status, .body = "no"});
    const auto before = token_requests();
    auto got = game_api_get(access, "/api/games/1/lines?after=0");
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error(), "status " + std::to_string(c.status));
    EXPECT_EQ(token_requests() - before, c.renewals);
    EXPECT_FALSE(access.ended());
  }
}

TEST_F(Game, AnEndedSessionMakesNoRequest) {
  auto access = this->access();
  access.ended_flag()->store(true);
  service.clear_requests();
  auto got = game_api_get(access, "/api/games/1/lines?after=0");
  ASSERT_FALSE(got);
  EXPECT_EQ(got.error(), "sign-in expired");
  zel_model::net::report_game_end({access, 42});
  EXPECT_TRUE(service.requests().empty());
  EXPECT_TRUE(games->ended().empty());
}

TEST_F(Game, ABodyOverTheLimitFails) {
  auto access = this->access();
  service.reply("GET", "/api/games/2/lines", Response::text(std::string(67108864, 'x'), 200));
  auto whole = game_api_get(access, "/api/games/2/lines");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->size(), 67108864u);
  service.reply("GET", "/api/games/2/lines", Response::text(std::string(67108865, 'x'), 200));
  EXPECT_FALSE(game_api_get(access, "/api/games/2/lines"));
}

TEST_F(Game, TheEndIsReportedAndAnyReplyDropped) {
  auto access = this->access();
  zel_model::net::report_game_end({access, 42});
  EXPECT_EQ(games->ended(), std::vector<std::uint64_t>{42});
  const auto sent = service.requests_to("POST", "/api/games/42/end");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, "{}");
  EXPECT_EQ(sent[0].header("content-type"), "application/json; charset=utf-8");

  service.fault("POST", "/api/games/43/end", {.status = 500});
  zel_model::net::report_game_end({access, 43});
  EXPECT_EQ(service.requests_to("POST", "/api/games/43/end").size(), 1u);

  // On its own thread: the caller does not wait for it.
  zel_model::net::start_game_end({access, 44});
  for (int i = 0; i < 300 && games->ended().size() < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(games->ended(), (std::vector<std::uint64_t>{42, 44}));
}

}  // namespace
