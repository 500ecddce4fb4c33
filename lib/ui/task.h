#pragma once

// Asynchronous work on the UI thread (C++20 coroutines resumed by the UI
// dispatcher) and on a background pool. A `Task<T>` owns its work: dropping it
// cancels the work unless it was detached, and whoever awaits a cancelled task
// gets `Cancelled` instead of a value.

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "lib/ui/executor.h"

namespace ui {

struct Cancelled {
  std::string_view text() const { return "task was cancelled"; }
  bool operator==(const Cancelled&) const = default;
};

template <class T>
using Result = std::expected<T, Cancelled>;

template <class T>
class Task;

namespace detail {

class Scheduler;

struct CoreBase : std::enable_shared_from_this<CoreBase> {
  enum class Status { Pending, Done, Cancelled };

  virtual ~CoreBase() = default;

  Status status() {
    std::lock_guard lock(mutex);
    return status_;
  }
  // Runs the continuation (outside the lock) when this is the first outcome.
  void complete(Status s);
  // False when the outcome is already known: the caller goes on at once.
  bool set_continuation(std::function<void()> k);
  void clear_continuation();
  // Stops the work: a coroutine frame is destroyed (later, when it is running
  // right now); a background job is skipped or its result dropped.
  void cancel();

  std::mutex mutex;
  Status status_ = Status::Pending;
  std::function<void()> continuation;
  std::atomic<bool> cancel_flag{false};

  // Coroutine tasks only; touched on the UI thread only.
  std::coroutine_handle<> frame;
  std::shared_ptr<Scheduler> scheduler;
  bool running = false;
  bool cancel_requested = false;
  bool started = false;
  std::uint64_t await_gen = 0;
};

template <class T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <class T>
struct Core final : CoreBase {
  std::optional<Stored<T>> value;

  void finish(Stored<T> v) {
    std::function<void()> k;
    {
      std::lock_guard lock(mutex);
      if (status_ != Status::Pending)
        return;
      value = std::move(v);
      status_ = Status::Done;
      k = std::move(continuation);
    }
    if (k)
      k();
  }
  Result<T> take() {
    std::lock_guard lock(mutex);
    if (status_ != Status::Done || !value)
      return std::unexpected(Cancelled{});
    if constexpr (std::is_void_v<T>) {
      return {};
    } else {
      T v = std::move(*value);
      value.reset();
      return v;
    }
  }
};

// The UI executor: starts and resumes coroutine tasks on the dispatcher's thread
// and remembers the live ones so that shutting down cancels them all.
class Scheduler : public std::enable_shared_from_this<Scheduler> {
 public:
  explicit Scheduler(std::shared_ptr<Dispatcher> dispatcher) : dispatcher_(std::move(dispatcher)) {}
  Dispatcher& dispatcher() { return *dispatcher_; }
  void start(const std::shared_ptr<CoreBase>& core);
  void start_inline(const std::shared_ptr<CoreBase>& core);
  void forget(CoreBase* core) { live_.erase(core); }
  void shutdown();
  bool shut_down() const { return shut_down_; }

 private:
  std::shared_ptr<Dispatcher> dispatcher_;
  std::unordered_set<CoreBase*> live_;
  bool shut_down_ = false;
};

void resume(const std::shared_ptr<CoreBase>& core);
// A thread-safe callable that resumes `core`'s frame on the UI thread, once,
// provided it is still suspended at the await that asked for it.
std::function<void()> waker(const std::shared_ptr<CoreBase>& core);

template <class T>
struct PromiseBase {
  std::shared_ptr<Core<T>> core = std::make_shared<Core<T>>();

  std::suspend_always initial_suspend() noexcept { return {}; }
  auto final_suspend() noexcept {
    struct Final {
      Core<T>* core;
      bool await_ready() noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) noexcept { core->complete(CoreBase::Status::Done); }
      void await_resume() noexcept {}
    };
    return Final{core.get()};
  }
  void unhandled_exception() noexcept { std::terminate(); }
  ~PromiseBase() {
    core->frame = {};
    if (core->scheduler)
      core->scheduler->forget(core.get());
    core->complete(CoreBase::Status::Cancelled);
  }
};

template <class T>
struct Promise : PromiseBase<T> {
  Task<T> get_return_object();
  template <class V>
  void return_value(V&& v) {
    std::lock_guard lock(this->core->mutex);
    this->core->value.emplace(std::forward<V>(v));
  }
};

template <>
struct Promise<void> : PromiseBase<void> {
  Task<void> get_return_object();
  void return_void() {
    std::lock_guard lock(core->mutex);
    core->value.emplace();
  }
};

template <class P>
std::shared_ptr<CoreBase> core_of(std::coroutine_handle<P> h) {
  return h.promise().core;
}

}  // namespace detail

