#pragma once

// Logging for the whole process, set up once at start: the journal, the filter,
// the layers, retention, the check of earlier running markers and the panic hook.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "core/telemetry/journal.h"
#include "lib/logging/logging.h"
#include "lib/platform/event_log.h"

namespace core_telemetry {

// The environment variable that holds the filter ("warn,core_calls=debug").
inline constexpr std::string_view kFilterVariable = "CORE_LOG";

struct TelemetryOptions {
  std::string name;
  std::string level = "info";
  int keep_days = 14;
};

struct TelemetryError {
  struct Journal {
    std::filesystem::path folder;
    std::error_code error;
  };
  struct Level {
    std::string text;
    std::string error;
  };
  struct AlreadySet {};
  struct Reload {
    std::string error;
  };
  std::variant<Journal, Level, AlreadySet, Reload> kind;
  std::string text() const;
};

// LOCALAPPDATA/{name}/logs, else ($XDG_STATE_HOME or HOME/.local/state)/{name}/logs.
std::filesystem::path logs_dir(std::string_view name);

// COMPUTERNAME, else HOSTNAME, else empty.
std::string host_name();

class Telemetry {
 public:
  Telemetry() = default;
  Telemetry(Telemetry&&) noexcept = default;
  Telemetry& operator=(Telemetry&&) noexcept = default;
  // Flushes the journal; the journal thread ends by itself once the other holders are gone.
  ~Telemetry();

  bool has_journal() const { return journal_.present(); }
  const std::filesystem::path& logs() const { return logs_; }
  void flush() const { journal_.flush(); }
  // Replaces the filter while events flow.
  std::expected<void, TelemetryError> set_level(std::string_view text) const;

 private:
  friend Telemetry setup_telemetry(std::string_view name);
  JournalWriter journal_;
  std::filesystem::path logs_;
  std::shared_ptr<logging::Dispatch> dispatch_;
};

// Never stops the program: a failure prints "{name}: no log in {folder}: {error}"
// to standard error and gives a Telemetry without journal.
Telemetry setup_telemetry(std::string_view name);

// The human-readable line on standard output, coloured unless NO_COLOR.
class ConsoleLayer final : public logging::Layer {
 public:
  explicit ConsoleLayer(bool colour) : colour_(colour) {}
  void on_event(const logging::Event& event, std::span<const logging::SpanId> scope) override;

 private:
  bool colour_;
};

// Warnings and errors as entries of the Windows event log under a source name.
// Defined for the installations that want it; the set-up leaves it out.
class EventLogLayer final : public logging::Layer {
 public:
  explicit EventLogLayer(std::string source, platform::EventLog& log = platform::event_log())
      : source_(std::move(source)), log_(log) {}
  void on_event(const logging::Event& event, std::span<const logging::SpanId> scope) override;

 private:
  std::string source_;
  platform::EventLog& log_;
};

}  // namespace core_telemetry
