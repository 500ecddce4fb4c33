#include "zel/model/net/websocket.h"

#include <optional>

#include <openssl/ssl.h>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "core/client/http.h"
#include "core/client/tls.h"

namespace zel_model::net::transfer {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

// How long connecting and shaking hands may take before the attempt counts as failed.
constexpr auto kConnectLimit = std::chrono::seconds(30);
// How long one frame may take to go out before the connection counts as broken.
constexpr auto kWriteLimit = std::chrono::seconds(30);

struct Address {
  bool tls = false;
  std::string host;
  std::string port;
  std::string target;
};

std::expected<Address, std::string> parse_address(std::string_view url) {
  Address out;
  if (url.starts_with("wss://")) {
    out.tls = true;
    url.remove_prefix(6);
  } else if (url.starts_with("ws://")) {
    // Outside the tests' local service every connection is encrypted.
    if (!core_client::http::plain_addresses_allowed())
      return std::unexpected("the address " + std::string(url.substr(0, url.find_first_of("/?", 5))) +
                             " is not wss: plain ws is refused");
    url.remove_prefix(5);
  } else {
    return std::unexpected("not a WebSocket address: " + std::string(url));
  }
  auto slash = url.find_first_of("/?");
  std::string_view authority = url.substr(0, slash);
  out.target = slash == std::string_view::npos ? "/" : std::string(url.substr(slash));
  if (out.target.front() == '?')
    out.target.insert(0, "/");
  if (authority.empty() || authority.find('@') != std::string_view::npos) {
    return std::unexpected("no host in the address: " + std::string(url));
  }
  std::string_view host = authority;
  std::string_view port = out.tls ? "443" : "80";
  if (authority.front() == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos)
      return std::unexpected("bad host in the address");
    host = authority.substr(1, close - 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':')
        return std::unexpected("bad host in the address");
      port = authority.substr(close + 2);
    }
  } else if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  if (host.empty() || port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::unexpected("bad host or port in the address: " + std::string(url));
  }
  for (char c : out.target) {
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
      return std::unexpected("bad characters in the address");
  }
  out.host = host;
  out.port = port;
  return out;
}

bool header_safe(std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\t') || u == 0x7f)
      return false;
  }
  return true;
}

}  // namespace

struct WebSocket::Impl {
  virtual ~Impl() = default;
  virtual SocketRead read() = 0;
  virtual bool send(std::string_view text) = 0;
  virtual void close() = 0;
};

namespace {

// One connection on an I/O context of its own. A read that times out stays
// pending and is picked up by the next read, so no frame is ever lost to a
// time-out; sends run while it is pending.
template <class Next>
class Connection final : public WebSocket::Impl {
 public:
  explicit Connection(std::chrono::milliseconds read_timeout) requires std::is_same_v<Next, tcp::socket>
      : timeout_(read_timeout), ws_(io_) {}
  Connection(std::chrono::milliseconds read_timeout, asio::ssl::context tls)
      : timeout_(read_timeout), tls_(std::move(tls)), ws_(io_, *tls_) {}

  asio::io_context& io() { return io_; }
  websocket::stream<Next>& ws() { return ws_; }

  // Runs the context until `done` holds or the deadline passes.
  template <class Done>
  bool run_until(Done done, std::chrono::steady_clock::time_point deadline) {
    while (!done()) {
      if (io_.stopped())
        io_.restart();
      auto left = deadline - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero())
        return false;
      io_.run_one_for(std::min<std::chrono::steady_clock::duration>(left, std::chrono::seconds(1)));
    }
    return true;
  }

  SocketRead read() override {
    if (!reading_ && !finished_)
      start_read();
    run_until([&] { return finished_.has_value(); }, std::chrono::steady_clock::now() + timeout_);
    if (!finished_)
      return socket_read::TimedOut{};
    auto result = std::move(*finished_);
    finished_.reset();
    return result;
  }

  bool send(std::string_view text) override {
    if (broken_)
      return false;
    std::optional<error_code> written;
    ws_.text(true);
    ws_.async_write(asio::buffer(text.data(), text.size()),
                    [&](error_code ec, std::size_t) { written = ec; });
    // A server that stops reading must not hold the sender forever.
    if (!run_until([&] { return written.has_value(); }, std::chrono::steady_clock::now() + kWriteLimit)) {
      error_code ec;
      beast::get_lowest_layer(ws_).close(ec);
      broken_ = true;
      return false;
    }
    if (*written)
      broken_ = true;
    return !*written;
  }

  void close() override {
    if (broken_)
      return;
    std::optional<error_code> closed;
    ws_.async_close(websocket::close_code::normal, [&](error_code ec) { closed = ec; });
    if (!run_until([&] { return closed.has_value(); },
                   std::chrono::steady_clock::now() + std::chrono::seconds(1))) {
      error_code ec;
      beast::get_lowest_layer(ws_).close(ec);
      io_.restart();
      io_.run_for(std::chrono::milliseconds(50));
    }
    broken_ = true;
  }

  ~Connection() override {
    error_code ec;
    beast::get_lowest_layer(ws_).close(ec);
    // Let cancelled operations finish before their buffers go away.
    io_.restart();
    io_.run_for(std::chrono::milliseconds(100));
  }

 private:
  void start_read() {
    reading_ = true;
    buffer_.clear();
    ws_.async_read(buffer_, [this](error_code ec, std::size_t) {
      reading_ = false;
      if (ec == websocket::error::closed) {
        finished_ = socket_read::Closed{};
        broken_ = true;
      } else if (ec) {
        finished_ = socket_read::Broken{ec.message()};
        broken_ = true;
      } else if (!ws_.got_text()) {
        finished_ = socket_read::Ignored{};
      } else {
        finished_ = socket_read::Text{beast::buffers_to_string(buffer_.data())};
      }
    });
  }

