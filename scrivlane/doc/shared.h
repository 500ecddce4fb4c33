#pragma once
// Ownership helpers of the document model: `Shared<T>` is the copy-on-write handle that blocks,
// block lists and the document's records live in; `Box<T>` is a deeply copied owning pointer for
// optional records that would otherwise make their holder large.

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>

namespace scrivlane_doc {

// A reference-counted handle to an immutable-by-default value. Reading never copies; `mut()`
// un-shares: the value is changed in place when this handle is the only holder, else cloned first.
// Counts are atomic so that a snapshot may be dropped on another thread; writing is the owner's.
template <class T>
class Shared {
  struct Node {
    std::atomic<std::uint32_t> refs{1};
    T value;
    template <class... A>
    explicit Node(A&&... a) : value(std::forward<A>(a)...) {}
  };
  Node* node_;

  void release() noexcept {
    if (node_ && node_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete node_;
  }

 public:
  Shared() : node_(new Node()) {}
  Shared(T value) : node_(new Node(std::move(value))) {}  // NOLINT: implicit by design
  template <class... A>
  static Shared make(A&&... a) {
    Shared s(nullptr_tag{});
    s.node_ = new Node(std::forward<A>(a)...);
    return s;
  }
  Shared(const Shared& o) noexcept : node_(o.node_) {
    if (node_)
      node_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  Shared(Shared&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
  Shared& operator=(const Shared& o) noexcept {
    Shared(o).swap(*this);
    return *this;
  }
  Shared& operator=(Shared&& o) noexcept {
    Shared(std::move(o)).swap(*this);
    return *this;
  }
  ~Shared() { release(); }
  void swap(Shared& o) noexcept { std::swap(node_, o.node_); }

  const T& operator*() const { return node_->value; }
  const T* operator->() const { return &node_->value; }
  const T& get() const { return node_->value; }

  // The value for writing, after un-sharing it.
  T& mut() {
    if (node_->refs.load(std::memory_order_acquire) != 1) {
      Node* copy = new Node(node_->value);
      release();
      node_ = copy;
    }
    return node_->value;
  }
  bool unique() const { return node_->refs.load(std::memory_order_acquire) == 1; }
  std::uint32_t use_count() const { return node_ ? node_->refs.load(std::memory_order_acquire) : 0; }
  // Identity of the shared record: equal for two handles to the same allocation.
  const void* identity() const { return node_; }
  bool same(const Shared& o) const { return node_ == o.node_; }

  // The value moved out when nobody else holds it, else a copy.
  T take() && {
    if (unique())
      return std::move(node_->value);
    return node_->value;
  }

  // Handles to one record are equal without a walk; others compare their content.
  friend bool operator==(const Shared& a, const Shared& b) { return a.node_ == b.node_ || *a == *b; }

 private:
  struct nullptr_tag {};
  explicit Shared(nullptr_tag) : node_(nullptr) {}
};

// An optional owned record, copied deeply with its holder and compared by content
// (both absent, or both present and equal).
template <class T>
class Box {
  std::unique_ptr<T> p_;

 public:
  Box() = default;
  Box(T value) : p_(std::make_unique<T>(std::move(value))) {}  // NOLINT: implicit by design
  Box(const Box& o) : p_(o.p_ ? std::make_unique<T>(*o.p_) : nullptr) {}
  Box(Box&&) noexcept = default;
  Box& operator=(const Box& o) {
    if (this != &o)
      p_ = o.p_ ? std::make_unique<T>(*o.p_) : nullptr;
    return *this;
  }
  Box& operator=(Box&&) noexcept = default;
  ~Box() = default;

  explicit operator bool() const { return p_ != nullptr; }
  bool has_value() const { return p_ != nullptr; }
  T& operator*() { return *p_; }
  const T& operator*() const { return *p_; }
  T* operator->() { return p_.get(); }
  const T* operator->() const { return p_.get(); }
  T* get() { return p_.get(); }
  const T* get() const { return p_.get(); }
  void reset() { p_.reset(); }
  T& emplace() {
    p_ = std::make_unique<T>();
    return *p_;
  }

  friend bool operator==(const Box& a, const Box& b) {
    if (!a.p_ || !b.p_)
      return !a.p_ && !b.p_;
    return *a.p_ == *b.p_;
  }
};

}  // namespace scrivlane_doc
