#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "tests/service/service.h"
#include "tests/service/sockets.h"
#include "zel/model/net/websocket.h"

namespace {

using namespace zel_model::net::transfer;
using test_service::Auth;
using test_service::Service;

constexpr auto kReadTimeout = std::chrono::milliseconds(120);

// A service whose live socket needs no token, so the client's own side is what is tested.
std::unique_ptr<Service> open_service(test_service::Tls tls) {
  auto service = std::make_unique<Service>(test_service::Options{.tls = tls});
  service->route("GET", "/ws", Auth::None, [](test_service::Call&) {
    return test_service::Response{101, "", {}};
  });
  setenv("SSL_CERT_FILE", service->ca().ca_file.c_str(), 1);
  return service;
}

std::string read_text(WebSocket& socket) {
  for (int i = 0; i < 100; ++i) {
    auto got = socket.read();
    if (auto* text = std::get_if<socket_read::Text>(&got))
      return text->text;
    if (!std::holds_alternative<socket_read::TimedOut>(got))
      return "<lost>";
  }
  return "<nothing>";
}

TEST(WebSocket, ExchangesFramesOverTlsAndPlainConnections) {
  for (auto tls : {test_service::Tls::Modern, test_service::Tls::Plain}) {
    SCOPED_TRACE(tls == test_service::Tls::Plain ? "plain" : "tls");
    auto service = open_service(tls);
    auto url = socket_scheme(service->base()) + "/ws?who=ema%20k";
    auto socket = WebSocket::connect(url, {{"x-core-client", "zel/1 (test)"}}, kReadTimeout);
    ASSERT_TRUE(socket);
    ASSERT_TRUE(service->sockets().wait_open("/ws", 1));
    EXPECT_EQ(service->sockets().queries("/ws"), std::vector<std::string>{"who=ema%20k"});
    auto handshake = service->requests_to("GET", "/ws");
    ASSERT_EQ(handshake.size(), 1u);
    EXPECT_EQ(handshake[0].header("x-core-client"), "zel/1 (test)");

    // Nothing waiting: the read gives up and a later push still arrives whole.
    EXPECT_TRUE(std::holds_alternative<socket_read::TimedOut>(socket->read()));
    ASSERT_EQ(service->sockets().push("/ws", R"({"t":"typing"})"), 1);
    EXPECT_EQ(read_text(*socket), R"({"t":"typing"})");

    ASSERT_TRUE(socket->send(R"({"t":"active"})"));
    ASSERT_TRUE(socket->send(R"({"t":"idle"})"));
    ASSERT_TRUE(service->sockets().wait_frames("/ws", 2));
    EXPECT_EQ(service->sockets().frames("/ws"),
              (std::vector<std::string>{R"({"t":"active"})", R"({"t":"idle"})"}));

    service->sockets().close("/ws");
    bool saw_close = false;
    for (int i = 0; i < 100 && !saw_close; ++i)
      saw_close = std::holds_alternative<socket_read::Closed>(socket->read());
    EXPECT_TRUE(saw_close);
    EXPECT_TRUE(service->sockets().wait_open("/ws", 0));
  }
}

TEST(WebSocket, ACutConnectionBreaksTheRead) {
  auto service = open_service(test_service::Tls::Modern);
  auto socket = WebSocket::connect(socket_scheme(service->base()) + "/ws", {}, kReadTimeout);
  ASSERT_TRUE(socket);
  ASSERT_TRUE(service->sockets().wait_open("/ws", 1));
  service->sockets().drop("/ws");
  bool broken = false;
  for (int i = 0; i < 100 && !broken; ++i)
    broken = std::holds_alternative<socket_read::Broken>(socket->read());
  EXPECT_TRUE(broken);
  EXPECT_FALSE(socket->send("x"));
}

TEST(WebSocket, TellsRefusedFromFailedFromUnbuildable) {
  auto service = open_service(test_service::Tls::Modern);
  service->fault("GET", "/ws", {.status = 401, .times = 1});
  auto refused = WebSocket::connect(socket_scheme(service->base()) + "/ws", {}, kReadTimeout);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(std::holds_alternative<SocketRefused>(refused.error()));

  service->fault("GET", "/ws", {.status = 503, .times = 1});
  auto failed = WebSocket::connect(socket_scheme(service->base()) + "/ws", {}, kReadTimeout);
  ASSERT_FALSE(failed);
  EXPECT_TRUE(std::holds_alternative<SocketFailed>(failed.error()));

  // A certificate this computer does not trust.
  setenv("SSL_CERT_FILE", "/dev/null", 1);
  auto untrusted = WebSocket::connect(socket_scheme(service->base()) + "/ws", {}, kReadTimeout);
  ASSERT_FALSE(untrusted);
  EXPECT_TRUE(std::holds_alternative<SocketFailed>(untrusted.error()));

  for (std::string_view bad : {"https://127.0.0.1/ws", "ws://", "ws://host:port/x", "ws://h/a b"}) {
    SCOPED_TRACE(bad);
    auto unbuildable = WebSocket::connect(bad, {}, kReadTimeout);
    ASSERT_FALSE(unbuildable);
    EXPECT_TRUE(std::holds_alternative<SocketUnbuildable>(unbuildable.error()));
  }
}

TEST(SocketScheme, ReplacesTheFirstSchemeOnly) {
  EXPECT_EQ(socket_scheme("https://zel.example"), "wss://zel.example");
  EXPECT_EQ(socket_scheme("http://127.0.0.1:8080"), "ws://127.0.0.1:8080");
  EXPECT_EQ(socket_scheme("http://a/?next=https://b"), "ws://a/?next=wss://b");
}

}  // namespace
