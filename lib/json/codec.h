#pragma once

// How each kind of value is read and written. A codec is a class with three static functions:
//
//   static bool read(json::Reader& r, T& out);                            // from JSON text
//   static bool read(json::ValueReader& c, const json::Value& v, T& out); // from a parsed value
//   static void write(json::Writer& w, const T& v);
//
// The readers fill `out`, which arrives default-constructed, and return false with the failure left
// in `r` or `c`. `json::Codec<T>` is the codec of T; a record field may name another class with the
// same three functions to read its member differently (see json.h).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "lib/json/reader.h"
#include "lib/json/value.h"
#include "lib/json/writer.h"

namespace json {

namespace detail {

template <class I>
constexpr std::string_view integer_name() {
  if constexpr (std::is_same_v<I, unsigned char>)
    return "u8";
  else if constexpr (std::is_same_v<I, signed char>)
    return "i8";
  else if constexpr (std::is_same_v<I, unsigned short>)
    return "u16";
  else if constexpr (std::is_same_v<I, short>)
    return "i16";
  else if constexpr (std::is_same_v<I, unsigned int>)
    return "u32";
  else if constexpr (std::is_same_v<I, int>)
    return "i32";
  // std::uint64_t and std::size_t are both unsigned long here: the server's unsigned counts.
  else if constexpr (std::is_same_v<I, unsigned long>)
    return "usize";
  else if constexpr (std::is_same_v<I, unsigned long long>)
    return "u64";
  else
    return "i64";
}

// The common case of integer_from, small enough to stay inline: a whole number that fits.
template <class I>
bool integer_in_range(const Number& n, I& out) {
  if (n.kind == Number::Kind::Unsigned && n.u <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) {
    out = static_cast<I>(n.u);
    return true;
  }
  if constexpr (std::is_signed_v<I>) {
    if (n.kind == Number::Kind::Signed && n.i >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
        n.i <= static_cast<std::int64_t>(std::numeric_limits<I>::max())) {
      out = static_cast<I>(n.i);
      return true;
    }
  }
  return false;
}

template <class I>
bool integer_from(const Number& n, I& out, std::string& failure) {
  constexpr auto kMin = std::numeric_limits<I>::min();
  constexpr auto kMax = std::numeric_limits<I>::max();
  switch (n.kind) {
    case Number::Kind::Unsigned:
      if (n.u > static_cast<std::uint64_t>(kMax))
        break;
      out = static_cast<I>(n.u);
      return true;
    case Number::Kind::Signed:
      if constexpr (std::is_signed_v<I>) {
        if (n.i >= static_cast<std::int64_t>(kMin) && n.i <= static_cast<std::int64_t>(kMax)) {
          out = static_cast<I>(n.i);
          return true;
        }
      }
      break;
    case Number::Kind::Float:
      failure = fmt::format("invalid type: {}, expected {}", describe_number(n), integer_name<I>());
      return false;
  }
  failure = fmt::format("invalid value: {}, expected {}", describe_number(n), integer_name<I>());
  return false;
}

inline bool number_of(const Value& v, Number& n) {
  switch (v.type()) {
    case Value::Type::Uint:
      n.kind = Number::Kind::Unsigned;
      n.u = *v.as_u64();
      return true;
    case Value::Type::Int:
      n.kind = Number::Kind::Signed;
      n.i = *v.as_i64();
      return true;
    case Value::Type::Double:
      n.kind = Number::Kind::Float;
      n.f = *v.as_f64();
      return true;
    default:
      return false;
  }
}

void write_value(Writer& w, const Value& v);

// Reads into a value that was just default-constructed: a codec that would start by resetting its
// target (a described record) skips that step.
template <class K, class X>
bool read_fresh(Reader& r, X& out) {
  if constexpr (requires { K::read_fresh(r, out); })
    return K::read_fresh(r, out);
  else
    return K::read(r, out);
}

// Up to N elements of X constructed in place, without a heap allocation, until they move into a
// list.
template <class X, std::size_t N>
class Staged {
 public:
  Staged() = default;
  Staged(const Staged&) = delete;
  Staged& operator=(const Staged&) = delete;
  ~Staged() { clear(); }

