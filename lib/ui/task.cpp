#include "lib/ui/task.h"

#include <algorithm>

#include "lib/base/thread.h"

namespace ui {
namespace detail {

void CoreBase::complete(Status s) {
  std::function<void()> k;
  {
    std::lock_guard lock(mutex);
    if (status_ != Status::Pending)
      return;
    status_ = s;
    k = std::move(continuation);
    continuation = nullptr;
  }
  if (k)
    k();
}

bool CoreBase::set_continuation(std::function<void()> k) {
  std::lock_guard lock(mutex);
  if (status_ != Status::Pending)
    return false;
  continuation = std::move(k);
  return true;
}

void CoreBase::clear_continuation() {
  std::lock_guard lock(mutex);
  continuation = nullptr;
}

namespace {

void destroy_frame(CoreBase& core) {
  auto frame = core.frame;
  core.frame = {};
  if (frame)
    frame.destroy();
}

}  // namespace

void CoreBase::cancel() {
  cancel_flag.store(true);
  if (!frame) {
    // Background work or a completer: whoever waits learns it at once.
    complete(Status::Cancelled);
    return;
  }
  if (running) {
    cancel_requested = true;
    return;
  }
  if (scheduler && !scheduler->dispatcher().on_ui_thread()) {
    auto self = shared_from_this();
    scheduler->dispatcher().post([self] {
      if (!self->running)
        destroy_frame(*self);
    });
    return;
  }
  auto keep = shared_from_this();
  destroy_frame(*keep);
}

void resume(const std::shared_ptr<CoreBase>& core) {
  if (!core->frame || core->running)
    return;
  ++core->await_gen;
  core->running = true;
  core->frame.resume();
  core->running = false;
  if (core->frame && (core->frame.done() || core->cancel_requested))
    destroy_frame(*core);
}

std::function<void()> waker(const std::shared_ptr<CoreBase>& core) {
  const std::uint64_t gen = ++core->await_gen;
  std::weak_ptr<CoreBase> weak = core;
  std::weak_ptr<Scheduler> scheduler = core->scheduler;
  return [weak, gen, scheduler] {
    auto s = scheduler.lock();
    if (!s || s->shut_down())
      return;
    s->dispatcher().post([weak, gen] {
      auto c = weak.lock();
      if (c && c->await_gen == gen)
        resume(c);
    });
  };
}

void Scheduler::start(const std::shared_ptr<CoreBase>& core) {
  if (!core->frame || core->started)
    return;
  core->started = true;
  core->scheduler = shared_from_this();
  if (shut_down_) {
    core->cancel();
    return;
  }
  live_.insert(core.get());
  waker(core)();
}

void Scheduler::start_inline(const std::shared_ptr<CoreBase>& core) {
  core->started = true;
  live_.insert(core.get());
  resume(core);
}

void Scheduler::shutdown() {
  shut_down_ = true;
  while (!live_.empty()) {
    auto* raw = *live_.begin();
    live_.erase(live_.begin());
    auto keep = raw->shared_from_this();
    if (keep->running) {
      keep->cancel_requested = true;
    } else {
      destroy_frame(*keep);
    }
  }
}

}  // namespace detail

Sleep::~Sleep() {
  if (timer_ && scheduler_ && !scheduler_->shut_down())
    scheduler_->dispatcher().cancel_timer(timer_);
}

void Sleep::arm(const std::shared_ptr<detail::CoreBase>& core) {
  scheduler_ = core->scheduler;
  timer_ = scheduler_->dispatcher().post_after(d_, detail::waker(core));
}

BackgroundExecutor::BackgroundExecutor(int threads, std::string name) {
  if (threads <= 0)
    threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 2, 8);
  for (int i = 0; i < threads; ++i) {
    threads_.push_back(base::spawn_named(name + "-" + std::to_string(i), [this] {
      for (;;) {
        Job job;
        {
          std::unique_lock lock(mutex_);
          ready_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
          if (jobs_.empty())
            return;
          job = std::move(jobs_.front());
          jobs_.pop_front();
        }
        job.run();
      }
    }));
  }
}

BackgroundExecutor::~BackgroundExecutor() {
  shutdown();
}

void BackgroundExecutor::enqueue(std::function<void()> job, std::shared_ptr<detail::CoreBase> core) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(Job{std::move(job), std::move(core)});
      ready_.notify_one();
      return;
    }
  }
  core->complete(detail::CoreBase::Status::Cancelled);
}

void BackgroundExecutor::shutdown() {
  std::deque<Job> dropped;
  {
    std::lock_guard lock(mutex_);
    if (stopping_ && threads_.empty())
      return;
    stopping_ = true;
    dropped.swap(jobs_);
  }
  ready_.notify_all();
  for (auto& job : dropped)
    job.core->complete(detail::CoreBase::Status::Cancelled);
  for (auto& t : threads_)
    t.join();
  threads_.clear();
}

}  // namespace ui
