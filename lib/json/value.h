#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "lib/json/error.h"

namespace json {

// A parsed JSON value. Objects keep their members in arrival order. Integers keep their exact value:
// a non-negative integer is held as Uint, a negative one as Int; a number with a fraction or an
// exponent, -0, and integers outside both ranges as Double.
class Value {
 public:
  enum class Type : std::uint8_t { Null, Bool, Int, Uint, Double, String, Array, Object };
  using Array = std::vector<Value>;
  using Member = std::pair<std::string, Value>;
  using Object = std::vector<Member>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : data_(b) {}
  Value(int i) : Value(static_cast<long long>(i)) {}
  Value(long i) : Value(static_cast<long long>(i)) {}
  Value(long long i);
  Value(unsigned u) : data_(std::uint64_t{u}) {}
  Value(unsigned long u) : data_(std::uint64_t{u}) {}
  Value(unsigned long long u) : data_(std::uint64_t{u}) {}
  Value(double d) : data_(d) {}
  Value(std::string s) : data_(std::move(s)) {}
  Value(std::string_view s) : data_(std::string(s)) {}
  Value(const char* s) : data_(std::string(s)) {}
  Value(Array a) : data_(std::move(a)) {}
  Value(Object o) : data_(std::move(o)) {}

  static Value array() { return Value(Array{}); }
  static Value object() { return Value(Object{}); }

  Type type() const { return static_cast<Type>(data_.index()); }
  bool is_null() const { return type() == Type::Null; }
  bool is_bool() const { return type() == Type::Bool; }
  bool is_number() const { return type() == Type::Int || type() == Type::Uint || type() == Type::Double; }
  bool is_integer() const { return type() == Type::Int || type() == Type::Uint; }
  bool is_string() const { return type() == Type::String; }
  bool is_array() const { return type() == Type::Array; }
  bool is_object() const { return type() == Type::Object; }

  // Typed views: null (or nothing) when the value is of another type or out of range.
  const bool* as_bool() const { return std::get_if<bool>(&data_); }
  std::optional<std::int64_t> as_i64() const;
  std::optional<std::uint64_t> as_u64() const;
  std::optional<double> as_f64() const;  // any number
  const std::string* as_string() const { return std::get_if<std::string>(&data_); }
  const Array* as_array() const { return std::get_if<Array>(&data_); }
  Array* as_array() { return std::get_if<Array>(&data_); }
  const Object* as_object() const { return std::get_if<Object>(&data_); }
  Object* as_object() { return std::get_if<Object>(&data_); }

  // The value under `key` of an object (the first member with that key), or null.
  const Value* find(std::string_view key) const;
  // The value under `key`, inserted as null when missing; a non-object becomes an empty object first.
  Value& operator[](std::string_view key);
  // Appends to an array; a non-array becomes an empty array first.
  Value& push_back(Value v);

  friend bool operator==(const Value&, const Value&) = default;

 private:
  std::variant<std::monostate, bool, std::int64_t, std::uint64_t, double, std::string, Array, Object> data_;
};

}  // namespace json
