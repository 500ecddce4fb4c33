#include "zel/model/net/recorder.h"

#include "core/client/log.h"

namespace zel_model::net::recorder {
namespace {

constexpr auto kRefreshEvery = std::chrono::seconds(5);
constexpr std::string_view kLog = "zel_model::net::recorder";

}  // namespace

bool Recorder::install(Transport transport) {
  std::lock_guard lock(mutex_);
  if (transport_)
    return false;
  transport_ = std::move(transport);
  return true;
}

bool Recorder::installed() const {
  std::lock_guard lock(mutex_);
  return static_cast<bool>(transport_);
}

Transport Recorder::transport() const {
  std::lock_guard lock(mutex_);
  return transport_;
}

void Recorder::refresh() {
  Transport call;
  {
    std::lock_guard lock(mutex_);
    const auto now = std::chrono::steady_clock::now();
    if (!transport_ || (checked_ && now - *checked_ < kRefreshEvery))
      return;
    checked_ = now;
    call = transport_;
  }
  bool on = false;
  if (auto reply = call("GET", "/gobrin/recorder", std::nullopt)) {
    if (auto value = json::parse(*reply); value && value->is_object()) {
      const auto* member = value->find("on");
      on = member && member->as_bool() && *member->as_bool();
    }
  }
  on_.store(on);
}

void Recorder::report(std::string_view tool, const json::Value& args) {
  if (!on())
    return;
  auto call = transport();
  if (!call)
    return;
  json::Value step = json::Value::object();
  step["tool"] = tool;
  step["args"] = args;
  if (auto sent = call("POST", "/gobrin/recorder/steps", step); !sent) {
    core_client::log::event(core_client::log::Level::Warn, kLog, "a step was not reported",
                            {{"error", sent.error()}});
  }
}

Recorder& process() {
  static Recorder* const instance = new Recorder;
  return *instance;
}

}  // namespace zel_model::net::recorder
