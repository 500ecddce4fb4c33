#include "tests/service/service.h"

#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <condition_variable>
#include <map>
#include <set>
#include <thread>

#include "tests/service/files.h"
#include "tests/service/identity.h"
#include "tests/service/sign_in.h"
#include "tests/service/sockets_serve.h"

namespace test_service {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

namespace {

bool iequals(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::vector<std::string> split_path(std::string_view path) {
  std::vector<std::string> segments;
  std::size_t start = 1;
  while (start <= path.size()) {
    const auto slash = path.find('/', start);
    const auto end = slash == std::string_view::npos ? path.size() : slash;
    segments.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

struct Route {
  std::string method;
  std::vector<std::string> pattern;
  Auth auth;
  Handler handler;
};

std::optional<std::vector<std::string>> match(const Route& route,
                                              std::string_view method,
                                              const std::vector<std::string>& segments) {
  if (route.method != method)
    return std::nullopt;
  std::vector<std::string> params;
  for (std::size_t i = 0; i < route.pattern.size(); ++i) {
    if (route.pattern[i] == "*" && i + 1 == route.pattern.size()) {
      std::string rest;
      for (std::size_t j = i; j < segments.size(); ++j)
        rest += (j > i ? "/" : "") + segments[j];
      params.push_back(rest);
      return params;
    }
    if (i >= segments.size())
      return std::nullopt;
    if (route.pattern[i] == "{}") {
      params.push_back(percent_decode(segments[i]));
    } else if (route.pattern[i] != segments[i]) {
      return std::nullopt;
    }
  }
  if (segments.size() != route.pattern.size())
    return std::nullopt;
  return params;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<std::string_view> Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (iequals(key, name))
      return std::string_view(value);
  return std::nullopt;
}

std::optional<std::string> Request::query_value(std::string_view name) const {
  std::string_view rest = query;
  while (!rest.empty()) {
    const auto amp = rest.find('&');
    const auto pair = rest.substr(0, amp);
    const auto eq = pair.find('=');
    if (pair.substr(0, eq) == name)
      return percent_decode(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
    if (amp == std::string_view::npos)
      break;
    rest.remove_prefix(amp + 1);
  }
  return std::nullopt;
}

Response Response::json(std::string body, int status) {
  return Response{status, std::move(body), {{"content-type", "application/json"}}};
}

Response Response::text(std::string body, int status) {
  return Response{status, std::move(body), {{"content-type", "text/plain; charset=utf-8"}}};
}

Response Response::empty(int status) {
  return Response{status, "", {}};
}

struct Connection;

struct Service::Impl {
  Options options;
  TestCa ca;
  std::string scheme;
  unsigned short port = 0;
  asio::io_context io;
  std::unique_ptr<asio::ssl::context> tls;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::thread accept_thread;
  std::atomic<bool> stopping{false};

  mutable std::mutex mutex;  // routes, replies, faults, log
  std::vector<Route> routes;
  std::map<std::pair<std::string, std::string>, Response> replies;
  std::vector<std::pair<std::pair<std::string, std::string>, Fault>> faults;
  std::vector<Request> log;
  std::atomic<std::int64_t> clock_offset{0};

  std::mutex connections_mutex;
  std::condition_variable connections_done;
  std::set<int> open_sockets;
  int active = 0;

  std::mutex state_mutex;
  std::unique_ptr<IdentityState> identity;
  std::unique_ptr<SignInState> sign_in;
  std::unique_ptr<FilesState> files;
  // Last, so that its I/O pump stops before the context goes.
  std::unique_ptr<Sockets> sockets = std::make_unique<Sockets>();

  bool remove_temp_folder = false;
};

template <class Stream>
static void serve_stream(Service& service, Stream& stream, const std::string& origin) {
  beast::flat_buffer buffer;
  for (;;) {
    http::request_parser<http::string_body> parser;
    // Room for a whole-file upload of several hundred megabytes (the upload benchmark).
    parser.body_limit(std::uint64_t{1} << 30);
    boost::system::error_code ec;
    http::read(stream, buffer, parser, ec);
    if (ec)
      return;
    const auto& message = parser.get();
    Request request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    const auto question = request.target.find('?');
    request.path = request.target.substr(0, question);
    if (question != std::string::npos)
      request.query = request.target.substr(question + 1);
    for (const auto& field : message)
      request.headers.emplace_back(field.name_string(), field.value());
    request.body = message.body();
    request.url = origin + request.target;
    auto response = service.handle(request);
    if (!response)
      return;
    if (response->status == 101 && beast::websocket::is_upgrade(message)) {
      serve_socket(service.sockets(), stream, parser.release(), request);
      return;
    }
    http::response<http::string_body> reply{static_cast<http::status>(response->status), message.version()};
    for (const auto& [name, value] : response->headers)
      reply.insert(name, value);
    reply.body() = std::move(response->body);
    reply.keep_alive(message.keep_alive());
    reply.prepare_payload();
    if (response->cut_after && *response->cut_after < reply.body().size()) {
      http::response_serializer<http::string_body> head(reply);
      http::write_header(stream, head, ec);
      if (!ec)
        asio::write(stream, asio::buffer(reply.body().data(), *response->cut_after), ec);
      return;
    }
    http::write(stream, reply, ec);
    if (ec || !message.keep_alive())
      return;
  }
}

struct Connection {
  static void serve(Service& service, tcp::socket socket) {
    auto& d = *service.impl_;
    const int fd = socket.native_handle();
    if (d.tls) {
      asio::ssl::stream<tcp::socket&> stream(socket, *d.tls);
      boost::system::error_code ec;
      stream.handshake(asio::ssl::stream_base::server, ec);
      if (!ec) {
        serve_stream(service, stream, service.base());
        stream.shutdown(ec);
      }
    } else {
      serve_stream(service, socket, service.base());
    }
    boost::system::error_code ec;
    socket.close(ec);
    std::lock_guard lock(d.connections_mutex);
    d.open_sockets.erase(fd);
    if (--d.active == 0)
      d.connections_done.notify_all();
  }
};

Service::Service(Options options) : impl_(std::make_unique<Impl>()) {
  auto& d = *impl_;
  d.options = std::move(options);
  if (d.options.folder.empty()) {
    static std::atomic<int> counter{0};
    d.options.folder = std::filesystem::temp_directory_path() /
                       ("zel-test-service-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    d.remove_temp_folder = true;
  }
  d.ca = make_test_ca(d.options.folder);
  d.identity = std::make_unique<IdentityState>(*this);
  d.sign_in = std::make_unique<SignInState>(*this);
  d.files = std::make_unique<FilesState>();
  d.scheme = d.options.tls == Tls::Plain ? "http" : "https";
  if (d.options.tls != Tls::Plain) {
    d.tls = std::make_unique<asio::ssl::context>(asio::ssl::context::tls_server);
    SSL_CTX* ctx = d.tls->native_handle();
    if (d.options.tls == Tls::LegacyOnly) {
      SSL_CTX_set_security_level(ctx, 0);
      SSL_CTX_set_min_proto_version(ctx, TLS1_VERSION);
      SSL_CTX_set_max_proto_version(ctx, TLS1_1_VERSION);
      SSL_CTX_set_cipher_list(ctx, "DEFAULT@SECLEVEL=0");
    } else {
      SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    }
    d.tls->use_certificate_chain(asio::buffer(d.ca.cert_pem));
    d.tls->use_private_key(asio::buffer(d.ca.key_pem), asio::ssl::context::pem);
  }
  d.acceptor = std::make_unique<tcp::acceptor>(d.io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  d.port = d.acceptor->local_endpoint().port();

  if (d.options.routes) {
    register_identity_routes(*this);
    register_sign_in_routes(*this);
    register_files_routes(*this);
    register_rest_routes(*this);
    register_socket_routes(*this);
  }

  d.accept_thread = std::thread([this] {
    auto& d = *impl_;
    for (;;) {
      boost::system::error_code ec;
      tcp::socket socket(d.io);
      d.acceptor->accept(socket, ec);
      if (d.stopping)
        break;
      if (ec)
        continue;
      {
        std::lock_guard lock(d.connections_mutex);
        d.open_sockets.insert(socket.native_handle());
        ++d.active;
      }
      std::thread([this, socket = std::move(socket)]() mutable {
        Connection::serve(*this, std::move(socket));
      }).detach();
    }
  });
}

Service::~Service() {
  auto& d = *impl_;
  d.stopping = true;
  ::shutdown(d.acceptor->native_handle(), SHUT_RDWR);
  boost::system::error_code ec;
  d.acceptor->close(ec);
  if (d.accept_thread.joinable())
    d.accept_thread.join();
  {
    std::unique_lock lock(d.connections_mutex);
    for (int fd : d.open_sockets)
      ::shutdown(fd, SHUT_RDWR);
    d.connections_done.wait(lock, [&] { return d.active == 0; });
  }
  std::error_code fs_ec;
  if (d.remove_temp_folder)
    std::filesystem::remove_all(d.options.folder, fs_ec);
}

std::string Service::base() const {
  return impl_->scheme + "://127.0.0.1:" + std::to_string(impl_->port);
}
const TestCa& Service::ca() const {
  return impl_->ca;
}

void Service::route(std::string method, std::string pattern, Auth auth, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.push_back({std::move(method), split_path(pattern), auth, std::move(handler)});
}

void Service::reply(std::string method, std::string path, Response response) {
  std::lock_guard lock(impl_->mutex);
  impl_->replies[{std::move(method), std::move(path)}] = std::move(response);
}

void Service::clear_replies() {
  std::lock_guard lock(impl_->mutex);
  impl_->replies.clear();
}

void Service::fault(std::string method, std::string path, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.push_back({{std::move(method), std::move(path)}, std::move(fault)});
}

void Service::clear_faults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.clear();
}

std::vector<Request> Service::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->log;
}

void Service::clear_requests() {
  std::lock_guard lock(impl_->mutex);
  impl_->log.clear();
}

std::vector<Request> Service::requests_to(std::string_view method, std::string_view path) const {
  std::vector<Request> found;
  for (auto& request : requests())
    if (request.method == method && request.path == path)
      found.push_back(std::move(request));
  return found;
}

std::int64_t Service::now() const {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
             .count() +
         impl_->clock_offset.load();
}

void Service::set_clock_offset(std::int64_t seconds) {
  impl_->clock_offset = seconds;
}
IdentityState& Service::identity() {
  return *impl_->identity;
}
SignInState& Service::sign_in() {
  return *impl_->sign_in;
}
FilesState& Service::files() {
  return *impl_->files;
}
Sockets& Service::sockets() {
  return *impl_->sockets;
}
std::mutex& Service::state_mutex() {
  return impl_->state_mutex;
}

std::optional<Response> Service::handle(Request& request) {
  auto& d = *impl_;
  std::optional<Fault> fault;
  std::optional<Response> canned;
  std::optional<Route> route;
  std::vector<std::string> params;
  {
    std::lock_guard lock(d.mutex);
    d.log.push_back(request);
    for (auto it = d.faults.begin(); it != d.faults.end(); ++it) {
      const auto& [key, f] = *it;
      if ((key.first == "*" || key.first == request.method) && key.second == request.path) {
        fault = f;
        if (it->second.times > 0 && --it->second.times == 0)
          d.faults.erase(it);
        break;
      }
    }
    if (auto it = d.replies.find({request.method, request.path}); it != d.replies.end())
      canned = it->second;
    const auto segments = split_path(request.path);
    for (auto it = d.routes.rbegin(); it != d.routes.rend(); ++it) {
      if (auto found = match(*it, request.method, segments)) {
        route = *it;
        params = std::move(*found);
        break;
      }
    }
  }
  if (fault) {
    if (fault->delay.count() > 0)
      std::this_thread::sleep_for(fault->delay);
    if (fault->drop)
      return std::nullopt;
    if (fault->status)
      return Response{*fault->status, fault->body, {}};
  }
  if (!route && !canned)
    return Response::json(R"({"error":"not_found"})", 404);
  const Auth auth = route ? route->auth : Auth::Token;
  Call call{request, std::move(params), *this, {}};
  if (auth != Auth::None) {
    auto checked = d.identity->check(request, auth);
    if (!checked)
      return Response::json(R"({"error":")" + checked.error() + R"("})", 401);
    call.session = std::move(*checked);
  }
  if (canned)
    return *canned;
  return route->handler(call);
}

}  // namespace test_service
