#pragma once

// The service's two WebSockets, the live one at "/ws?who=" and the files
// service's event stream at "/files/events": every client frame is recorded,
// and a test pushes frames to the open sockets, closes them or cuts them off.
//
//   service.sockets().wait_open("/ws", 1);
//   service.sockets().push("/ws", R"({"t":"typing","thread":5,"who":2})");
//   service.sockets().drop("/ws");                // no close frame: a lost connection
//   service.sockets().frames("/ws");              // what the client sent, in order

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test_service {

class Service;

class Sockets {
 public:
  Sockets();
  ~Sockets();
  Sockets(const Sockets&) = delete;
  Sockets& operator=(const Sockets&) = delete;

  // Sends a text frame on every open socket of the path; gives how many got it.
  int push(std::string_view path, std::string text);
  // Ends every open socket of the path with a close frame, or (drop) by
  // cutting the connection; gives how many.
  int close(std::string_view path);
  int drop(std::string_view path);

  // Client text frames received on the path's sockets, in arrival order.
  std::vector<std::string> frames(std::string_view path) const;
  // The query texts of the path's accepted handshakes, in order.
  std::vector<std::string> queries(std::string_view path) const;
  int accepted(std::string_view path) const;
  int open(std::string_view path) const;

  // Wait (at most `limit`) until the path has `n` open sockets, `n` accepted
  // handshakes in all, or `n` frames; false when the limit passed first.
  bool wait_open(std::string_view path, int n, std::chrono::milliseconds limit = std::chrono::seconds(20));
  bool wait_accepted(std::string_view path,
                     int n,
                     std::chrono::milliseconds limit = std::chrono::seconds(20));
  bool wait_frames(std::string_view path,
                   std::size_t n,
                   std::chrono::milliseconds limit = std::chrono::seconds(20));

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

// The routes that let the two handshakes through (each checks the token of its audience).
void register_socket_routes(Service& service);

}  // namespace test_service
