#include "core/kit/shell/app/instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "lib/base/thread.h"

namespace core_shell::app::instance {

namespace {

constexpr std::size_t kMessageLimit = 65536;
constexpr int kFailuresInARow = 20;

bool valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t len = 0;
    std::uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > text.size())
      return false;
    for (std::size_t k = 1; k < len; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xC0) != 0x80)
        return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
      return false;
    i += len;
  }
  return true;
}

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

enum class Hand { Delivered, Nobody, Failed };

Hand hand_over(const std::string& path, const std::string& message) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return Hand::Failed;
  const sockaddr_un address = address_of(path);
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    ::close(fd);
    return error == ECONNREFUSED || error == ENOENT ? Hand::Nobody : Hand::Failed;
  }
  if (!same_user(fd)) {
    ::close(fd);
    return Hand::Failed;
  }
  std::size_t sent = 0;
  while (sent < message.size()) {
    const ssize_t n = ::send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      ::close(fd);
      return Hand::Failed;
    }
    sent += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return Hand::Delivered;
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
    // A message is read until the writer closes; a stuck writer is cut off.
    timeval wait{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::string message;
    char buffer[4096];
    const bool peer_ok = same_user(client);
    while (peer_ok && message.size() <= kMessageLimit) {
      const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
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

InstanceServer::InstanceServer(std::string path, int fd, CommandLineHandler handler)
    : path_(std::move(path)), fd_(fd), stop_(std::make_shared<std::atomic<bool>>(false)) {
  listener_ = std::thread(listen_loop, fd_, stop_, std::move(handler));
}

InstanceServer::~InstanceServer() {
  stop_->store(true);
  // A connection of our own wakes the listener from its wait.
  (void)hand_over(path_, std::string());
  if (listener_.joinable())
    listener_.join();
  ::close(fd_);
  ::unlink(path_.c_str());
}

std::optional<std::string> instance_socket_path(std::string_view name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime)
    return std::nullopt;
  struct stat info {};
  // The folder must be the user's own and closed to others.
  if (::stat(runtime, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 077) != 0) {
    return std::nullopt;
  }
  std::string path = (std::filesystem::path(runtime) / ("core-instance-" + std::string(name))).string();
  if (path.size() >= sizeof(sockaddr_un{}.sun_path))
    return std::nullopt;
  return path;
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
    if (!valid_utf8(piece))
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
  const auto path = instance_socket_path(name);
  if (!path)
    return Alone{};
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
      return Alone{};
    const sockaddr_un address = address_of(*path);
    // The socket file is created closed to everyone but its owner.
    const mode_t old_mask = ::umask(077);
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int bind_error = errno;
    ::umask(old_mask);
    if (bound && ::listen(fd, 8) == 0) {
      return Serving{std::make_unique<InstanceServer>(*path, fd, std::move(handler))};
    }
    ::close(fd);
    if (bound || bind_error != EADDRINUSE)
      return Alone{};
    switch (hand_over(*path, join_command_line(args))) {
      case Hand::Delivered:
        return HandedOver{};
      case Hand::Nobody:
        // Left behind by an instance that ended without cleaning up; take its place.
        ::unlink(path->c_str());
        break;
      case Hand::Failed:
        break;
    }
  }
  return Alone{};
}

}  // namespace core_shell::app::instance
