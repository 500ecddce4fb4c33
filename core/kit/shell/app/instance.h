#pragma once

// One running client per user: the first start claims a socket in the user's
// runtime folder and listens on it; a later start hands its whole command line
// to the first and ends. Only processes of the same user hand over: the
// socket is closed to others, and each side checks the other's credentials.

#include <atomic>
#include <expected>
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
  InstanceServer(std::string path, int fd, int lock_fd, CommandLineHandler handler);
  ~InstanceServer();
  InstanceServer(const InstanceServer&) = delete;
  InstanceServer& operator=(const InstanceServer&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
  int lock_fd_ = -1;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::thread listener_;
};

struct Serving {
  std::unique_ptr<InstanceServer> server;
};
struct HandedOver {};
struct Alone {};
using Claim = std::variant<Serving, HandedOver, Alone>;

// Claims the instance for `name` ("zel") or hands `args` (program path first)
// to the one running. A failure to do either is logged and gives Alone.
Claim claim_single_instance(std::string_view name,
                            const std::vector<std::string>& args,
                            CommandLineHandler handler);

// The text naming this user in socket names: "S-1-22-1-{uid}", the usual form of a Unix user's SID.
std::string user_sid_string();

// "core-instance-{name}-{user sid}" in the user's runtime folder; an error
// without one (a folder other users can enter or write to is never used).
std::expected<std::string, std::string> instance_pipe_name(std::string_view name);

// A listening socket claimed by this process; Taken when another process of
// this user holds the name.
struct InstancePipe {
  int fd = -1;
  int lock_fd = -1;  // held for the life of the claim
};
struct PipeError {
  bool taken = false;
  std::string text;
};
std::expected<InstancePipe, PipeError> create_instance_pipe(const std::string& path);

// The client side: connects (waiting up to 50 times 100 ms while the holder is
// not listening yet), checks that the listener runs as this user, and writes
// the whole message.
std::expected<void, std::string> hand_over(const std::string& path, std::string_view message);

// The arguments joined by zero bytes, at most 65,536 bytes: the arguments that
// would not fit, and everything after them, are dropped, as is everything from
// an argument holding a zero byte.
std::string join_command_line(const std::vector<std::string>& args);

// The arguments of a hand-over message; nothing for a message that is empty,
// longer than 65,536 bytes or not UTF-8 in every piece.
std::optional<std::vector<std::string>> hand_over_args(std::string_view message);

}  // namespace core_shell::app::instance
