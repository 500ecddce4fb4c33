#include "core/kit/shell/control/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>
#include <thread>

#include "lib/base/file.h"
#include "lib/base/utf8.h"
#include "lib/json/json.h"
#include "lib/logging/logging.h"

namespace core_shell::control::server {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::string_view kTarget = "core_shell::control::server";

json::Value failure(std::string error) {
  json::Value out = json::Value::object();
  out["ok"] = false;
  out["error"] = std::move(error);
  return out;
}

bool unicode_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::string_view trim_unicode(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t at = start;
    if (!unicode_space(base::utf8::next(text, at)))
      break;
    start = at;
  }
  std::size_t end = start;
  for (std::size_t at = start; at < text.size();) {
    if (!unicode_space(base::utf8::next(text, at)))
      end = at;
  }
  return text.substr(start, end - start);
}

std::string system_error(int error) {
  return std::strerror(error);
}

// Lines of one connection, read through a small buffer under an optional deadline.
class LineReader {
 public:
  explicit LineReader(int fd) : fd_(fd) {}

  enum class Got { Line, TooLong, Closed };

  void set_deadline(std::optional<Clock::time_point> deadline) {
    deadline_ = deadline;
    if (!deadline) {
      timeval none{0, 0};
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
    }
  }

  Got next(std::string& line) {
    for (;;) {
      const std::size_t newline = buffer_.find('\n');
      if (newline != std::string::npos) {
        if (newline + 1 > kLineLimit)
          return Got::TooLong;
        line.assign(buffer_, 0, newline);
        buffer_.erase(0, newline + 1);
        return Got::Line;
      }
      if (buffer_.size() > kLineLimit)
        return Got::TooLong;
      const long n = read_some();
      if (n == 0 && !buffer_.empty()) {
        // A last line without "\n" before the client closed.
        line = std::move(buffer_);
        buffer_.clear();
        return Got::Line;
      }
      if (n <= 0)
        return Got::Closed;
    }
  }

  // Reads away the rest of an over-long line so that the client sees the reply
  // rather than a reset connection.
  void drain(std::chrono::milliseconds limit) {
    set_deadline(Clock::now() + limit);
    std::size_t drained = buffer_.size() > kLineLimit + 1 ? buffer_.size() - (kLineLimit + 1) : 0;
    if (buffer_.find('\n', kLineLimit + 1) != std::string::npos)
      return;
    buffer_.clear();
    while (drained < kDrainLimit) {
      const long n = read_some();
      if (n <= 0)
        return;
      drained += static_cast<std::size_t>(n);
      if (std::memchr(chunk_, '\n', static_cast<std::size_t>(n)) != nullptr)
        return;
    }
  }

 private:
  // Appends one read to the buffer; 0 at the end, -1 on an error or when the deadline passed.
  long read_some() {
    if (deadline_) {
      const auto left = *deadline_ - Clock::now();
      if (left <= Clock::duration::zero())
        return -1;
      const auto ms = std::min<long long>(std::chrono::ceil<std::chrono::milliseconds>(left).count(),
                                          std::numeric_limits<std::uint32_t>::max());
      timeval wait{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>((ms % 1000) * 1000)};
      ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ssize_t n;
    do {
      n = ::recv(fd_, chunk_, sizeof chunk_, 0);
    } while (n < 0 && errno == EINTR);
    if (n > 0)
      buffer_.append(chunk_, static_cast<std::size_t>(n));
    return n;
  }

  int fd_;
  std::string buffer_;
  std::optional<Clock::time_point> deadline_;
  char chunk_[8192];
};

struct Shared {
  std::string key;
  ui::Channel<ControlRequest>::Sender requests;
  Limits limits;
};

// The listening socket and the open connections of one channel, so that
// stopping it can wake every thread blocked on them.
struct Running {
  int listener = -1;
  std::thread accepting;
  std::mutex lock;
  bool stopped = false;
  std::set<int> connections;

  ~Running() {
    if (accepting.joinable())
      accepting.detach();
  }

