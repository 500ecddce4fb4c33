#pragma once

// A local stand-in of the service for integration tests: HTTPS (or plain HTTP)
// on 127.0.0.1 with an ephemeral port and a CA made at start. Every request is
// logged; routes come from a table that separate files fill (identity_routes,
// files_routes, rest_routes; later ones add theirs the same way); the state is
// in memory. A test can script replies and faults (status, delay, dropped
// connection) per method and path.
//
//   test_service::Service service;                    // TLS, default routes
//   service.identity().add_session("dev-1", "r1");    // a signed-in device
//   service.reply("GET", "/api/inbox", test_service::Response::json("[]"));
//   service.fault("POST", "/api/polls", {.status = 503});
//   ... client requests to service.base() trusting service.ca().ca_file ...
//   service.requests();                                // what arrived, in order

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/service/test_ca.h"

namespace test_service {

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;
  std::string target;  // path and query as sent
  std::string path;
  std::string query;  // without the "?"
  Headers headers;    // in the order they arrived
  std::string body;
  std::string url;  // the full address as the client signs it: base followed by target

  // Case-insensitive.
  std::optional<std::string_view> header(std::string_view name) const;
  // A query value, percent-decoded ("+" stays "+").
  std::optional<std::string> query_value(std::string_view name) const;
};

struct Response {
  int status = 200;
  std::string body;
  Headers headers;
  // Send the headers and only this many bytes of the body, then cut the
  // connection: a transfer that breaks off.
  std::optional<std::size_t> cut_after{};

  static Response json(std::string body, int status = 200);
  static Response text(std::string body, int status);
  static Response empty(int status = 204);
};

struct Fault {
  std::optional<int> status;  // answer with this status (and body) instead of the route
  std::string body;
  std::chrono::milliseconds delay{0};  // wait before answering
  bool drop = false;                   // close the connection without an answer
  int times = 1;                       // how many requests it hits; -1 for all
};

// What a route demands before its handler runs.
enum class Auth {
  None,   // nothing
  Proof,  // a valid DPoP proof (the device sign-in service's own requests)
  Token,  // "authorization: DPoP <token>" for the path's audience and a proof naming the token
};

class Service;

struct Call {
  const Request& request;
  std::vector<std::string> params;  // the "{}" segments of the route's pattern, percent-decoded
  Service& service;
  std::string session;  // Token routes: the session behind the token
};

using Handler = std::function<Response(Call&)>;

enum class Tls {
  Modern,      // TLS 1.2 and 1.3, certificate from the run's CA
  LegacyOnly,  // TLS 1.0 and 1.1 only
  Plain,       // no TLS
};

struct Options {
  Tls tls = Tls::Modern;
  // Where the CA and certificates go; a fresh temporary folder when empty.
  std::filesystem::path folder;
  // Register the built-in routes (identity, files, REST).
  bool routes = true;
};

class IdentityState;
class SignInState;
class FilesState;
class Sockets;

class Service {
 public:
  explicit Service(Options options = {});
  ~Service();
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  // "https://127.0.0.1:{port}" (or "http://..." for Tls::Plain).
  std::string base() const;
  const TestCa& ca() const;

  // A pattern is a path whose "{}" segments match any one segment; a last
  // segment "*" matches the rest. Later routes win over earlier ones.
  void route(std::string method, std::string pattern, Auth auth, Handler handler);

  // A canned reply for an exact method and path (the query is ignored); it
  // replaces the route's handler (after the route's Auth check) until cleared.
  // A path without a route is served as an Auth::Token route.
  void reply(std::string method, std::string path, Response response);
  void clear_replies();

  // A fault for an exact method ("*" for any) and path; checked first.
  void fault(std::string method, std::string path, Fault fault);
  void clear_faults();

  std::vector<Request> requests() const;
  void clear_requests();
  // Requests of one method and path, in order.
  std::vector<Request> requests_to(std::string_view method, std::string_view path) const;

  // The service's clock, Unix seconds; a test moves it to make proofs stale.
  std::int64_t now() const;
  void set_clock_offset(std::int64_t seconds);

  IdentityState& identity();
  // Accounts, the offer, browser sign-in codes, profiles and pictures.
  SignInState& sign_in();
  FilesState& files();
  // The two WebSockets: frames pushed and received, connections dropped.
  Sockets& sockets();

  // For routes that keep state of their own.
  std::mutex& state_mutex();

  // Answers one request as a connection does: logs it, then faults, then the
  // route's Auth check, then a canned reply or the handler. Nothing: the
  // connection is dropped.
  std::optional<Response> handle(Request& request);

 private:
  struct Impl;
  friend struct Connection;
  std::unique_ptr<Impl> impl_;
};

// Percent-decoding of a path segment or query value.
std::string percent_decode(std::string_view text);

// The built-in route tables, each in its own file.
void register_identity_routes(Service& service);
void register_sign_in_routes(Service& service);
void register_files_routes(Service& service);
void register_rest_routes(Service& service);

}  // namespace test_service
