#include "zel/app/main/control.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include "lib/base/file.h"
#include "lib/base/thread.h"
#include "lib/json/json.h"
#include "lib/platform/paths.h"
#include "zel/app/commands/registry.h"
#include "zel/app/main/launch.h"

namespace zel_app::main {

namespace {

using ui::state::Zel;
using namespace std::chrono_literals;

constexpr std::size_t kLineLimit = 1 << 20;
constexpr auto kUnauthenticatedWait = 30s;
constexpr auto kReplyWait = 60s;

struct ControlRequest {
  std::string method;
  json::Value params;
  std::shared_ptr<std::promise<json::Value>> reply;
};

json::Value ok(json::Value result) {
  json::Value out = json::Value::object();
  out["ok"] = true;
  out["result"] = std::move(result);
  return out;
}

json::Value fail(std::string error) {
  json::Value out = json::Value::object();
  out["ok"] = false;
  out["error"] = std::move(error);
  return out;
}

std::string new_key() {
  unsigned char bytes[32];
  if (RAND_bytes(bytes, sizeof bytes) != 1)
    return {};
  static const char* digits = "0123456789abcdef";
  std::string key;
  for (unsigned char b : bytes) {
    key += digits[b >> 4];
    key += digits[b & 15];
  }
  return key;
}

bool send_line(int fd, json::Value reply, const json::Value& id) {
  if (reply.is_object())
    reply["id"] = id;
  std::string text = json::write(reply) + "\n";
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0)
      return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// One connection: lines in, replies out, one request at a time.
void serve_connection(int fd, std::string key, ::ui::Channel<ControlRequest>::Sender requests) {
  base::set_thread_name("control-conn");
  timeval wait{static_cast<long>(kUnauthenticatedWait.count()), 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  std::string buffer;
  std::optional<std::string> remembered;
  bool authenticated = false;
  const auto deadline = std::chrono::steady_clock::now() + kUnauthenticatedWait;
  char chunk[8192];
  for (;;) {
    std::size_t end = buffer.find('\n');
    while (end == std::string::npos) {
      if (buffer.size() >= kLineLimit) {
        send_line(fd, fail("line too long"), json::Value());
        ::close(fd);
        return;
      }
      if (!authenticated && std::chrono::steady_clock::now() > deadline) {
        ::close(fd);
        return;
      }
      const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
      if (n <= 0) {
        ::close(fd);
        return;
      }
      buffer.append(chunk, static_cast<std::size_t>(n));
      end = buffer.find('\n');
    }
    std::string line = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos)
      continue;
    auto request = json::parse(line);
    if (!request) {
      send_line(fd, fail("bad JSON: " + request.error().text() + "; closing the connection"), json::Value());
      break;
    }
    const json::Value* id_value = request->is_object() ? request->find("id") : nullptr;
    const json::Value id = id_value ? *id_value : json::Value();
    const json::Value* method_value = request->is_object() ? request->find("method") : nullptr;
    const std::string method = method_value && method_value->as_string() ? *method_value->as_string() : "";
    const json::Value* params_value = request->is_object() ? request->find("params") : nullptr;
    const json::Value params = params_value ? *params_value : json::Value::object();

    std::optional<std::string> presented;
    if (const json::Value* k = request->is_object() ? request->find("key") : nullptr; k && k->as_string()) {
      presented = *k->as_string();
    } else if (method == "auth" && params.is_object() && params.find("key") &&
               params.find("key")->as_string()) {
      presented = *params.find("key")->as_string();
    } else {
      presented = remembered;
    }
    const bool matches = !key.empty() && presented && presented->size() == key.size() &&
                         CRYPTO_memcmp(presented->data(), key.data(), key.size()) == 0;
    if (!matches) {
      send_line(fd, fail("unauthorized"), id);
      break;
    }
    if (!authenticated) {
      authenticated = true;
      timeval none{0, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
    }
    if (method == "auth") {
      remembered = presented;
      if (!send_line(fd, ok(json::Value::object()), id))
        break;
      continue;
    }
    auto reply = std::make_shared<std::promise<json::Value>>();
    auto answer = reply->get_future();
    if (!requests.send(ControlRequest{method, params, reply}))
      break;
    json::Value result =
        answer.wait_for(kReplyWait) == std::future_status::ready ? answer.get() : fail("timeout");
    if (!send_line(fd, std::move(result), id))
      break;
  }
  ::close(fd);
}

}  // namespace

json::Value dispatch_control_method(std::string_view method,
                                    const json::Value& params,
                                    const ::ui::Entity<Zel>& root,
                                    ::ui::Window& window,
                                    ::ui::App& app) {
  if (method == "app.quit") {
    app.quit();
    return ok(json::Value::object());
  }
  if (method == "app.execute") {
    const json::Value* command = params.is_object() ? params.find("command") : nullptr;
    if (!command || !command->as_string())
      return fail(R"(app.execute needs {"command": id})");
    const json::Value* args = params.find("params");
    auto answer =
        commands::execute(*command->as_string(), args ? *args : json::Value::object(), root, window, app);
    return answer ? ok(std::move(*answer)) : fail(answer.error());
  }
  if (method == "app.inspect") {
    json::Value state = commands::inspect_state(root.read(app));
    json::Value facts = json::Value::object();
    facts["width"] = static_cast<double>(window.viewport_size().width);
    facts["height"] = static_cast<double>(window.viewport_size().height);
    facts["title"] = window.title();
    state["window"] = std::move(facts);
    return ok(std::move(state));
  }
  if (method == "app.commands")
    return ok(commands::list(params, root.read(app), app));
  if (method == "app.screenshot") {
    const auto png = window.screenshot_png();
    if (png.empty())
      return fail("no picture of the window on this system");
    const json::Value* path = params.is_object() ? params.find("path") : nullptr;
    if (!path || !path->as_string())
      return fail("give a \"path\" to write the picture to");
    std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (auto written = base::write_file_atomic(*path->as_string(), bytes); !written) {
      return fail("cannot write " + *path->as_string() + ": " + written.error());
    }
    json::Value out = json::Value::object();
    out["path"] = *path->as_string();
    out["bytes"] = static_cast<std::uint64_t>(png.size());
    return ok(std::move(out));
  }
  for (const auto& row : commands::table()) {
    if (row.id != method)
      continue;
    auto answer = commands::execute(method, params, root, window, app);
    return answer ? ok(std::move(*answer)) : fail(answer.error());
  }
  return fail("unknown method or command: " + std::string(method));
}

std::expected<std::filesystem::path, std::string> start_app_control(std::uint16_t port,
                                                                    const ::ui::Entity<Zel>& root,
                                                                    ::ui::WindowHandle window,
                                                                    ::ui::App& app) {
  auto config = platform::app_data();
  if (!config)
    return std::unexpected(std::string("no configuration folder"));
  const auto folder = *config / kProduct;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    return std::unexpected(error.message());
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);

  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0)
    return std::unexpected(std::string(std::strerror(errno)));
  int on = 1;
  ::setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 8) != 0) {
    std::string why = std::strerror(errno);
    ::close(listener);
    return std::unexpected(why);
  }

  const std::string key = new_key();
  const auto key_file = folder / ("control-key.local-" + std::to_string(port));
  if (auto written = base::write_file_atomic(key_file, key, 0600); !written) {
    ::close(listener);
    return std::unexpected(written.error());
  }

  auto [sender, receiver] = ::ui::channel<ControlRequest>();
  std::thread([listener, key, sender = std::move(sender)] {
    base::set_thread_name("control");
    for (;;) {
      const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) {
        if (errno == EINTR || errno == ECONNABORTED)
          continue;
        return;
      }
      std::thread(serve_connection, fd, key, sender).detach();
    }
  }).detach();

  app.spawn([root, window,
             requests = std::make_shared<::ui::Channel<ControlRequest>::Receiver>(std::move(receiver))](
                ::ui::AsyncApp cx) -> ::ui::Task<void> {
       while (auto request = co_await requests->recv()) {
         auto reply = cx.update_window(window, [&](::ui::Window& w, ::ui::App& app) {
           return dispatch_control_method(request->method, request->params, root, w, app);
         });
         request->reply->set_value(reply ? std::move(*reply) : fail("the window is closed"));
       }
     })
      .detach();
  app.on_quit([key_file](::ui::App&) -> ::ui::Task<void> {
    std::error_code ignored;
    std::filesystem::remove(key_file, ignored);
    co_return;
  });
  return key_file;
}

}  // namespace zel_app::main