  // False once stopped: the connection is closed at once.
  bool adopt(int fd) {
    std::lock_guard hold(lock);
    if (stopped)
      return false;
    connections.insert(fd);
    return true;
  }
  // Forgets a connection before its descriptor is closed, so that a stop never
  // shuts down a number the system has handed out again.
  void release(int fd) {
    std::lock_guard hold(lock);
    connections.erase(fd);
  }
  void stop() {
    {
      std::lock_guard hold(lock);
      if (stopped)
        return;
      stopped = true;
      // Only the reading side: a reply on its way (to "app.quit", say) still
      // goes out, and the connection closes when it next reads.
      for (const int fd : connections)
        ::shutdown(fd, SHUT_RD);
      // Wakes the accept below; the listener closes its socket on its way out.
      ::shutdown(listener, SHUT_RDWR);
    }
    if (accepting.joinable() && accepting.get_id() != std::this_thread::get_id())
      accepting.join();
  }
};

const std::string* text_member(const json::Value& value, std::string_view key) {
  const json::Value* member = value.is_object() ? value.find(key) : nullptr;
  return member ? member->as_string() : nullptr;
}

bool key_matches(const std::string& expected, const std::optional<std::string>& given) {
  // Every byte is compared, so the time taken tells nothing about where a wrong key differs.
  return !expected.empty() && given && given->size() == expected.size() &&
         CRYPTO_memcmp(given->data(), expected.data(), expected.size()) == 0;
}

void serve_control_connection(int fd,
                              std::shared_ptr<const Shared> shared,
                              std::shared_ptr<Running> running) {
  LineReader reader(fd);
  reader.set_deadline(Clock::now() + shared->limits.unauthenticated);
  bool authenticated = false;
  std::optional<std::string> remembered;
  std::string line;
  for (;;) {
    const auto got = reader.next(line);
    if (got == LineReader::Got::Closed)
      break;
    if (got == LineReader::Got::TooLong) {
      send_control_reply(std::nullopt, fd, failure("line too long"));
      reader.drain(shared->limits.drain);
      break;
    }
    if (!base::utf8::valid(line)) {
      send_control_reply(std::nullopt, fd, failure("not UTF-8"));
      break;
    }
    const std::string_view trimmed = trim_unicode(line);
    if (trimmed.empty())
      continue;
    auto request = json::parse(trimmed);
    if (!request) {
      send_control_reply(std::nullopt, fd,
                         failure("bad JSON: " + request.error().text() + "; closing the connection"));
      break;
    }
    const json::Value* id_member = request->is_object() ? request->find("id") : nullptr;
    const json::Value id = id_member ? *id_member : json::Value();
    const std::string* method_text = text_member(*request, "method");
    const std::string method = method_text ? *method_text : std::string();
    const json::Value* params_member = request->is_object() ? request->find("params") : nullptr;
    json::Value params = params_member ? *params_member : json::Value::object();

    std::optional<std::string> given;
    if (const std::string* key = text_member(*request, "key")) {
      given = *key;
    } else if (const std::string* key = text_member(params, "key"); method == "auth" && key) {
      given = *key;
    } else {
      given = remembered;
    }
    if (!key_matches(shared->key, given)) {
      send_control_reply(id, fd, failure("unauthorized"));
      break;
    }
    if (!authenticated) {
      // An authenticated connection may stay idle without limit.
      authenticated = true;
      reader.set_deadline(std::nullopt);
    }
    if (method == "auth") {
      remembered = given;
      json::Value ok = json::Value::object();
      ok["ok"] = true;
      ok["result"] = json::Value::object();
      if (!send_control_reply(id, fd, std::move(ok)))
        break;
      continue;
    }
    auto reply = std::make_shared<std::promise<json::Value>>();
    auto answer = reply->get_future();
    if (!shared->requests.send(ControlRequest{std::move(reply), method, std::move(params)}))
      break;
    json::Value result = failure("timeout");
    if (answer.wait_for(shared->limits.reply) == std::future_status::ready) {
      try {
        result = answer.get();
      } catch (const std::future_error&) {
        // The application dropped the request without a reply.
      }
    }
    if (!send_control_reply(id, fd, std::move(result)))
      break;
  }
  ::shutdown(fd, SHUT_RDWR);
  running->release(fd);
  ::close(fd);
}

bool stopped(Running& running) {
  std::lock_guard hold(running.lock);
  return running.stopped;
}

void listen_until_stopped(std::shared_ptr<const Shared> shared, std::shared_ptr<Running> running) {
  const int listener = running->listener;
  while (!stopped(*running)) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
      continue;
    if (!running->adopt(fd)) {
      ::close(fd);
      break;
    }
    try {
      std::thread(serve_control_connection, fd, shared, running).detach();
    } catch (const std::system_error&) {
      // No thread for the connection: no further connections are taken.
      running->release(fd);
      ::close(fd);
      break;
    }
  }
  ::close(listener);
}

