#pragma once

// A blocking WebSocket client connection (plain "ws" or TLS "wss") whose reads
// give up after a short time-out, so that one thread can interleave reading
// with sending its own frames.

#include <chrono>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zel_model::net::transfer {

struct SocketRefused {};  // the handshake got the status 401
struct SocketFailed {     // any other connection, TLS, handshake or HTTP failure
  std::string text;
};
struct SocketUnbuildable {  // the handshake request could not be built (a bad address)
  std::string text;
};
using SocketFailure = std::variant<SocketRefused, SocketFailed, SocketUnbuildable>;

namespace socket_read {
struct Text {
  std::string text;
};
struct Closed {};    // a close frame
struct TimedOut {};  // nothing arrived within the read time-out
struct Ignored {};   // a binary frame
struct Broken {      // any other read failure: the connection is lost
  std::string text;
};
}  // namespace socket_read
using SocketRead = std::variant<socket_read::Text,
                                socket_read::Closed,
                                socket_read::TimedOut,
                                socket_read::Ignored,
                                socket_read::Broken>;

using SocketHeaders = std::vector<std::pair<std::string, std::string>>;

class WebSocket {
 public:
  // Connects to a "ws://" or "wss://" address and shakes hands with the given
  // extra headers; later reads wait at most `read_timeout`.
  static std::expected<WebSocket, SocketFailure> connect(std::string_view url,
                                                         const SocketHeaders& headers,
                                                         std::chrono::milliseconds read_timeout);

  WebSocket(WebSocket&&) noexcept;
  WebSocket& operator=(WebSocket&&) noexcept;
  ~WebSocket();

  SocketRead read();
  // False when the frame could not be sent: the connection is lost.
  bool send(std::string_view text);
  // Sends a close frame and waits briefly for the peer's.
  void close();

  struct Impl;

 private:
  explicit WebSocket(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// The socket address of a server base: the first "http://" becomes "ws://",
// then the first "https://" becomes "wss://".
std::string socket_scheme(std::string_view http_url);

}  // namespace zel_model::net::transfer
