#include "scrivlane/proof/log.h"

#include <spdlog/spdlog.h>

#include <mutex>

namespace scrivlane_proof {
namespace {

std::mutex& observer_mutex() {
  static std::mutex mutex;
  return mutex;
}

LogObserver& observer() {
  static LogObserver current;
  return current;
}

}  // namespace

void log_line(LogLevel level, std::string_view target, std::string_view text) {
  auto spd = level == LogLevel::Info      ? spdlog::level::info
             : level == LogLevel::Warning ? spdlog::level::warn
                                          : spdlog::level::err;
  spdlog::log(spd, "[{}] {}", target, text);
  std::lock_guard lock(observer_mutex());
  if (observer())
    observer()(level, target, text);
}

LogObserver set_log_observer(LogObserver next) {
  std::lock_guard lock(observer_mutex());
  LogObserver previous = std::move(observer());
  observer() = std::move(next);
  return previous;
}

}  // namespace scrivlane_proof
