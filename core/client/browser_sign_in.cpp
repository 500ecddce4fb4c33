#include "core/client/browser_sign_in.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "core/client/files.h"
#include "core/client/secret.h"
#include "core/client/sign_in.h"
#include "core/client/utf8.h"
#include "core/identity/crypto.h"

namespace core_client::native {
namespace {

using Kind = SignInFailure::Kind;
using Clock = std::chrono::steady_clock;

constexpr std::string_view kNotFound =
    "HTTP/1.1 404 Not Found\r\ncache-control: no-store\r\ncontent-length: 0\r\nconnection: close\r\n\r\n";
constexpr std::string_view kToLanding =
    "HTTP/1.1 302 Found\r\nlocation: /signed-in\r\ncache-control: no-store\r\nreferrer-policy: "
    "no-referrer\r\n"
    "content-length: 0\r\nconnection: close\r\n\r\n";

// A socket closed when the holder goes.
class Socket {
 public:
  explicit Socket(int fd = -1) : fd_(fd) {}
  Socket(Socket&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Socket& operator=(Socket&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  ~Socket() { reset(); }
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

std::string system_error_text() {
  return std::strerror(errno);
}

std::expected<Socket, std::string> listen_on(int family, std::uint16_t port) {
  Socket socket(::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (socket.get() < 0)
    return std::unexpected(system_error_text());
  int bound = -1;
  if (family == AF_INET) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound = ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } else {
    const int only = 1;
    ::setsockopt(socket.get(), IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only);
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_port = htons(port);
    address.sin6_addr = in6addr_loopback;
    bound = ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  }
  if (bound != 0 || ::listen(socket.get(), 16) != 0)
    return std::unexpected(system_error_text());
  return socket;
}

// Writes the whole reply, then ends the sending side; errors are ignored.
void answer(const Socket& connection, std::string_view reply) {
  while (!reply.empty()) {
    const auto sent = ::send(connection.get(), reply.data(), reply.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR)
      continue;
    if (sent <= 0)
      break;
    reply.remove_prefix(static_cast<std::size_t>(sent));
  }
  ::shutdown(connection.get(), SHUT_WR);
}

struct Redirect {
  std::optional<std::string> code;
  std::optional<std::string> state;
  std::optional<std::string> error;
};

Redirect read_redirect(std::string_view target) {
  Redirect redirect;
  if (!target.starts_with("/?"))
    return redirect;
  std::string_view query = target.substr(2);
  while (true) {
    const auto amp = query.find('&');
    const auto part = query.substr(0, amp);
    auto take = [&](std::string_view key, std::optional<std::string>& into) {
      if (!into && part.starts_with(key))
        into = decode_query_value(part.substr(key.size()));
    };
    take("code=", redirect.code);
    take("state=", redirect.state);
    take("error=", redirect.error);
    if (amp == std::string_view::npos)
      break;
    query.remove_prefix(amp + 1);
  }
  return redirect;
}

std::vector<int> fds_of(const std::vector<Socket>& listeners) {
  std::vector<int> fds;
  for (const auto& listener : listeners)
    fds.push_back(listener.get());
  return fds;
}

}  // namespace

std::string authorization_url(const Provider& provider,
                              std::string_view redirect_uri,
                              std::string_view state,
                              std::string_view nonce,
                              std::string_view challenge) {
  std::string url = provider.authorization_endpoint;
  url += provider.authorization_endpoint.find('?') == std::string::npos ? "?" : "&";
  url += "response_type=code&client_id=" + percent_encode(provider.client_id);
  url += "&redirect_uri=" + percent_encode(redirect_uri);
  url += "&scope=" + percent_encode(provider.scopes);
  url += "&state=" + percent_encode(state);
  url += "&nonce=" + percent_encode(nonce);
  url += "&code_challenge=" + percent_encode(challenge);
  url += "&code_challenge_method=S256";
  return url;
}

std::optional<std::string> read_request_target(int connection, std::chrono::milliseconds wait) {
  pollfd ready{connection, POLLIN, 0};
  int polled = 0;
  do {
    polled = ::poll(&ready, 1, static_cast<int>(wait.count()));
  } while (polled < 0 && errno == EINTR);
  if (polled <= 0)
    return std::nullopt;
  char buffer[4096];
  auto got = ::recv(connection, buffer, sizeof buffer, 0);
  if (got < 0)
    got = 0;
  const std::string text = lossy_utf8(std::string_view(buffer, static_cast<std::size_t>(got)));
  std::string_view line = text;
  if (const auto feed = line.find('\n'); feed != std::string_view::npos) {
    line = line.substr(0, feed);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
  }
  const auto words = split_white(line);
  if (words.size() < 2)
    return std::nullopt;
  return std::string(words[1]);
}

std::expected<std::optional<int>, std::error_code> accept_any(std::span<const int> listeners,
                                                              std::chrono::milliseconds wait) {
  std::vector<pollfd> ready;
  for (const int fd : listeners)
    ready.push_back({fd, POLLIN, 0});
  int polled = ::poll(ready.data(), ready.size(), static_cast<int>(wait.count()));
  if (polled < 0 && errno == EINTR)
    return std::nullopt;
  if (polled < 0)
    return std::unexpected(std::error_code(errno, std::generic_category()));
  if (polled == 0)
    return std::nullopt;
  // Neither listener is preferred when both have a connection waiting.
  static thread_local std::minstd_rand random{std::random_device{}()};
  const std::size_t first = ready.size() > 1 ? random() % ready.size() : 0;
  for (std::size_t i = 0; i < ready.size(); ++i) {
    const auto& r = ready[(first + i) % ready.size()];
    if (!(r.revents & (POLLIN | POLLERR | POLLHUP)))
      continue;
    const int connection = ::accept4(r.fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0)
      return std::unexpected(std::error_code(errno, std::generic_category()));
    return connection;
  }
  return std::nullopt;
}

std::expected<std::string, SignInFailure> native_sign_in(device::Device& device,
                                                         const Provider& provider,
                                                         const std::shared_ptr<std::atomic<bool>>& cancel,
                                                         const LandingPage& landing,
                                                         const BrowserTimings& timings) {
  std::vector<Socket> listeners;
  {
    auto v4 = listen_on(AF_INET, 0);
    if (!v4)
      return std::unexpected(SignInFailure::failed(v4.error()));
    listeners.push_back(std::move(*v4));
  }
  sockaddr_in bound{};
  socklen_t length = sizeof bound;
  if (::getsockname(listeners[0].get(), reinterpret_cast<sockaddr*>(&bound), &length) != 0)
    return std::unexpected(SignInFailure::failed(system_error_text()));
  const std::uint16_t port = ntohs(bound.sin_port);
  if (auto v6 = listen_on(AF_INET6, port))
    listeners.push_back(std::move(*v6));
  const auto fds = fds_of(listeners);

  const std::string redirect_uri = "http://localhost:" + std::to_string(port) + "/";
  const std::string verifier = random_code();
  const std::string nonce = random_code();
  const std::string state = random_code();
  const std::string challenge = core_identity::base64url(core_identity::sha256(verifier));
  if (auto opened = open_browser(authorization_url(provider, redirect_uri, state, nonce, challenge)); !opened)
    return std::unexpected(opened.error());

  // The redirect: only a request with this run's state ends the wait.
  std::optional<std::string> code;
  std::optional<SignInFailure> outcome;
  const auto deadline = Clock::now() + timings.redirect_wait;
  while (!code && !outcome) {
    if (cancel && cancel->load())
      return std::unexpected(SignInFailure::of(Kind::Cancelled));
    if (Clock::now() >= deadline)
      return std::unexpected(SignInFailure::of(Kind::TimedOut));
    auto accepted = accept_any(fds, timings.poll);
    if (!accepted || !*accepted)
      continue;
    Socket connection(**accepted);
    auto target = read_request_target(connection.get(), timings.read);
    if (!target)
      continue;
    const auto redirect = read_redirect(*target);
    if (redirect.code && redirect.state && *redirect.state == state) {
      code = redirect.code;
    } else if (redirect.error && redirect.state && *redirect.state == state) {
      outcome = SignInFailure::of(Kind::ProviderRefused);
    }
    answer(connection, code || outcome ? kToLanding : kNotFound);
  }

  std::optional<std::string> name;
  if (code) {
    const std::string id = device::new_device_id(device);
    json::Value body = device::device_body(device, id);
    const Wiped body_wiped(body);
    body["provider"] = provider.name;
    body["code"] = *code;
    body["verifier"] = verifier;
    body["redirect_uri"] = redirect_uri;
    body["nonce"] = nonce;
    auto reply = device::post_signed(device, "/device/signin/native", body);
    const Wiped reply_wiped(reply);
    if (!reply) {
      outcome = reply.error();
    } else if (auto kept = device::keep_session(device, *reply, id)) {
      name = std::move(*kept);
    } else {
      outcome = SignInFailure::failed(kept.error());
    }
  }

  // The landing window: one "/signed-in" page tells the browser how it went.
  const auto window_end = Clock::now() + timings.landing_window;
  while (Clock::now() < window_end) {
    auto accepted = accept_any(fds, timings.poll);
    if (!accepted || !*accepted)
      continue;
    Socket connection(**accepted);
    const auto target = read_request_target(connection.get(), timings.read);
    if (target != "/signed-in") {
      answer(connection, kNotFound);
      continue;
    }
    const std::string html = landing_page(landing, outcome);
    answer(connection,
           "HTTP/1.1 200 OK\r\ncontent-type: text/html; charset=utf-8\r\ncache-control: no-store\r\n"
           "referrer-policy: no-referrer\r\ncontent-security-policy: default-src 'none'; img-src data:; "
           "style-src 'unsafe-inline'\r\ncontent-length: " +
               std::to_string(html.size()) + "\r\nconnection: close\r\n\r\n" + html);
    break;
  }
  if (name)
    return std::move(*name);
  return std::unexpected(outcome.value_or(SignInFailure::failed("no outcome")));
}

}  // namespace core_client::native
