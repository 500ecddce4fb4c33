#pragma once

#include <map>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "core/telemetry/clock.h"
#include "core/telemetry/journal.h"
#include "lib/json/value.h"
#include "lib/logging/logging.h"

namespace core_telemetry {

// The fields a span hands to events inside it: "tenant", "account", "trace_id", "request_id".
std::vector<logging::Field> keep_context_fields(std::span<const logging::Field> fields);

// A field's value as the journal writes it, redacted by its name.
json::Value journal_value(const logging::Field& field);

// Turns every event into one compact, redacted JSON line of the journal.
class JournalLayer final : public logging::Layer {
 public:
  JournalLayer(std::string product, std::string instance, JournalWriter writer, Clock clock = system_now);
  void on_new_span(logging::SpanId id, std::span<const logging::Field> fields) override;
  void on_record(logging::SpanId id, std::span<const logging::Field> fields) override;
  void on_close(logging::SpanId id) override;
  void on_event(const logging::Event& event, std::span<const logging::SpanId> scope) override;

  // The line of one event, as written.
  std::string line(const logging::Event& event, std::span<const logging::SpanId> scope) const;

 private:
  std::string product_;
  std::string instance_;
  JournalWriter writer_;
  Clock clock_;
  mutable std::mutex spans_mutex_;
  std::map<logging::SpanId, std::vector<logging::Field>> spans_;
};

}  // namespace core_telemetry