  bool full() const { return size_ == N; }
  // A value-initialised element, as a list's emplace_back() gives.
  X& emplace() { return *::new (static_cast<void*>(slot(size_++))) X(); }
  // Appends the elements to `out`, which gets room for at least `room` elements, and forgets them.
  void move_into(std::vector<X>& out, std::size_t room) {
    out.reserve(std::max(out.size() + size_, room));
    for (std::size_t i = 0; i < size_; ++i)
      out.push_back(std::move(*slot(i)));
    clear();
  }

 private:
  X* slot(std::size_t i) { return std::launder(reinterpret_cast<X*>(storage_ + i * sizeof(X))); }
  void clear() {
    for (std::size_t i = 0; i < size_; ++i)
      slot(i)->~X();
    size_ = 0;
  }

  alignas(X) unsigned char storage_[N * sizeof(X)];
  std::size_t size_ = 0;
};

}  // namespace detail

// The primary template serves described types (records, enumerations, unions); see record.h.
template <class T, class>
struct Codec;

template <class I>
struct Codec<
    I,
    std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>>> {
  static bool read(Reader& r, I& out) {
    Number n;
    if (!r.take_short_integer(n) && !r.read_number(n, detail::integer_name<I>()))
      return false;
    if (detail::integer_in_range(n, out))
      return true;
    std::string failure;
    if (detail::integer_from(n, out, failure))
      return true;
    return r.fail_here(std::move(failure));
  }
  static bool read(ValueReader& c, const Value& v, I& out) {
    Number n;
    if (!detail::number_of(v, n))
      return c.invalid_type(v, detail::integer_name<I>());
    std::string failure;
    if (detail::integer_from(n, out, failure))
      return true;
    return c.fail(std::move(failure));
  }
  static void write(Writer& w, I v) {
    if constexpr (std::is_signed_v<I>)
      w.integer(v);
    else
      w.unsigned_integer(v);
  }
};

template <class F>
struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
  static constexpr std::string_view name() { return sizeof(F) == 4 ? "f32" : "f64"; }
  static F of(const Number& n) {
    switch (n.kind) {
      case Number::Kind::Unsigned:
        return static_cast<F>(n.u);
      case Number::Kind::Signed:
        return static_cast<F>(n.i);
      case Number::Kind::Float:
        break;
    }
    return static_cast<F>(n.f);
  }
  static bool read(Reader& r, F& out) {
    Number n;
    if (!r.read_number(n, name()))
      return false;
    out = of(n);
    return true;
  }
  static bool read(ValueReader& c, const Value& v, F& out) {
    Number n;
    if (!detail::number_of(v, n))
      return c.invalid_type(v, name());
    out = of(n);
    return true;
  }
  static void write(Writer& w, F v) { w.number(v); }
};

template <>
struct Codec<bool> {
  static bool read(Reader& r, bool& out) { return r.read_bool(out); }
  static bool read(ValueReader& c, const Value& v, bool& out) {
    if (!v.is_bool())
      return c.invalid_type(v, "a boolean");
    out = *v.as_bool();
    return true;
  }
  static void write(Writer& w, bool v) { w.boolean(v); }
};

template <>
struct Codec<std::string> {
  static bool read(Reader& r, std::string& out) { return r.read_string(out); }
  static bool read(ValueReader& c, const Value& v, std::string& out) {
    if (!v.is_string())
      return c.invalid_type(v, "a string");
    out = *v.as_string();
    return true;
  }
  static void write(Writer& w, const std::string& v) { w.string(v); }
};

template <>
struct Codec<Value> {
  static bool read(Reader& r, Value& out) { return r.read_value(out); }
  static bool read(ValueReader&, const Value& v, Value& out) {
    out = v;
    return true;
  }
  static void write(Writer& w, const Value& v) { detail::write_value(w, v); }
};

