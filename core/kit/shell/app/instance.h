#pragma once

// One running client per user: the first start claims a socket in the user's
// runtime folder and listens on it; a later start hands its whole command line
// to the first and ends. Only processes of the same user may hand over.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace core_shell::app::instance {

// Runs on the listener's thread with each command line handed over.
using CommandLineHandler = std::function<void(std::vector<std::string>)>;

// The claim of the first instance: the listener lives until this is dropped.
class InstanceServer {
 public:
  InstanceServer(std::string path, int fd, CommandLineHandler handler);
  ~InstanceServer();
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::thread listener_;
};

struct Serving {
  std::unique_ptr<InstanceServer> server;
};
struct HandedOver {};
struct Alone {};
using Claim = std::variant<Serving, HandedOver, Alone>;

// Claims the instance for `name` ("zel") or hands `args` (program path first) to the one running.
Claim claim_single_instance(std::string_view name,
                            const std::vector<std::string>& args,
                            CommandLineHandler handler);

// "core-instance-{name}" in the user's runtime folder; nothing without one (a
// shared folder other users can write to is never used).
std::optional<std::string> instance_socket_path(std::string_view name);

// The arguments joined by zero bytes, at most 65,536 bytes: the arguments that
// would not fit, and everything after them, are dropped, as is everything from
// an argument holding a zero byte.
std::string join_command_line(const std::vector<std::string>& args);

// The arguments of a hand-over message; nothing for a message that is empty,
// longer than 65,536 bytes or not UTF-8 in every piece.
std::optional<std::vector<std::string>> hand_over_args(std::string_view message);

}  // namespace core_shell::app::instance
