#include "lib/ui/executor.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace ui {

struct ManualDispatcher::State {
  std::mutex mutex;
  std::condition_variable posted;
  std::deque<std::function<void()>> queue;
  // Due time and sequence keep timers in firing order, ties by creation.
  std::map<std::pair<Clock::time_point, std::uint64_t>, std::function<void()>> timers;
  std::map<std::uint64_t, Clock::time_point> timer_due;
  std::uint64_t next_timer = 1;
  Clock::time_point now{std::chrono::seconds(1000)};
  std::thread::id ui_thread = std::this_thread::get_id();

  bool run_one() {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex);
      if (queue.empty())
        return false;
      fn = std::move(queue.front());
      queue.pop_front();
    }
    fn();
    return true;
  }
};

ManualDispatcher::ManualDispatcher() : state_(std::make_unique<State>()) {}
ManualDispatcher::~ManualDispatcher() = default;

void ManualDispatcher::post(std::function<void()> fn) {
  {
    std::lock_guard lock(state_->mutex);
    state_->queue.push_back(std::move(fn));
  }
  state_->posted.notify_all();
}

std::uint64_t ManualDispatcher::post_after(Duration after, std::function<void()> fn) {
  std::lock_guard lock(state_->mutex);
  const auto id = state_->next_timer++;
  const auto due = state_->now + after;
  state_->timers.emplace(std::pair(due, id), std::move(fn));
  state_->timer_due.emplace(id, due);
  return id;
}

void ManualDispatcher::cancel_timer(std::uint64_t id) {
  std::lock_guard lock(state_->mutex);
  auto it = state_->timer_due.find(id);
  if (it == state_->timer_due.end())
    return;
  state_->timers.erase(std::pair(it->second, id));
  state_->timer_due.erase(it);
}

Clock::time_point ManualDispatcher::now() const {
  std::lock_guard lock(state_->mutex);
  return state_->now;
}

bool ManualDispatcher::on_ui_thread() const {
  return std::this_thread::get_id() == state_->ui_thread;
}

int ManualDispatcher::run_until_parked() {
  int n = 0;
  while (state_->run_one())
    ++n;
  return n;
}

void ManualDispatcher::advance_clock(Duration by) {
  const auto end = now() + by;
  run_until_parked();
  for (;;) {
    std::function<void()> fn;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->timers.empty() || state_->timers.begin()->first.first > end)
        break;
      auto it = state_->timers.begin();
      state_->now = it->first.first;
      state_->timer_due.erase(it->first.second);
      fn = std::move(it->second);
      state_->timers.erase(it);
    }
    fn();
    run_until_parked();
  }
  std::lock_guard lock(state_->mutex);
  state_->now = end;
}

bool ManualDispatcher::run_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    run_until_parked();
    if (done())
      return true;
    std::unique_lock lock(state_->mutex);
    if (!state_->posted.wait_until(lock, deadline, [&] { return !state_->queue.empty(); }))
      return done();
  }
}

}  // namespace ui