// The handle of one piece of asynchronous work. Move-only; dropping it cancels
// the work, `detach()` lets it run to the end on its own.
template <class T = void>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;

  Task() = default;
  explicit Task(std::shared_ptr<detail::Core<T>> core) : core_(std::move(core)) {}
  Task(Task&& other) noexcept : core_(std::move(other.core_)) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      reset();
      core_ = std::move(other.core_);
    }
    return *this;
  }
  ~Task() { reset(); }

  void detach() { core_.reset(); }
  bool valid() const { return core_ != nullptr; }
  bool is_ready() const { return core_ && core_->status() != detail::CoreBase::Status::Pending; }
  bool is_cancelled() const { return core_ && core_->status() == detail::CoreBase::Status::Cancelled; }
  // The outcome of finished work (Cancelled while it is still pending).
  Result<T> take() { return core_ ? core_->take() : std::unexpected(Cancelled{}); }

  auto operator co_await() && { return Awaiter{core_}; }
  auto operator co_await() & { return Awaiter{core_}; }

  const std::shared_ptr<detail::Core<T>>& core() const { return core_; }

 private:
  void reset() {
    if (core_)
      core_->cancel();
    core_.reset();
  }

  struct Awaiter {
    std::shared_ptr<detail::Core<T>> child;
    bool await_ready() { return !child || child->status() != detail::CoreBase::Status::Pending; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
      auto parent = detail::core_of(h);
      if (child->frame && !child->started) {
        child->scheduler = parent->scheduler;
        child->scheduler->start_inline(child);
        if (child->status() != detail::CoreBase::Status::Pending)
          return false;
      }
      return child->set_continuation(detail::waker(parent));
    }
    Result<T> await_resume() {
      if (!child)
        return std::unexpected(Cancelled{});
      return child->take();
    }
    ~Awaiter() {
      if (child)
        child->clear_continuation();
    }
  };

  std::shared_ptr<detail::Core<T>> core_;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() {
  this->core->frame = std::coroutine_handle<Promise<T>>::from_promise(*this);
  return Task<T>(this->core);
}

inline Task<void> detail::Promise<void>::get_return_object() {
  core->frame = std::coroutine_handle<Promise<void>>::from_promise(*this);
  return Task<void>(core);
}

// A task that is already finished with `value`.
template <class T>
Task<std::decay_t<T>> ready(T&& value) {
  auto core = std::make_shared<detail::Core<std::decay_t<T>>>();
  core->finish(std::forward<T>(value));
  return Task<std::decay_t<T>>(std::move(core));
}

// Suspends the awaiting UI task for `d` of the dispatcher's clock; the timer is
// cancelled with the task.
class Sleep {
 public:
  explicit Sleep(Duration d) : d_(d) {}
  Sleep(const Sleep&) = delete;
  ~Sleep();
  bool await_ready() const { return d_ <= Duration::zero(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    arm(detail::core_of(h));
  }
  void await_resume() { timer_ = 0; }

 private:
  void arm(const std::shared_ptr<detail::CoreBase>& core);
  Duration d_;
  std::shared_ptr<detail::Scheduler> scheduler_;
  std::uint64_t timer_ = 0;
};

inline Sleep sleep(Duration d) {
  return Sleep(d);
}

// Gives the UI thread to other work once.
inline Sleep yield_now() {
  return Sleep(Duration(1));
}

// Completes a task from anywhere: another thread, another runtime's callback.
// Dropping it unfinished cancels the task it feeds.
template <class T>
class Completer {
 public:
  explicit Completer(std::shared_ptr<detail::Core<T>> core) : core_(std::move(core)) {}
  Completer(Completer&&) noexcept = default;
  Completer& operator=(Completer&&) noexcept = default;
  Completer(const Completer&) = delete;
  ~Completer() {
    if (core_)
      core_->complete(detail::CoreBase::Status::Cancelled);
  }
  template <class... V>
  void complete(V&&... v) {
    if (!core_)
      return;
    if constexpr (std::is_void_v<T>) {
      core_->finish(std::monostate{});
    } else {
      core_->finish(T(std::forward<V>(v)...));
    }
    core_.reset();
  }
  // True once nobody waits for the result any more.
  bool is_cancelled() const { return !core_ || core_->cancel_flag.load(); }

 private:
  std::shared_ptr<detail::Core<T>> core_;
};

template <class T>
std::pair<Completer<T>, Task<T>> completer() {
  auto core = std::make_shared<detail::Core<T>>();
  return {Completer<T>(core), Task<T>(core)};
}

// Lets a background job notice that its task was dropped.
class CancelToken {
 public:
  explicit CancelToken(const std::atomic<bool>* flag) : flag_(flag) {}
  bool cancelled() const { return flag_->load(); }

 private:
  const std::atomic<bool>* flag_;
};

// A pool of named worker threads for work off the UI thread.
class BackgroundExecutor {
 public:
  explicit BackgroundExecutor(int threads = 0, std::string name = "ui-pool");
  ~BackgroundExecutor();
  BackgroundExecutor(const BackgroundExecutor&) = delete;

