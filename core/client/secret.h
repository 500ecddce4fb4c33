#pragma once

// Secrets in memory (refresh values, passwords, second-factor and browser codes, access tokens):
// every copy is wiped when it is dropped. Records that hold one wipe it in their destructor
// (Held, CachedToken); JSON bodies and replies and HTTP requests and replies that carry one are
// wiped by a Wiped guard over the scope that holds them, whichever way the scope ends.

#include <expected>
#include <optional>
#include <string>

#include "core/client/http.h"
#include "lib/json/value.h"

namespace core_client {

void wipe(std::string& text);
// Every string of the tree (object keys are names, not secrets, and stay).
void wipe(json::Value& value);
// The body and the header values.
void wipe(http::Request& request);
void wipe(http::Response& response);

template <class T>
void wipe(std::optional<T>& held) {
  if (held)
    wipe(*held);
}
template <class T, class E>
void wipe(std::expected<T, E>& held) {
  if (held)
    wipe(*held);
}

template <class T>
class Wiped {
 public:
  explicit Wiped(T& held) : held_(held) {}
  Wiped(const Wiped&) = delete;
  Wiped& operator=(const Wiped&) = delete;
  ~Wiped() { wipe(held_); }

 private:
  T& held_;
};

}  // namespace core_client
