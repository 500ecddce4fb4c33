#pragma once

// How the engine tells its threads to finish: one signal per engine, which
// every thread it starts watches between reads, before each reconnection and
// during every wait, so that stopping the engine can join them promptly.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace zel_model::net {

class StopSignal {
 public:
  void stop();
  bool stopped() const;
  // Waits for `duration` or until the signal is given; true when it was given.
  bool wait_for(std::chrono::nanoseconds duration);

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopped_ = false;
};

// Makes `signal` the stop signal of the calling thread while the scope lives.
class StopScope {
 public:
  explicit StopScope(std::shared_ptr<StopSignal> signal);
  ~StopScope();
  StopScope(const StopScope&) = delete;
  StopScope& operator=(const StopScope&) = delete;

 private:
  std::shared_ptr<StopSignal> previous_;
};

// The stop signal of the engine thread that calls; none outside the engine.
const std::shared_ptr<StopSignal>& current_stop();
// True when the calling engine thread's engine is stopping.
bool stopping();
// Sleeps; an engine thread wakes early when its engine stops. True when it stopped.
bool pause_for(std::chrono::nanoseconds duration);

}  // namespace zel_model::net