// Optional X: null reads as none. The codec of X may be replaced (`OptionalOf<K>`).
template <class K, class X>
struct OptionalOf {
  static bool read(Reader& r, std::optional<X>& out) {
    bool was_null = false;
    if (!r.take_null(was_null))
      return false;
    if (was_null) {
      out.reset();
      return true;
    }
    return detail::read_fresh<K>(r, out.emplace());
  }
  static bool read(ValueReader& c, const Value& v, std::optional<X>& out) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    return K::read(c, v, out.emplace());
  }
  static void write(Writer& w, const std::optional<X>& v) {
    if (v)
      K::write(w, *v);
    else
      w.null();
  }
};

template <class X>
struct Codec<std::optional<X>> : OptionalOf<Codec<X>, X> {};

// List of X, read with the codec K of X.
template <class K, class X>
struct ListOf {
  static bool read(Reader& r, std::vector<X>& out) {
    if (r.peek_ws() != '[')
      return r.invalid_type("a sequence");
    out.clear();
    return r.in_array([&] { return read_elements(r, out); });
  }
  static bool read(ValueReader& c, const Value& v, std::vector<X>& out) {
    const auto* items = v.as_array();
    if (!items)
      return c.invalid_type(v, "a sequence");
    out.clear();
    // Room for at most 1 MiB of elements up front; a longer list grows as it is read.
    out.reserve(std::min(items->size(), std::size_t{1 << 20} / std::max<std::size_t>(sizeof(X), 1)));
    for (const auto& item : *items) {
      if (!K::read(c, item, out.emplace_back()))
        return false;
    }
    return true;
  }
  static void write(Writer& w, const std::vector<X>& v) {
    w.begin_array();
    for (const auto& item : v)
      K::write(w, item);
    w.end_array();
  }

 private:
  // Most lists are short. Their first elements are read into room on the stack and then moved into
  // a list allocated once at its size, instead of growing it one reallocation at a time; a list
  // longer than that room goes on growing in place. Either way the list holds every element read,
  // a failed one last, as it would when read straight into it. Large elements get room for four:
  // growing a list of them touches about twice the memory the list ends up holding.
  static constexpr std::size_t kStaged =
      std::max(512 / sizeof(X), sizeof(X) <= 1024 ? std::size_t{4} : std::size_t{0});

  static bool read_elements(Reader& r, std::vector<X>& out) {
    bool first = true;
    if constexpr (kStaged >= 2) {
      detail::Staged<X, kStaged> staged;
      for (;;) {
        const int k = r.next_element(first);
        if (k <= 0) {
          staged.move_into(out, 0);
          return k == 0;
        }
        if (staged.full()) {
          staged.move_into(out, 2 * kStaged);
          if (!detail::read_fresh<K>(r, out.emplace_back()))
            return false;
          break;
        }
        const bool ok = detail::read_fresh<K>(r, staged.emplace());
        if (!ok) {
          staged.move_into(out, 0);
          return false;
        }
      }
    }
    return r.elements([&] { return detail::read_fresh<K>(r, out.emplace_back()); }, first);
  }
};

template <class X>
struct Codec<std::vector<X>> : ListOf<Codec<X>, X> {};

// Map from text to X, ordered by key; a key given twice keeps the later value.
template <class K, class X>
struct MapOf {
  static bool read(Reader& r, std::map<std::string, X>& out) {
    if (r.peek_ws() != '{')
      return r.invalid_type("a map");
    out.clear();
    return r.in_object([&] {
      return r.members([&](std::string_view key) {
        auto& slot = out[std::string(key)];
        slot = X{};
        return r.colon() && K::read(r, slot);
      });
    });
  }
  static bool read(ValueReader& c, const Value& v, std::map<std::string, X>& out) {
    const auto* members = v.as_object();
    if (!members)
      return c.invalid_type(v, "a map");
    out.clear();
    for (const auto& [key, item] : *members) {
      auto& slot = out[key];
      slot = X{};
      if (!K::read(c, item, slot))
        return false;
    }
    return true;
  }
  static void write(Writer& w, const std::map<std::string, X>& v) {
    w.begin_object();
    for (const auto& [key, item] : v) {
      w.key(key);
      K::write(w, item);
    }
    w.end_object();
  }
};

