#pragma once

#include <memory>
#include <optional>
#include <utility>

#include "lib/json/codec.h"

namespace zel_model {

// An optional value kept on the heap. Messages carry a screen, a call or a card only now and
// then; held inline, these would make every message several times larger, and reading a long
// conversation would spend its time constructing, moving and destroying empty space.
// It reads like std::optional: test it, then use * or ->. Copies are deep.
template <class T>
class Boxed {
 public:
  Boxed() = default;
  Boxed(std::nullopt_t) {}
  Boxed(T value) : value_(std::make_unique<T>(std::move(value))) {}
  Boxed(const Boxed& other) : value_(other ? std::make_unique<T>(*other) : nullptr) {}
  Boxed(Boxed&&) noexcept = default;
  Boxed& operator=(const Boxed& other) {
    if (this != &other)
      value_ = other ? std::make_unique<T>(*other) : nullptr;
    return *this;
  }
  Boxed& operator=(Boxed&&) noexcept = default;

  explicit operator bool() const { return value_ != nullptr; }
  bool has_value() const { return value_ != nullptr; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return value_.get(); }
  const T* operator->() const { return value_.get(); }

  T& emplace() {
    value_ = std::make_unique<T>();
    return *value_;
  }
  void reset() { value_.reset(); }

  friend bool operator==(const Boxed& a, const Boxed& b) {
    return a && b ? *a == *b : a.has_value() == b.has_value();
  }
  friend bool operator==(const Boxed& a, std::nullopt_t) { return !a; }

 private:
  std::unique_ptr<T> value_;
};

}  // namespace zel_model

// Null reads as none, as for std::optional.
template <class T>
struct json::Codec<zel_model::Boxed<T>> {
  static bool read(Reader& r, zel_model::Boxed<T>& out) {
    bool was_null = false;
    if (!r.take_null(was_null))
      return false;
    if (was_null) {
      out.reset();
      return true;
    }
    return Codec<T>::read(r, out.emplace());
  }
  static bool read(ValueReader& c, const Value& v, zel_model::Boxed<T>& out) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    return Codec<T>::read(c, v, out.emplace());
  }
  static void write(Writer& w, const zel_model::Boxed<T>& v) {
    if (v)
      Codec<T>::write(w, *v);
    else
      w.null();
  }
};
