#pragma once

// The client of the assistant's step recorder: while the recorder is switched
// on, what the user does is reported to it as steps ({"tool", "args"}).

#include <atomic>
#include <chrono>
#include <expected>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "lib/json/json.h"

namespace zel_model::net::recorder {

// One request to the assistant service: method, path (beginning with "/"),
// optional JSON body; the reply body or a failure text.
using Transport =
    std::function<std::expected<std::string, std::string>(std::string_view method,
                                                          std::string_view path,
                                                          const std::optional<json::Value>& body)>;

class Recorder {
 public:
  // The first transport stays; false when one was already in place.
  bool install(Transport transport);
  bool installed() const;

  // At most once every 5 s: asks "/gobrin/recorder" whether steps are wanted
  // (its boolean "on"; off when the call or the reading fails).
  void refresh();
  bool on() const { return on_.load(); }

  // Sends {"tool": tool, "args": args} to "/gobrin/recorder/steps" while on;
  // a failure is only logged.
  void report(std::string_view tool, const json::Value& args);

 private:
  Transport transport() const;

  mutable std::mutex mutex_;
  Transport transport_;
  std::optional<std::chrono::steady_clock::time_point> checked_;
  std::atomic<bool> on_{false};
};

// The process's recorder. It is never destroyed, so a step still on its way
// when the program ends finds it whole.
Recorder& process();

}  // namespace zel_model::net::recorder