template <class X>
struct Codec<std::map<std::string, X>> : MapOf<Codec<X>, X> {};

// Map from an integer, written in decimal inside the key's quotes, to X: ordered by key, a key given
// twice keeps the later value.
template <class I, class X>
struct Codec<std::map<I, X>, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
  static constexpr std::string_view kNotANumber = "invalid value: expected key to be a number in quotes";

  // After the key's opening quote: the number and the closing quote.
  static bool read_key(Reader& r, I& key) {
    const int c = r.peek();
    if (c != '-' && (c < '0' || c > '9'))
      return r.fail_here(std::string(kNotANumber));
    if (!Codec<I>::read(r, key))
      return false;
    if (r.peek() != '"')
      return r.fail_at_next("expected `\"`");
    r.bump();
    return true;
  }
  static bool read(Reader& r, std::map<I, X>& out) {
    if (r.peek_ws() != '{')
      return r.invalid_type("a map");
    out.clear();
    return r.in_object([&] {
      bool first = true;
      for (;;) {
        const int k = r.next_key_quote(first);
        if (k <= 0)
          return k == 0;
        I key{};
        if (!read_key(r, key) || !r.colon())
          return false;
        auto& slot = out[key];
        slot = X{};
        if (!Codec<X>::read(r, slot))
          return false;
      }
    });
  }
  static bool read(ValueReader& c, const Value& v, std::map<I, X>& out) {
    const auto* members = v.as_object();
    if (!members)
      return c.invalid_type(v, "a map");
    out.clear();
    for (const auto& [text, item] : *members) {
      // The key read as the text form reads it, its quotes around it.
      const std::string quoted = "\"" + text + "\"";
      Reader r(quoted);
      r.bump();
      I key{};
      if (!read_key(r, key) || r.offset() != quoted.size())
        return c.fail(r.error().message().empty() ? std::string(kNotANumber) : r.error().message());
      auto& slot = out[key];
      slot = X{};
      if (!Codec<X>::read(c, item, slot))
        return false;
    }
    return true;
  }
  static void write(Writer& w, const std::map<I, X>& v) {
    w.begin_object();
    for (const auto& [key, item] : v) {
      w.key(fmt::format("{}", key));
      Codec<X>::write(w, item);
    }
    w.end_object();
  }
};

// A pair: an array of exactly two elements.
template <class A, class B>
struct Codec<std::pair<A, B>> {
  static bool read(Reader& r, std::pair<A, B>& out) {
    if (r.peek_ws() != '[')
      return r.invalid_type("a tuple of size 2");
    return r.in_array([&] {
      bool first = true;
      const auto step = [&](auto& slot, std::size_t position) {
        const int k = r.next_element(first);
        if (k < 0)
          return false;
        if (k == 0)
          return r.fail(fmt::format("invalid length {}, expected a tuple of size 2", position));
        return Codec<std::remove_reference_t<decltype(slot)>>::read(r, slot);
      };
      return step(out.first, 0) && step(out.second, 1);
    });
  }
  static bool read(ValueReader& c, const Value& v, std::pair<A, B>& out) {
    const auto* items = v.as_array();
    if (!items)
      return c.invalid_type(v, "a tuple of size 2");
    if (items->size() < 2)
      return c.fail(fmt::format("invalid length {}, expected a tuple of size 2", items->size()));
    if (!Codec<A>::read(c, (*items)[0], out.first) || !Codec<B>::read(c, (*items)[1], out.second))
      return false;
    if (items->size() > 2)
      return c.too_long(items->size(), 2);
    return true;
  }
  static void write(Writer& w, const std::pair<A, B>& v) {
    w.begin_array();
    Codec<A>::write(w, v.first);
    Codec<B>::write(w, v.second);
    w.end_array();
  }
};

}  // namespace json
