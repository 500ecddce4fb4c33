#include "core/client/browser_sign_in.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// What read_request_target makes of bytes that arrive on a connection.
std::optional<std::string> target_of(std::string_view sent, bool close_after = true) {
  int pair[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
    return "socketpair failed";
  if (!sent.empty())
    (void)!::write(pair[1], sent.data(), sent.size());
  if (close_after)
    ::close(pair[1]);
  auto target = core_client::native::read_request_target(pair[0], std::chrono::milliseconds(100));
  ::close(pair[0]);
  if (!close_after)
    ::close(pair[1]);
  return target;
}

}  // namespace

TEST(ReadRequestTarget, TakesTheSecondWordOfTheFirstLineOfOneRead) {
  struct Case {
    std::string_view sent;
    std::optional<std::string> target;
  };
  const Case cases[] = {
      {"GET /?code=1&state=2 HTTP/1.1\r\nHost: x\r\n\r\n", "/?code=1&state=2"},
      {"GET\t /signed-in HTTP/1.1\n", "/signed-in"},
      {"GET /favicon.ico", "/favicon.ico"},
      {"GET", std::nullopt},
      {"\r\nGET / HTTP/1.1\r\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    EXPECT_EQ(target_of(c.sent), c.target);
  }
  // A connection that sends nothing gets nothing once the wait is over.
  EXPECT_EQ(target_of("", false), std::nullopt);
}

TEST(AuthorizationUrl, AddsItsParametersAfterTheEndpointsOwn) {
  core_client::Provider provider{
      "idp", "Idp", "https://idp.example/auth?tenant=a", "client 1", "openid email",
  };
  EXPECT_EQ(
      core_client::native::authorization_url(provider, "http://localhost:5000/", "s", "n", "c"),
      "https://idp.example/auth?tenant=a&response_type=code&client_id=client%201"
      "&redirect_uri=http%3A%2F%2Flocalhost%3A5000%2F&scope=openid%20email&state=s&nonce=n&code_challenge=c"
      "&code_challenge_method=S256");
  provider.authorization_endpoint = "https://idp.example/auth";
  EXPECT_TRUE(core_client::native::authorization_url(provider, "r", "s", "n", "c")
                  .starts_with("https://idp.example/auth?response_type=code&"));
}
