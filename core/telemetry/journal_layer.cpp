#include "core/telemetry/journal_layer.h"

#include <array>
#include <cmath>
#include <string_view>

#include "core/telemetry/redact.h"
#include "lib/json/json.h"

namespace core_telemetry {
namespace {

constexpr std::array<std::string_view, 4> kContext{"tenant", "account", "trace_id", "request_id"};

bool is_context(std::string_view name) {
  for (auto key : kContext) {
    if (name == key)
      return true;
  }
  return false;
}

// Sets `key`, keeping the position of an earlier value under the same key.
void put(json::Value::Object& object, std::string_view key, json::Value value) {
  for (auto& [existing, slot] : object) {
    if (existing == key) {
      slot = std::move(value);
      return;
    }
  }
  object.emplace_back(std::string(key), std::move(value));
}

void merge(std::vector<logging::Field>& into, std::span<const logging::Field> fields) {
  for (const auto& field : fields) {
    bool replaced = false;
    for (auto& kept : into) {
      if (kept.name == field.name) {
        kept.value = field.value;
        replaced = true;
      }
    }
    if (!replaced)
      into.push_back(field);
  }
}

}  // namespace

std::vector<logging::Field> keep_context_fields(std::span<const logging::Field> fields) {
  std::vector<logging::Field> kept;
  for (const auto& field : fields) {
    if (is_context(field.name))
      kept.push_back(field);
  }
  return kept;
}

json::Value journal_value(const logging::Field& field) {
  if (is_sensitive_key(field.name))
    return json::Value(kRedacted);
  return std::visit(
      [](const auto& v) -> json::Value {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) {
          return json::Value(redact_text(v));
        } else if constexpr (std::is_same_v<V, logging::Shown>) {
          // Error and debug texts can quote a request as well as a plain text can.
          return json::Value(redact_text(v.text));
        } else if constexpr (std::is_same_v<V, double>) {
          return std::isfinite(v) ? json::Value(v) : json::Value(nullptr);
        } else {
          return json::Value(v);
        }
      },
      field.value);
}

JournalLayer::JournalLayer(std::string product, std::string instance, JournalWriter writer, Clock clock)
    : product_(std::move(product)),
      instance_(std::move(instance)),
      writer_(std::move(writer)),
      clock_(std::move(clock)) {}

void JournalLayer::on_new_span(logging::SpanId id, std::span<const logging::Field> fields) {
  auto kept = keep_context_fields(fields);
  std::lock_guard lock(spans_mutex_);
  spans_[id] = std::move(kept);
}

void JournalLayer::on_record(logging::SpanId id, std::span<const logging::Field> fields) {
  auto kept = keep_context_fields(fields);
  std::lock_guard lock(spans_mutex_);
  merge(spans_[id], kept);
}

void JournalLayer::on_close(logging::SpanId id) {
  std::lock_guard lock(spans_mutex_);
  spans_.erase(id);
}

std::string JournalLayer::line(const logging::Event& event, std::span<const logging::SpanId> scope) const {
  json::Value::Object object;
  object.reserve(8);
  object.emplace_back("time", json::Value(rfc3339_millis(clock_())));
  object.emplace_back("level", json::Value(logging::level_name(event.level)));
  object.emplace_back("product", json::Value(product_));
  object.emplace_back("instance", json::Value(instance_));
  {
    std::lock_guard lock(spans_mutex_);
    for (const auto id : scope) {
      const auto it = spans_.find(id);
      if (it == spans_.end())
        continue;
      for (const auto& field : it->second)
        put(object, field.name, journal_value(field));
    }
  }
  json::Value::Object fields;
  for (const auto& field : event.fields) {
    if (field.name == "message" || is_context(field.name)) {
      put(object, field.name, journal_value(field));
    } else {
      put(fields, field.name, journal_value(field));
    }
  }
  object.emplace_back("target", json::Value(event.target));
  if (!fields.empty())
    object.emplace_back("fields", json::Value(std::move(fields)));
  return json::write(json::Value(std::move(object)));
}

void JournalLayer::on_event(const logging::Event& event, std::span<const logging::SpanId> scope) {
  writer_.write(line(event, scope));
}

}  // namespace core_telemetry
