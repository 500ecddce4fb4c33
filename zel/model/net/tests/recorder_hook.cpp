#include "zel/model/net/tests/recorder_hook.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "lib/json/json.h"
#include "zel/model/net/recorder.h"

namespace recorder_hook {
namespace {

// Never destroyed: a step thread may still deliver while the program ends.
struct Hook {
  std::mutex mutex;
  std::condition_variable arrived;
  bool collecting = false;
  std::vector<std::string> steps;
};

Hook& hook() {
  static Hook* const instance = new Hook;
  return *instance;
}

}  // namespace

void install() {
  auto& recorder = zel_model::net::recorder::process();
  recorder.install([](std::string_view method, std::string_view path,
                      const std::optional<json::Value>& body) -> std::expected<std::string, std::string> {
    if (method == "GET" && path == "/gobrin/recorder")
      return std::string(R"({"on":true})");
    if (method != "POST" || path != "/gobrin/recorder/steps" || !body)
      return std::unexpected(std::string("status 404"));
    auto& h = hook();
    {
      std::lock_guard lock(h.mutex);
      if (h.collecting)
        h.steps.push_back(json::write(*body));
    }
    h.arrived.notify_all();
    return std::string();
  });
  recorder.refresh();
}

Steps::Steps() {
  std::lock_guard lock(hook().mutex);
  hook().collecting = true;
  hook().steps.clear();
}

Steps::~Steps() {
  std::lock_guard lock(hook().mutex);
  hook().collecting = false;
  hook().steps.clear();
}

std::vector<std::string> Steps::wait_for(std::size_t count) {
  auto& h = hook();
  std::unique_lock lock(h.mutex);
  h.arrived.wait_for(lock, std::chrono::seconds(30), [&] { return h.steps.size() >= count; });
  return h.steps;
}

}  // namespace recorder_hook
