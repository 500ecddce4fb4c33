#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lib/json/value.h"

namespace json {

template <class T, class = void>
struct Codec;

enum class Style : std::uint8_t {
  Compact,  // no whitespace
  Pretty,   // two spaces a level, one member or element a line, ": " after a key
};

// Builds JSON text value by value. Strings are escaped as JSON requires (quote, backslash and
// control characters; everything else, UTF-8 included, is written as it is); doubles in their
// shortest round-trip form, non-finite ones as null.
//
//   json::Writer w(json::Style::Pretty);
//   w.begin_object().key("id").value(7).key("tags").begin_array().value("a").end_array().end_object();
//   send(w.take());
class Writer {
 public:
  explicit Writer(Style style = Style::Compact) : style_(style) {}

  // 32-bit floats written as the exact 64-bit value they hold (0.1f as 0.10000000149011612), as
  // a JSON value of a record holds them.
  Writer& widen_floats() {
    widen_floats_ = true;
    return *this;
  }

  Writer& begin_object();
  Writer& end_object();
  Writer& begin_array();
  Writer& end_array();
  Writer& key(std::string_view key);

  Writer& null();
  Writer& boolean(bool b);
  Writer& integer(std::int64_t i);
  Writer& unsigned_integer(std::uint64_t u);
  Writer& number(double d);
  Writer& number(float f);
  Writer& string(std::string_view s);

  // Any value that has a codec: records, enumerations, unions, containers, Value, scalars.
  template <class T>
  Writer& value(const T& v) {
    Codec<T>::write(*this, v);
    return *this;
  }
  Writer& value(const char* s) { return string(s); }
  Writer& value(std::string_view s) { return string(s); }
  template <class T>
  Writer& member(std::string_view k, const T& v) {
    key(k);
    return value(v);
  }

  // Text that is already JSON, written as one value.
  Writer& raw(std::string_view json);

  const std::string& text() const { return out_; }
  std::string take() { return std::move(out_); }

 private:
  void before_value();
  Writer& close(char bracket);
  void newline();

  Style style_;
  bool widen_floats_ = false;
  std::string out_;
  // One entry per open container: whether it holds anything yet.
  std::vector<bool> nonempty_;
  bool after_key_ = false;
};

// Appends `s` to `out` as a quoted JSON string.
void write_string(std::string& out, std::string_view s);

}  // namespace json
