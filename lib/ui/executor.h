#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace ui {

using Clock = std::chrono::steady_clock;
using Duration = std::chrono::nanoseconds;

// Where UI-thread work runs. The Qt implementation posts into Qt's event loop;
// the manual one is driven by tests step by step with a clock they move.
class Dispatcher {
 public:
  virtual ~Dispatcher() = default;
  // Any thread. Runs `fn` on the UI thread, after what is already queued.
  virtual void post(std::function<void()> fn) = 0;
  // UI thread only. A timer that runs `fn` once `after` has passed; the id cancels it.
  virtual std::uint64_t post_after(Duration after, std::function<void()> fn) = 0;
  virtual void cancel_timer(std::uint64_t id) = 0;
  virtual Clock::time_point now() const = 0;
  virtual bool on_ui_thread() const = 0;
  // Leaves the event loop (the application's run returns).
  virtual void quit() {}
};

// A dispatcher driven by hand: nothing runs until the test asks, and time moves
// only when the test moves it. Posts from other threads wake `run_until`.
class ManualDispatcher final : public Dispatcher {
 public:
  ManualDispatcher();
  ~ManualDispatcher() override;
  void post(std::function<void()> fn) override;
  std::uint64_t post_after(Duration after, std::function<void()> fn) override;
  void cancel_timer(std::uint64_t id) override;
  Clock::time_point now() const override;
  bool on_ui_thread() const override;

  // Runs queued work (and work it queues) until nothing is ready. Returns how many ran.
  int run_until_parked();
  // Moves the clock forward, firing due timers in order, each followed by the work it queued.
  void advance_clock(Duration by);
  // Blocks until `done()` holds, running posted work as it arrives (for cross-thread tests).
  // False when `timeout` of real time passed first.
  bool run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The dispatcher over Qt's event loop of the running QCoreApplication (which must exist).
std::shared_ptr<Dispatcher> qt_dispatcher();

}  // namespace ui
