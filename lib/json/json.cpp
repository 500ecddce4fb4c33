#include "lib/json/json.h"

#include <fmt/format.h>

namespace json {

Value::Value(long long i) {
  if (i >= 0) {
    data_ = static_cast<std::uint64_t>(i);
  } else {
    data_ = static_cast<std::int64_t>(i);
  }
}

std::optional<std::int64_t> Value::as_i64() const {
  if (const auto* i = std::get_if<std::int64_t>(&data_))
    return *i;
  if (const auto* u = std::get_if<std::uint64_t>(&data_); u && *u <= static_cast<std::uint64_t>(INT64_MAX)) {
    return static_cast<std::int64_t>(*u);
  }
  return std::nullopt;
}

std::optional<std::uint64_t> Value::as_u64() const {
  if (const auto* u = std::get_if<std::uint64_t>(&data_))
    return *u;
  if (const auto* i = std::get_if<std::int64_t>(&data_); i && *i >= 0)
    return static_cast<std::uint64_t>(*i);
  return std::nullopt;
}

std::optional<double> Value::as_f64() const {
  if (const auto* d = std::get_if<double>(&data_))
    return *d;
  if (const auto* u = std::get_if<std::uint64_t>(&data_))
    return static_cast<double>(*u);
  if (const auto* i = std::get_if<std::int64_t>(&data_))
    return static_cast<double>(*i);
  return std::nullopt;
}

const Value* Value::find(std::string_view key) const {
  if (const auto* members = as_object()) {
    for (const auto& [k, v] : *members)
      if (k == key)
        return &v;
  }
  return nullptr;
}

Value& Value::operator[](std::string_view key) {
  if (!is_object())
    data_ = Object{};
  auto& members = std::get<Object>(data_);
  for (auto& [k, v] : members)
    if (k == key)
      return v;
  return members.emplace_back(std::string(key), Value()).second;
}

Value& Value::push_back(Value v) {
  if (!is_array())
    data_ = Array{};
  return std::get<Array>(data_).emplace_back(std::move(v));
}

namespace {

std::expected<Value, Error> parse_with(std::string_view text, bool keep_duplicates) {
  Reader r(text);
  Value out;
  if (!r.read_value(out, keep_duplicates) || !r.finish())
    return std::unexpected(r.take_error());
  return out;
}

}  // namespace

std::expected<Value, Error> parse(std::string_view text) {
  return parse_with(text, false);
}
std::expected<Value, Error> parse_buffered(std::string_view text) {
  return parse_with(text, true);
}

namespace detail {

void write_value(Writer& w, const Value& v) {
  switch (v.type()) {
    case Value::Type::Null:
      w.null();
      return;
    case Value::Type::Bool:
      w.boolean(*v.as_bool());
      return;
    case Value::Type::Int:
      w.integer(*v.as_i64());
      return;
    case Value::Type::Uint:
      w.unsigned_integer(*v.as_u64());
      return;
    case Value::Type::Double:
      w.number(*v.as_f64());
      return;
    case Value::Type::String:
      w.string(*v.as_string());
      return;
    case Value::Type::Array:
      w.begin_array();
      for (const auto& item : *v.as_array())
        write_value(w, item);
      w.end_array();
      return;
    case Value::Type::Object:
      w.begin_object();
      for (const auto& [key, item] : *v.as_object()) {
        w.key(key);
        write_value(w, item);
      }
      w.end_object();
      return;
  }
}

std::string one_of(const std::vector<std::string_view>& names) {
  if (names.size() == 1)
    return fmt::format("`{}`", names[0]);
  if (names.size() == 2)
    return fmt::format("`{}` or `{}`", names[0], names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0)
      out += ", ";
    out += fmt::format("`{}`", names[i]);
  }
  return out;
}

std::string unknown_field(std::string_view key, const std::vector<std::string_view>& keys) {
  if (keys.empty())
    return fmt::format("unknown field `{}`, there are no fields", key);
  return fmt::format("unknown field `{}`, expected {}", key, one_of(keys));
}

std::string unknown_variant(std::string_view name, const std::vector<std::string_view>& names) {
  if (names.empty())
    return fmt::format("unknown variant `{}`, there are no variants", name);
  return fmt::format("unknown variant `{}`, expected {}", name, one_of(names));
}

std::string length_text(std::string_view expecting, std::size_t fields) {
  return fmt::format("{} with {} element{}", expecting, fields, fields == 1 ? "" : "s");
}

}  // namespace detail
}  // namespace json
