#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/error.h"

namespace core_client {

// The stored device session: what the client keeps between runs after a sign-in.
// Written as compact JSON with the keys in this order.
struct Held {
  std::string device;
  std::string session;
  std::string refresh;  // a secret: the long-lived credential of the device
  std::string name;
  std::int64_t rotated = 0;  // Unix seconds when the refresh value was stored
  bool operator==(const Held&) const = default;
  // Every copy wipes its refresh value when it is dropped.
  ~Held();
};

// A browser sign-in provider.
struct Provider {
  std::string name;
  std::string display_name;
  std::string authorization_endpoint;
  std::string client_id;
  std::string scopes;
  bool operator==(const Provider&) const = default;
};

// What the device sign-in service offers native applications ("/login/native").
struct Options {
  std::vector<Provider> providers;
  bool password = false;
  std::optional<std::string> audience;
  bool operator==(const Options&) const = default;
};

std::expected<Held, json::Error> read_held(std::string_view text);
std::string write_held(const Held& held);
std::expected<Options, json::Error> read_options(std::string_view text);

}  // namespace core_client