  std::chrono::milliseconds timeout_;
  asio::io_context io_;
  std::optional<asio::ssl::context> tls_;
  websocket::stream<Next> ws_;
  beast::flat_buffer buffer_;
  bool reading_ = false;
  bool broken_ = false;
  std::optional<SocketRead> finished_;
};

using PlainConnection = Connection<tcp::socket>;
using TlsConnection = Connection<asio::ssl::stream<tcp::socket>>;

// The process's one TLS policy (versions, suites, groups and the system's trust
// store, which honours SSL_CERT_FILE and SSL_CERT_DIR), as the HTTP client has it,
// with peer verification on. Made per connection: connections are few, and a trust
// store changed meanwhile is seen. Nothing when OpenSSL refuses the policy.
std::optional<asio::ssl::context> client_tls() {
  asio::ssl::context made(asio::ssl::context::tls_client);
  if (!core_client::tls::apply(core_client::tls::client_config(), made.native_handle()))
    return std::nullopt;
  made.set_verify_mode(asio::ssl::verify_peer);
  return made;
}

template <class C>
std::expected<void, SocketFailure> shake_hands(C& c,
                                               const Address& address,
                                               const SocketHeaders& headers,
                                               tcp::resolver::results_type endpoints,
                                               bool tls) {
  const auto deadline = std::chrono::steady_clock::now() + kConnectLimit;
  auto& ws = c.ws();
  std::optional<error_code> step;
  auto finished = [&] { return step.has_value(); };
  auto failed = [&](std::string what) -> std::unexpected<SocketFailure> {
    return std::unexpected(SocketFailure{SocketFailed{std::move(what)}});
  };

  asio::async_connect(beast::get_lowest_layer(ws), endpoints,
                      [&](error_code ec, const tcp::endpoint&) { step = ec; });
  if (!c.run_until(finished, deadline))
    return failed("connecting timed out");
  if (*step)
    return failed(step->message());

  if constexpr (std::is_same_v<C, TlsConnection>) {
    auto& stream = ws.next_layer();
    if (!SSL_set_tlsext_host_name(stream.native_handle(), address.host.c_str()))
      return failed("bad host name");
    stream.set_verify_callback(asio::ssl::host_name_verification(address.host));
    step.reset();
    stream.async_handshake(asio::ssl::stream_base::client, [&](error_code ec) { step = ec; });
    if (!c.run_until(finished, deadline))
      return failed("TLS handshake timed out");
    if (*step)
      return failed(step->message());
  }
  (void)tls;

  ws.set_option(websocket::stream_base::decorator([&headers](websocket::request_type& request) {
    for (const auto& [name, value] : headers)
      request.set(name, value);
  }));
  std::string host = address.host;
  if (!((address.tls && address.port == "443") || (!address.tls && address.port == "80"))) {
    host += ":" + address.port;
  }
  websocket::response_type response;
  step.reset();
  ws.async_handshake(response, host, address.target, [&](error_code ec) { step = ec; });
  if (!c.run_until(finished, deadline))
    return failed("WebSocket handshake timed out");
  if (*step) {
    if (response.result_int() == 401)
      return std::unexpected(SocketFailure{SocketRefused{}});
    if (response.result_int() != 0 && response.result_int() != 101) {
      return failed("the server answered " + std::to_string(response.result_int()));
    }
    return failed(step->message());
  }
  return {};
}

}  // namespace

std::expected<WebSocket, SocketFailure> WebSocket::connect(std::string_view url,
                                                           const SocketHeaders& headers,
                                                           std::chrono::milliseconds read_timeout) {
  auto address = parse_address(url);
  if (!address)
    return std::unexpected(SocketFailure{SocketUnbuildable{address.error()}});
  for (const auto& [name, value] : headers) {
    if (name.empty() || !header_safe(name) || !header_safe(value)) {
      return std::unexpected(SocketFailure{SocketUnbuildable{"a header cannot be sent: " + name}});
    }
  }

  asio::io_context resolving;
  tcp::resolver resolver(resolving);
  error_code ec;
  auto endpoints = resolver.resolve(address->host, address->port, ec);
  if (ec)
    return std::unexpected(SocketFailure{SocketFailed{ec.message()}});

  if (address->tls) {
    auto tls = client_tls();
    if (!tls)
      return std::unexpected(SocketFailure{SocketFailed{"the TLS settings were refused"}});
    auto c = std::make_unique<TlsConnection>(read_timeout, std::move(*tls));
    if (auto shaken = shake_hands(*c, *address, headers, endpoints, true); !shaken) {
      return std::unexpected(shaken.error());
    }
    return WebSocket(std::move(c));
  }
  auto c = std::make_unique<PlainConnection>(read_timeout);
  if (auto shaken = shake_hands(*c, *address, headers, endpoints, false); !shaken) {
    return std::unexpected(shaken.error());
  }
  return WebSocket(std::move(c));
}

WebSocket::WebSocket(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WebSocket::WebSocket(WebSocket&&) noexcept = default;
WebSocket& WebSocket::operator=(WebSocket&&) noexcept = default;
WebSocket::~WebSocket() = default;

SocketRead WebSocket::read() {
  return impl_->read();
}
bool WebSocket::send(std::string_view text) {
  return impl_->send(text);
}
void WebSocket::close() {
  impl_->close();
}

std::string socket_scheme(std::string_view http_url) {
  std::string url(http_url);
  if (auto at = url.find("http://"); at != std::string::npos)
    url.replace(at, 7, "ws://");
  if (auto at = url.find("https://"); at != std::string::npos)
    url.replace(at, 8, "wss://");
  return url;
}

}  // namespace zel_model::net::transfer
