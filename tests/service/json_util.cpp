#include "tests/service/json_util.h"

#include "lib/json/reader.h"
#include "lib/json/writer.h"

namespace test_service {
namespace {

void write_value(json::Writer& w, const json::Value& value) {
  switch (value.type()) {
    case json::Value::Type::Null:
      w.null();
      break;
    case json::Value::Type::Bool:
      w.boolean(*value.as_bool());
      break;
    case json::Value::Type::Int:
      w.integer(*value.as_i64());
      break;
    case json::Value::Type::Uint:
      w.unsigned_integer(*value.as_u64());
      break;
    case json::Value::Type::Double:
      w.number(*value.as_f64());
      break;
    case json::Value::Type::String:
      w.string(*value.as_string());
      break;
    case json::Value::Type::Array:
      w.begin_array();
      for (const auto& element : *value.as_array())
        write_value(w, element);
      w.end_array();
      break;
    case json::Value::Type::Object:
      w.begin_object();
      for (const auto& [key, member] : *value.as_object()) {
        w.key(key);
        write_value(w, member);
      }
      w.end_object();
      break;
  }
}

}  // namespace

std::optional<json::Value> parse_json(std::string_view text) {
  json::Reader reader(text);
  json::Value value;
  if (!reader.read_value(value) || !reader.finish())
    return std::nullopt;
  return value;
}

std::string to_json(const json::Value& value) {
  json::Writer writer;
  write_value(writer, value);
  return writer.take();
}

std::optional<std::string> string_member(const json::Value& value, std::string_view key) {
  const json::Value* member = value.find(key);
  if (!member || !member->as_string())
    return std::nullopt;
  return *member->as_string();
}

}  // namespace test_service