std::expected<void, std::string> write_key_file(const std::filesystem::path& path, const std::string& key) {
  const auto folder = path.parent_path();
  // Folders we create are the user's alone; one that another user owns or may write (a shared
  // folder, when there is no configuration folder) never holds the key.
  if (auto made = base::make_owned_folder(folder, 055); !made)
    return std::unexpected("cannot create " + folder.string() + ": " + made.error());
  // The file appears whole, so a client that waits for it never reads a part of the key.
  if (auto written = base::write_file_atomic(path, key, 0600); !written)
    return std::unexpected("cannot write " + path.string() + ": " + written.error());
  return {};
}

}  // namespace

std::expected<std::optional<std::uint16_t>, std::string> control_port(const std::vector<std::string>& args) {
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string value;
    if (arg == "--control") {
      if (i + 1 >= args.size())
        return std::unexpected(std::string("--control needs a port"));
      value = args[i + 1];
    } else if (arg.starts_with("--control=")) {
      value = std::string(arg.substr(10));
    } else {
      continue;
    }
    std::string_view digits = value;
    if (digits.starts_with('+'))
      digits.remove_prefix(1);
    std::uint16_t port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || port == 0)
      return std::unexpected("--control needs a port from 1 to 65535, not " + value);
    return port;
  }
  return std::nullopt;
}

bool send_control_reply(const std::optional<json::Value>& id, int connection, json::Value reply) {
  if (json::Value::Object* members = id ? reply.as_object() : nullptr) {
    std::erase_if(*members, [](const json::Value::Member& m) { return m.first == "id"; });
    members->emplace_back("id", *id);
  }
  const std::string text = json::write(reply) + "\n";
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::expected<ControlChannel, std::string> start_control_channel(std::uint16_t port,
                                                                 const std::filesystem::path& config_folder,
                                                                 Limits limits) {
  const auto listen_error = [port](int error) {
    return "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + system_error(error);
  };
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0)
    return std::unexpected(listen_error(errno));
  // Connections this side closed linger in TIME_WAIT on the port; without this
  // a channel started again (after a sign-out and sign-in) could not listen.
  // On Linux it never lets two sockets listen on one port at once.
  const int reuse = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, SOMAXCONN) != 0) {
    const int error = errno;
    ::close(listener);
    return std::unexpected(listen_error(error));
  }

  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1) {
    ::close(listener);
    return std::unexpected(std::string("the random source did not answer"));
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string key;
  for (const unsigned char b : bytes) {
    key += kDigits[b >> 4];
    key += kDigits[b & 15];
  }
  OPENSSL_cleanse(bytes, sizeof bytes);

  const auto key_file = config_folder / ("control-key.local-" + std::to_string(port));
  if (auto written = write_key_file(key_file, key); !written) {
    ::close(listener);
    return std::unexpected(written.error());
  }
  logging::event(logging::Level::Info, kTarget,
                 "control channel on 127.0.0.1:" + std::to_string(port) + ", key in " + key_file.string(),
                 {{"port", static_cast<unsigned>(port)}, {"key_file", key_file.string()}});

  auto [sender, receiver] = ui::channel<ControlRequest>();
  auto shared = std::make_shared<const Shared>(Shared{std::move(key), std::move(sender), limits});
  auto running = std::make_shared<Running>();
  running->listener = listener;
  try {
    running->accepting = std::thread(listen_until_stopped, std::move(shared), running);
  } catch (const std::system_error& error) {
    ::close(listener);
    return std::unexpected("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + error.what());
  }
  return ControlChannel{std::move(receiver), key_file, [running] { running->stop(); }};
}

}  // namespace core_shell::control::server
