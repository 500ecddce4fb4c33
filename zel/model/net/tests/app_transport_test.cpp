#include <gtest/gtest.h>

#include "tests/service/tests/fixture.h"
#include "zel/model/net/files_transport.h"

namespace {

using test_service::Response;
using zel_model::net::DriveScope;

class AppTransport : public identity_test::SignedIn {};

TEST_F(AppTransport, ResolvesEachScopeOnceAndCarriesTheFilesRequests) {
  service.reply("GET", "/api/spaces/12/library", Response::json(R"({"library":"lib 12","folder":"root"})"));
  service.reply("GET", "/files/me", Response::json(R"({"library":"own"})"));
  service.reply("GET", "/api/libraries", Response::json(R"({"libraries":[]})"));
  auto pair = zel_model::net::transfer::app_transport(service.base(), access());

  struct Case {
    DriveScope scope;
    std::expected<std::pair<std::string, std::string>, std::string> library;
    const char* path;
  };
  const Case cases[] = {
      {{1, 12}, std::pair<std::string, std::string>{"lib 12", "root"}, "/api/spaces/12/library"},
      {{0, 5}, std::pair<std::string, std::string>{"own", ""}, "/files/me"},
      {{2, 3}, std::unexpected(std::string("tento zél nemá knihovnu")), "/api/libraries"},
  };
  for (int round = 1; round <= 2; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.path) + " round " + std::to_string(round));
      auto got = pair.resolve(c.scope);
      ASSERT_EQ(got.has_value(), c.library.has_value());
      if (got) {
        EXPECT_EQ(got->id, c.library->first);
        EXPECT_EQ(got->root, c.library->second);
      } else {
        EXPECT_EQ(got.error(), c.library.error());
      }
      // Found answers are kept; a failure is asked again.
      const std::size_t asked = c.library ? 1 : static_cast<std::size_t>(round);
      EXPECT_EQ(service.requests_to("GET", c.path).size(), asked);
    }
  }

  service.reply("GET", "/files/libraries/own/keeping", Response::json(R"({"x":1})"));
  EXPECT_EQ(pair.files->get(service.base() + "/files/libraries/own/keeping"), std::string(R"({"x":1})"));
  const auto sent = service.requests_to("GET", "/files/libraries/own/keeping");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent[0].header("x-core-client").has_value());
  EXPECT_TRUE(sent[0].header("authorization").has_value());
}

}  // namespace