  // Runs `f()` (or `f(const CancelToken&)`) on a worker. Jobs still queued when
  // the pool shuts down end as Cancelled.
  template <class F>
  auto spawn(F f) {
    using R = decltype(call(f, std::declval<const CancelToken&>()));
    auto core = std::make_shared<detail::Core<R>>();
    enqueue(
        [core, f = std::move(f)]() mutable {
          if (core->cancel_flag.load())
            return core->complete(detail::CoreBase::Status::Cancelled);
          CancelToken token(&core->cancel_flag);
          if constexpr (std::is_void_v<R>) {
            call(f, token);
            core->finish(std::monostate{});
          } else {
            core->finish(call(f, token));
          }
        },
        core);
    return Task<R>(std::move(core));
  }

  void shutdown();

 private:
  template <class F>
  static decltype(auto) call(F& f, const CancelToken& token) {
    if constexpr (std::is_invocable_v<F&, const CancelToken&>) {
      return f(token);
    } else {
      return f();
    }
  }
  void enqueue(std::function<void()> job, std::shared_ptr<detail::CoreBase> core);

  struct Job {
    std::function<void()> run;
    std::shared_ptr<detail::CoreBase> core;
  };
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

// An unbounded channel whose receiver lives in a UI task: senders on any thread
// wake the UI loop. `recv` gives nothing once every sender is gone and the
// queue is drained.
template <class T>
class Channel {
  struct State {
    std::mutex mutex;
    std::deque<T> items;
    int senders = 0;
    bool receiver_alive = true;
    std::function<void()> waker;
  };

 public:
  class Sender {
   public:
    Sender() = default;
    explicit Sender(std::shared_ptr<State> s) : s_(std::move(s)) { retain(); }
    Sender(const Sender& o) : s_(o.s_) { retain(); }
    Sender(Sender&& o) noexcept : s_(std::move(o.s_)) {}
    Sender& operator=(Sender o) noexcept {
      std::swap(s_, o.s_);
      return *this;
    }
    ~Sender() { release(); }

    // False when the receiver is gone.
    bool send(T value) const {
      if (!s_)
        return false;
      std::function<void()> wake;
      {
        std::lock_guard lock(s_->mutex);
        if (!s_->receiver_alive)
          return false;
        s_->items.push_back(std::move(value));
        wake = std::move(s_->waker);
        s_->waker = nullptr;
      }
      if (wake)
        wake();
      return true;
    }

   private:
    void retain() {
      if (!s_)
        return;
      std::lock_guard lock(s_->mutex);
      ++s_->senders;
    }
    void release() {
      if (!s_)
        return;
      std::function<void()> wake;
      {
        std::lock_guard lock(s_->mutex);
        if (--s_->senders == 0) {
          wake = std::move(s_->waker);
          s_->waker = nullptr;
        }
      }
      if (wake)
        wake();
      s_.reset();
    }
    std::shared_ptr<State> s_;
  };

  class Receiver {
   public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<State> s) : s_(std::move(s)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&&) noexcept = default;
    ~Receiver() {
      if (!s_)
        return;
      std::lock_guard lock(s_->mutex);
      s_->receiver_alive = false;
      s_->items.clear();
      s_->waker = nullptr;
    }

    std::optional<T> try_recv() {
      std::lock_guard lock(s_->mutex);
      return pop_locked();
    }

    struct Recv {
      State* s;
      bool await_ready() {
        std::lock_guard lock(s->mutex);
        return !s->items.empty() || s->senders == 0;
      }
      template <class P>
      bool await_suspend(std::coroutine_handle<P> h) {
        auto wake = detail::waker(detail::core_of(h));
        std::lock_guard lock(s->mutex);
        if (!s->items.empty() || s->senders == 0)
          return false;
        s->waker = std::move(wake);
        return true;
      }
      std::optional<T> await_resume() {
        std::lock_guard lock(s->mutex);
        s->waker = nullptr;
        if (s->items.empty())
          return std::nullopt;
        T v = std::move(s->items.front());
        s->items.pop_front();
        return v;
      }
      ~Recv() {
        std::lock_guard lock(s->mutex);
        s->waker = nullptr;
      }
    };
    // Awaitable: the next value, or nothing once all senders are gone.
    Recv recv() { return Recv{s_.get()}; }

   private:
    std::optional<T> pop_locked() {
      if (s_->items.empty())
        return std::nullopt;
      T v = std::move(s_->items.front());
      s_->items.pop_front();
      return v;
    }
    std::shared_ptr<State> s_;
  };

  static std::pair<Sender, Receiver> make() {
    auto s = std::make_shared<State>();
    return {Sender(s), Receiver(s)};
  }
};

template <class T>
auto channel() {
  return Channel<T>::make();
}

}  // namespace ui
