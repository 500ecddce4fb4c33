#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core_client::http {

struct Header {
  std::string name;
  std::string value;
  bool operator==(const Header&) const = default;
};

struct Request {
  std::string method = "GET";
  std::string url;
  // Sent in this order.
  std::vector<Header> headers;
  std::optional<std::string> body;
  // The whole exchange; zero means no limit.
  std::chrono::milliseconds timeout{0};
  // A reply body longer than this is not kept (see Response::body_error).
  std::size_t max_body = std::size_t{64} << 20;
  // When set, the body of a 2xx reply goes here piece by piece instead of into
  // Response::body; false stops the transfer (a body error). A body longer than the
  // length the server announced, or than max_sink_body, is stopped as too long.
  std::function<bool(std::string_view)> body_sink;
  std::uint64_t max_sink_body = std::uint64_t{1} << 40;
  // Polled while the request runs; true stops it at once (no reply, `Error::stopped`).
  std::function<bool()> stopped;
};

// A request that got no reply (connection, TLS, time-out, a URL or header that
// cannot be sent). `text` is the client's full diagnostic description.
struct Error {
  std::string text;
  // The server was reached and refused the exchange itself (not with a status).
  bool refused = false;
  // The request's `stopped` said so.
  bool stopped = false;
};

struct Response {
  int status = 0;
  std::vector<Header> headers;
  std::string body;
  // Set when the body broke off or was longer than the request's max_body; the
  // body is then empty.
  std::optional<Error> body_error;

  std::optional<std::string_view> header(std::string_view name) const;
};

// The HTTP client of the process (libcurl; HTTP/2 where the server offers it,
// else HTTP/1.1), with the TLS settings of core_client::tls on every
// connection. Shared and safe to use from several threads; connections are kept
// for reuse.
class Client {
 public:
  static std::shared_ptr<Client> make();
  virtual ~Client() = default;
  virtual std::expected<Response, Error> send(const Request& request) = 0;
};

// Requests go to "https" addresses only; a plain "http" one fails with a clear error
// unless the process allows them (the tests' local service without TLS). Requests
// that stall (under one byte a second for a minute) end with a time-out.
void allow_plain_addresses(bool allow);
bool plain_addresses_allowed();

// True when the text is a header name (an HTTP token) or a value without
// control characters, as the client requires before it sends a header.
bool valid_header_name(std::string_view name);
bool valid_header_value(std::string_view value);

}  // namespace core_client::http
