#include "core/client/secret.h"

#include <gtest/gtest.h>

#include "core/client/json_text.h"

namespace {

// Bodies and replies that held secrets keep their shape and lose every text.
TEST(Secrets, WipingLeavesNoTextOfABodyRequestOrReply) {
  auto body = core_client::parse_value(R"({"refresh":"r-123","nested":[{"code":"c"},7,"t"],"name":"n"})");
  ASSERT_TRUE(body);
  core_client::wipe(*body);
  EXPECT_EQ(core_client::to_text(*body), R"({"refresh":"","nested":[{"code":""},7,""],"name":""})");

  core_client::http::Request request;
  request.body = R"({"refresh":"r-123"})";
  request.headers.push_back({"authorization", "DPoP token"});
  core_client::wipe(request);
  EXPECT_EQ(request.body, "");
  EXPECT_EQ(request.headers.at(0).name, "authorization");
  EXPECT_EQ(request.headers.at(0).value, "");
}

// The guard wipes on every way out of its scope, an early return included.
TEST(Secrets, TheGuardWipesWhenItsScopeEnds) {
  std::optional<std::string> token = std::string(40, 't');
  std::expected<json::Value, int> reply = json::Value("access");
  auto leave_early = [&](bool early) {
    const core_client::Wiped token_wiped(token);
    const core_client::Wiped reply_wiped(reply);
    if (early)
      return;
    ADD_FAILURE();
  };
  leave_early(true);
  EXPECT_EQ(token, "");
  EXPECT_EQ(*reply->as_string(), "");
}

}  // namespace
