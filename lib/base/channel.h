#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace base {

// A multi-producer, single-consumer queue. Senders and the receiver share one
// state; when every sender is gone and the queue is drained, recv() returns
// nothing, and when the receiver is gone, send() reports the value undelivered.
template <class T>
class Channel {
  struct State {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<T> items;
    int senders = 0;
    bool receiver_alive = true;
  };

 public:
  class Sender {
   public:
    Sender() = default;
    explicit Sender(std::shared_ptr<State> state) : state_(std::move(state)) { retain(); }
    Sender(const Sender& other) : state_(other.state_) { retain(); }
    Sender(Sender&& other) noexcept : state_(std::move(other.state_)) {}
    Sender& operator=(Sender other) noexcept {
      std::swap(state_, other.state_);
      return *this;
    }
    ~Sender() { release(); }

    // False when the receiver is gone: the value was not delivered.
    bool send(T value) const {
      if (!state_)
        return false;
      {
        std::lock_guard lock(state_->mutex);
        if (!state_->receiver_alive)
          return false;
        state_->items.push_back(std::move(value));
      }
      state_->ready.notify_one();
      return true;
    }

    bool connected() const {
      if (!state_)
        return false;
      std::lock_guard lock(state_->mutex);
      return state_->receiver_alive;
    }

   private:
    void retain() {
      if (!state_)
        return;
      std::lock_guard lock(state_->mutex);
      ++state_->senders;
    }
    void release() {
      if (!state_)
        return;
      {
        std::lock_guard lock(state_->mutex);
        --state_->senders;
      }
      state_->ready.notify_all();
      state_.reset();
    }
    std::shared_ptr<State> state_;
  };

  class Receiver {
   public:
    Receiver() = default;
    explicit Receiver(std::shared_ptr<State> state) : state_(std::move(state)) {}
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
      close();
      state_ = std::move(other.state_);
      return *this;
    }
    ~Receiver() { close(); }

    // Blocks until a value arrives; nothing once every sender is gone and the queue is empty.
    std::optional<T> recv() {
      std::unique_lock lock(state_->mutex);
      state_->ready.wait(lock, [&] { return !state_->items.empty() || state_->senders == 0; });
      return pop_locked();
    }

    template <class Rep, class Period>
    std::optional<T> recv_for(std::chrono::duration<Rep, Period> timeout) {
      std::unique_lock lock(state_->mutex);
      state_->ready.wait_for(lock, timeout, [&] { return !state_->items.empty() || state_->senders == 0; });
      return pop_locked();
    }

    std::optional<T> try_recv() {
      std::lock_guard lock(state_->mutex);
      return pop_locked();
    }

    // True when no sender is left; values may still be queued.
    bool disconnected() const {
      std::lock_guard lock(state_->mutex);
      return state_->senders == 0;
    }

   private:
    std::optional<T> pop_locked() {
      if (state_->items.empty())
        return std::nullopt;
      T value = std::move(state_->items.front());
      state_->items.pop_front();
      return value;
    }
    void close() {
      if (!state_)
        return;
      std::lock_guard lock(state_->mutex);
      state_->receiver_alive = false;
      state_->items.clear();
    }
    std::shared_ptr<State> state_;
  };

  static std::pair<Sender, Receiver> make() {
    auto state = std::make_shared<State>();
    return {Sender(state), Receiver(state)};
  }
};

template <class T>
std::pair<typename Channel<T>::Sender, typename Channel<T>::Receiver> channel() {
  return Channel<T>::make();
}

}  // namespace base
