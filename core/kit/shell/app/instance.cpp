#include "core/kit/shell/app/instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "lib/base/thread.h"
#include "lib/base/utf8.h"
#include "lib/logging/logging.h"

namespace core_shell::app::instance {

namespace {

constexpr std::size_t kMessageLimit = 65536;
constexpr int kFailuresInARow = 20;
constexpr int kConnectTries = 50;
constexpr auto kConnectPause = std::chrono::milliseconds(100);
constexpr std::string_view kTarget = "core_shell::app::instance";

sockaddr_un address_of(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.data(), std::min(path.size(), sizeof(address.sun_path) - 1));
  return address;
}

// A peer counts only when it runs as this user.
bool same_user(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

std::string system_error(int error) {
  return std::strerror(error);
}

void runs_alone(const std::string& error) {
  logging::event(logging::Level::Warn, kTarget, "no hand-over between starts; this one runs alone",
                 {{"error", error}});
}

void listen_loop(int fd, std::shared_ptr<std::atomic<bool>> stop, CommandLineHandler handler) {
  base::set_thread_name("instance");
  int failures = 0;
  while (!stop->load() && failures < kFailuresInARow) {
    const int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      if (errno != EINTR)
        ++failures;
      continue;
    }
    // A message is read until the writer closes; a writer that stalls is cut off.
    timeval wait{5, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string message;
    char buffer[4096];
    const bool peer_ok = same_user(client);
    while (peer_ok && message.size() <= kMessageLimit) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        break;
      message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(client);
    failures = 0;
    if (stop->load() || !peer_ok)
      continue;
    if (auto args = hand_over_args(message))
      handler(std::move(*args));
  }
}

}  // namespace

InstanceServer::InstanceServer(std::string path, int fd, int lock_fd, CommandLineHandler handler)
    : path_(std::move(path)), fd_(fd), lock_fd_(lock_fd), stop_(std::make_shared<std::atomic<bool>>(false)) {
  try {
    listener_ = std::thread(listen_loop, fd_, stop_, std::move(handler));
  } catch (const std::system_error&) {
    // Still the first instance, only without a listener.
  }
}

InstanceServer::~InstanceServer() {
  stop_->store(true);
  if (listener_.joinable()) {
    // A connection of our own wakes the listener from its wait.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = address_of(path_);
    if (fd >= 0) {
      (void)::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      ::close(fd);
    }
    listener_.join();
  }
  ::unlink(path_.c_str());
  ::close(fd_);
  // The lock file stays: removing it would let two later starts lock two different files.
  ::close(lock_fd_);
}

std::string user_sid_string() {
  return "S-1-22-1-" + std::to_string(::getuid());
}

std::expected<std::string, std::string> instance_pipe_name(std::string_view name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime)
    return std::unexpected(std::string("XDG_RUNTIME_DIR is not set"));
  struct stat info {};
  if (::stat(runtime, &info) != 0)
    return std::unexpected(std::string(runtime) + ": " + system_error(errno));
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & 077) != 0)
    return std::unexpected(std::string(runtime) + " is not a folder of this user alone");
  std::string path =
      (std::filesystem::path(runtime) / ("core-instance-" + std::string(name) + "-" + user_sid_string()))
          .string();
  if (path.size() >= sizeof(sockaddr_un{}.sun_path))
    return std::unexpected(path + ": the name is too long for a socket");
  return path;
}

std::expected<InstancePipe, PipeError> create_instance_pipe(const std::string& path) {
  // The lock decides who is first, so a start never takes the socket of one
  // that has bound it and is about to listen.
  const std::string lock_path = path + ".lock";
  const int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_fd < 0)
    return std::unexpected(PipeError{false, lock_path + ": " + system_error(errno)});
  if (::flock(lock_fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(lock_fd);
    if (error == EWOULDBLOCK)
      return std::unexpected(PipeError{true, "taken"});
    return std::unexpected(PipeError{false, lock_path + ": " + system_error(error)});
  }
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    const int error = errno;
    ::close(lock_fd);
    return std::unexpected(PipeError{false, system_error(error)});
  }
  // Whatever is at the path was left by an instance that has ended: it held the lock.
  ::unlink(path.c_str());
  const sockaddr_un address = address_of(path);
  // The socket file is created closed to everyone but its owner.
  const mode_t old_mask = ::umask(077);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  const int bind_error = errno;
  ::umask(old_mask);
  if (!bound || ::listen(fd, 16) != 0) {
    const int error = bound ? errno : bind_error;
    ::close(fd);
    ::close(lock_fd);
    return std::unexpected(PipeError{false, path + ": " + system_error(error)});
  }
  return InstancePipe{fd, lock_fd};
}

std::expected<void, std::string> hand_over(const std::string& path, std::string_view message) {
  int fd = -1;
  for (int attempt = 0;; ++attempt) {
    if (attempt == kConnectTries)
      return std::unexpected(std::string("the running client did not answer in time"));
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
      return std::unexpected(system_error(errno));
    const sockaddr_un address = address_of(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
      break;
    const int error = errno;
    ::close(fd);
    // Not there yet, not listening yet, or busy: the holder may be between its steps.
    if (error != ENOENT && error != ECONNREFUSED && error != EAGAIN)
      return std::unexpected(system_error(error));
    std::this_thread::sleep_for(kConnectPause);
  }
  if (!same_user(fd)) {
    ::close(fd);
    return std::unexpected(std::string("the pipe is not this account's"));
  }
  std::size_t sent = 0;
  while (sent < message.size()) {
    const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      const int error = errno;
      ::close(fd);
      return std::unexpected(system_error(error));
    }
    sent += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return {};
}

std::string join_command_line(const std::vector<std::string>& args) {
  std::string message;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.find('\0') != std::string::npos)
      break;
    const std::size_t extra = arg.size() + (i == 0 ? 0 : 1);
    if (message.size() + extra > kMessageLimit)
      break;
    if (i != 0)
      message += '\0';
    message += arg;
  }
  return message;
}

std::optional<std::vector<std::string>> hand_over_args(std::string_view message) {
  if (message.empty() || message.size() > kMessageLimit)
    return std::nullopt;
  std::vector<std::string> args;
  std::size_t start = 0;
  for (;;) {
    const std::size_t zero = message.find('\0', start);
    const std::string_view piece =
        message.substr(start, zero == std::string_view::npos ? zero : zero - start);
    if (!base::utf8::valid(piece))
      return std::nullopt;
    args.emplace_back(piece);
    if (zero == std::string_view::npos)
      break;
    start = zero + 1;
  }
  return args;
}

Claim claim_single_instance(std::string_view name,
                            const std::vector<std::string>& args,
                            CommandLineHandler handler) {
  const auto path = instance_pipe_name(name);
  if (!path) {
    runs_alone(path.error());
    return Alone{};
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto pipe = create_instance_pipe(*path);
    if (pipe)
      return Serving{std::make_unique<InstanceServer>(*path, pipe->fd, pipe->lock_fd, std::move(handler))};
    if (!pipe.error().taken) {
      runs_alone(pipe.error().text);
      return Alone{};
    }
    auto handed = hand_over(*path, join_command_line(args));
    if (handed)
      return HandedOver{};
    // The holder may have ended meanwhile: the next attempt tries to claim first.
    runs_alone(handed.error());
  }
  return Alone{};
}

}  // namespace core_shell::app::instance
