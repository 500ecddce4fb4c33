#include "core/kit/shell/control/control.h"

#include <cmath>
#include <map>
#include <utility>

#include "core/identity/crypto.h"
#include "lib/base/file.h"
#include "lib/platform/paths.h"

namespace core_shell::control {

namespace {

using server::ControlRequest;

// The channels this application started, by port. Opening the main window
// again (after a sign-out and a sign-in) starts the port's channel anew, and
// the earlier one must let the port go first.
struct Started {
  struct Channel {
    std::filesystem::path key_file;
    std::function<void()> stop;
  };
  std::map<std::uint16_t, Channel> channels;
  bool quit_hook = false;

  Started() = default;
  Started(Started&&) noexcept = default;
  Started& operator=(Started&&) noexcept = default;
  // An application let go without quitting takes its channels along.
  ~Started() {
    while (!channels.empty())
      stop(channels.begin()->first);
  }

  void stop(std::uint16_t port) {
    auto found = channels.find(port);
    if (found == channels.end())
      return;
    found->second.stop();
    std::error_code ignored;
    std::filesystem::remove(found->second.key_file, ignored);
    channels.erase(found);
  }
};

json::Value finite_or_null(float value) {
  return std::isfinite(value) ? json::Value(static_cast<double>(value)) : json::Value();
}

json::Value execute(const ControlHandler& handler,
                    std::string_view id,
                    const json::Value& params,
                    ui::Window& window,
                    ui::App& app) {
  auto answer = handler.execute(id, params, window, app);
  return answer ? control_ok(std::move(*answer)) : control_fail(answer.error());
}

json::Value screenshot(const json::Value& params, ui::Window& window) {
  const auto png = window.screenshot_png();
  if (png.empty())
    return control_fail("no picture of the window on this system");
  const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  const json::Value* path = params.is_object() ? params.find("path") : nullptr;
  json::Value out = json::Value::object();
  if (!path || !path->as_string()) {
    out["png_base64"] = core_identity::base64(bytes);
    return control_ok(std::move(out));
  }
  const std::string& target = *path->as_string();
  if (auto written = base::write_file_atomic(target, bytes); !written)
    return control_fail("cannot write " + target + ": " + written.error());
  out["path"] = target;
  out["bytes"] = static_cast<std::uint64_t>(png.size());
  return control_ok(std::move(out));
}

}  // namespace

json::Value control_ok(json::Value result) {
  json::Value out = json::Value::object();
  out["ok"] = true;
  out["result"] = std::move(result);
  return out;
}

json::Value control_fail(std::string error) {
  json::Value out = json::Value::object();
  out["ok"] = false;
  out["error"] = std::move(error);
  return out;
}

json::Value dispatch_control_method(std::string_view method,
                                    const json::Value& params,
                                    const ControlHandler& handler,
                                    ui::Window& window,
                                    ui::App& app) {
  if (method == "app.quit") {
    app.quit();
    return control_ok(json::Value::object());
  }
  if (method == "app.execute") {
    const json::Value* command = params.is_object() ? params.find("command") : nullptr;
    if (!command || !command->as_string())
      return control_fail(R"(app.execute needs {"command": id})");
    const json::Value* args = params.find("params");
    return execute(handler, *command->as_string(), args ? *args : json::Value::object(), window, app);
  }
  if (method == "app.inspect") {
    json::Value state = handler.inspect(app);
    if (state.is_object()) {
      json::Value facts = json::Value::object();
      facts["width"] = finite_or_null(window.viewport_size().width);
      facts["height"] = finite_or_null(window.viewport_size().height);
      facts["title"] = window.title();
      state["window"] = std::move(facts);
    }
    return control_ok(std::move(state));
  }
  if (method == "app.commands") {
    const json::Value* search = params.is_object() ? params.find("search") : nullptr;
    const std::string* words = search ? search->as_string() : nullptr;
    return control_ok(handler.describe_commands(words ? *words : std::string_view(), app));
  }
  if (method == "app.screenshot")
    return screenshot(params, window);
  if (handler.has_command(method))
    return execute(handler, method, params, window, app);
  return control_fail("unknown method or command: " + std::string(method));
}

std::expected<std::filesystem::path, std::string> start_app_control(std::uint16_t port,
                                                                    std::string_view app_name,
                                                                    ui::WindowHandle window,
                                                                    ControlHandler handler,
                                                                    ui::App& app,
                                                                    server::Limits limits) {
  auto& started = app.default_global<Started>();
  started.stop(port);
  auto channel = server::start_control_channel(port, platform::config_dir(app_name), limits);
  if (!channel)
    return std::unexpected(channel.error());
  const auto key_file = channel->key_file;
  if (!std::exchange(started.quit_hook, true)) {
    app.on_quit([](ui::App& app) -> ui::Task<void> {
      auto& started = app.default_global<Started>();
      while (!started.channels.empty())
        started.stop(started.channels.begin()->first);
      co_return;
    });
  }
  // The task below ends when the stopped channel's last connection lets its sending end go.
  auto requests = std::make_shared<ui::Channel<ControlRequest>::Receiver>(std::move(channel->requests));
  started.channels.emplace(port, Started::Channel{key_file, std::move(channel->stop)});
  app.spawn([requests, window, handler = std::move(handler)](ui::AsyncApp cx) -> ui::Task<void> {
       while (auto request = co_await requests->recv()) {
         auto reply = cx.update_window(window, [&](ui::Window& w, ui::App& app) {
           return dispatch_control_method(request->method, request->params, handler, w, app);
         });
         request->reply->set_value(reply ? std::move(*reply) : control_fail("the window is closed"));
       }
     })
      .detach();
  return key_file;
}

}  // namespace core_shell::control
