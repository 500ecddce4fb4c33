#pragma once

// The control channel's transport: a local automation client connects to
// 127.0.0.1 on the port given by `--control`, presents the random key written
// to a key file in the configuration folder, and sends one JSON object a line;
// each authorised request goes to the application through a queue and its
// reply comes back as one JSON line.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lib/json/value.h"
#include "lib/ui/task.h"

namespace core_shell::control::server {

// The first `--control` (port as the next argument, or after "="): the port,
// nothing without the switch, or the text to print before ending with exit code 2.
std::expected<std::optional<std::uint16_t>, std::string> control_port(const std::vector<std::string>& args);

// One authorised request; the application sends exactly one value on `reply`.
struct ControlRequest {
  std::shared_ptr<std::promise<json::Value>> reply;
  std::string method;
  json::Value params;
};

struct ControlChannel {
  ui::Channel<ControlRequest>::Receiver requests;
  std::filesystem::path key_file;
  // Ends the channel: when it returns the port is free to listen on again, and
  // open connections are closed. Any thread, any number of times.
  std::function<void()> stop;
};

// How long a connection may stay unauthenticated, and how long it waits for a
// reply of the application (tests shorten them).
struct Limits {
  std::chrono::milliseconds unauthenticated = std::chrono::seconds(30);
  std::chrono::milliseconds reply = std::chrono::seconds(60);
  std::chrono::milliseconds drain = std::chrono::seconds(2);
};

inline constexpr std::size_t kLineLimit = 1 << 20;     // bytes of one line with its "\n"
inline constexpr std::size_t kDrainLimit = 64u << 20;  // bytes read away after an over-long line

// Listens on 127.0.0.1:`port`, writes a fresh key to "control-key.local-{port}"
// in `config_folder` (0600, created new) and serves connections on threads of
// its own until stopped. Nothing is left listening on failure.
std::expected<ControlChannel, std::string> start_control_channel(std::uint16_t port,
                                                                 const std::filesystem::path& config_folder,
                                                                 Limits limits = {});

// Writes `reply` and "\n" to the connection, with `id` added last when the
// reply is an object (a line that was no request has none); false when the write failed.
bool send_control_reply(const std::optional<json::Value>& id, int connection, json::Value reply);

}  // namespace core_shell::control::server
