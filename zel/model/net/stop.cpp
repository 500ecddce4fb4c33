#include "zel/model/net/stop.h"

#include <thread>

namespace zel_model::net {
namespace {

thread_local std::shared_ptr<StopSignal> thread_signal;

}  // namespace

void StopSignal::stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  changed_.notify_all();
}

bool StopSignal::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

bool StopSignal::wait_for(std::chrono::nanoseconds duration) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, duration, [&] { return stopped_; });
}

StopScope::StopScope(std::shared_ptr<StopSignal> signal) : previous_(std::move(thread_signal)) {
  thread_signal = std::move(signal);
}

StopScope::~StopScope() {
  thread_signal = std::move(previous_);
}

const std::shared_ptr<StopSignal>& current_stop() {
  return thread_signal;
}

bool stopping() {
  return thread_signal && thread_signal->stopped();
}

bool pause_for(std::chrono::nanoseconds duration) {
  if (thread_signal)
    return thread_signal->wait_for(duration);
  std::this_thread::sleep_for(duration);
  return false;
}

}  // namespace zel_model::net
