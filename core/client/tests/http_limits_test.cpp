#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/client/http.h"

namespace {

using namespace std::chrono_literals;
namespace http = core_client::http;

// A server on 127.0.0.1 that answers one connection with `reply` (nothing: it stalls) and keeps
// the connection open until it is dropped.
class RawServer {
 public:
  explicit RawServer(std::string reply) : reply_(std::move(reply)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 4);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      const int peer = ::accept(listener_, nullptr, nullptr);
      if (peer < 0)
        return;
      char request[4096];
      (void)::recv(peer, request, sizeof request, 0);
      if (!reply_.empty())
        (void)::send(peer, reply_.data(), reply_.size(), MSG_NOSIGNAL);
      while (!done_)
        std::this_thread::sleep_for(10ms);
      ::close(peer);
    });
  }
  ~RawServer() {
    done_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    ::close(listener_);
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/x"; }

 private:
  std::string reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

class PlainAllowed : public ::testing::Test {
 protected:
  void SetUp() override { http::allow_plain_addresses(true); }
  void TearDown() override { http::allow_plain_addresses(false); }
};

TEST(HttpPolicy, PlainHttpIsRefusedWithAClearError) {
  auto client = http::Client::make();
  http::Request request;
  request.url = "http://example.invalid/api/me";
  auto reply = client->send(request);
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().text, "the address http://example.invalid is not https: plain http is refused");
}

// Stopping ends a request that a stalled server would hold, at once.
TEST_F(PlainAllowed, StoppingEndsARequestInFlight) {
  RawServer stalled("");
  auto client = http::Client::make();
  http::Request request;
  request.url = stalled.url();
  const auto started = std::chrono::steady_clock::now();
  request.stopped = [&] { return std::chrono::steady_clock::now() - started > 200ms; };
  auto reply = client->send(request);
  ASSERT_FALSE(reply);
  EXPECT_TRUE(reply.error().stopped) << reply.error().text;
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
}

// A streamed body longer than the server announced, or than the caller's ceiling, is cut off.
TEST_F(PlainAllowed, StreamedBodiesAreCappedAtTheAnnouncedSizeAndTheCeiling) {
  const std::string chunked =
      "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
      "40\r\n" +
      std::string(64, 'x') + "\r\n40\r\n" + std::string(64, 'y') + "\r\n0\r\n\r\n";
  RawServer server(chunked);
  auto client = http::Client::make();
  http::Request request;
  request.url = server.url();
  std::size_t got = 0;
  request.max_sink_body = 100;
  request.body_sink = [&](std::string_view piece) {
    got += piece.size();
    return true;
  };
  auto reply = client->send(request);
  ASSERT_TRUE(reply) << reply.error().text;
  ASSERT_TRUE(reply->body_error);
  EXPECT_LE(got, 100u);
}

}  // namespace
